#include "controls/change_hub.h"
#include "controls/control_names.h"
#include "vcl/controls.h"
#include "vcl/exceptions.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TControl::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TControl>("TControl", &TComponent::StaticClass())
          .Integer("Left", &TControl::GetLeft, &TControl::SetLeft)
          .Default(0)
          .Integer("Top", &TControl::GetTop, &TControl::SetTop)
          .Default(0)
          .Integer("Width", &TControl::GetWidth, &TControl::SetWidth)
          .Default(0)
          .Integer("Height", &TControl::GetHeight, &TControl::SetHeight)
          .Default(0)
          .Boolean("Enabled", &TControl::GetEnabled, &TControl::SetEnabled)
          .Default(true)
          .Boolean("Visible", &TControl::GetVisible, &TControl::SetVisible)
          .Default(true)
          .Build();
  return info;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  going_ = true;
  if (hub_) hub_->self = nullptr;
  LeaveParent();
}

void TControl::SetLeft(std::int32_t value) { SetBounds(value, top_, width_, height_); }
void TControl::SetTop(std::int32_t value) { SetBounds(left_, value, width_, height_); }
void TControl::SetWidth(std::int32_t value) { SetBounds(left_, top_, value, height_); }
void TControl::SetHeight(std::int32_t value) { SetBounds(left_, top_, width_, value); }

void TControl::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed(TControlChange::Bounds);
}

void TControl::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  Changed(TControlChange::Enabled);
}

void TControl::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  Changed(TControlChange::Visible);
}

void TControl::SetCaption(const std::string& value) {
  if (value == caption_) return;
  caption_ = value;
  Changed(TControlChange::Caption);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  for (const TControl* p = parent; p != nullptr; p = p->parent_)
    if (p == this)
      throw EComponentError(
          "Cannot place " + detail::ClassAndName(*this) + " in " + detail::ClassAndName(*parent) +
          ": " +
          (parent == this ? "a control cannot be its own parent" : "that control lies inside it"));
  LeaveParent();
  parent_ = parent;
  if (parent_ != nullptr) parent_->AddChild(this);
  Changed(TControlChange::Parent);
}

void TControl::LeaveParent() {
  if (parent_ == nullptr) return;
  TWinControl* old = parent_;
  parent_ = nullptr;
  old->RemoveChild(this);
}

TComponent* TControl::GetParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent* parent) {
  if (parent == nullptr) {
    SetParent(nullptr);
    return;
  }
  auto* window = dynamic_cast<TWinControl*>(parent);
  if (window == nullptr)
    throw EComponentError("Cannot place " + detail::ClassAndName(*this) + " in " +
                          detail::ClassAndName(*parent) + ": " + parent->ClassName() +
                          " is not a window control (place it in a form, a panel or a group box)");
  SetParent(window);
}

TChangeSubscription TControl::SubscribeChanged(TControlChangeHandler handler) {
  if (going_ || !handler) return {};
  if (!hub_) {
    hub_ = std::make_shared<detail::ChangeHub>();
    hub_->self = this;
  }
  std::uint64_t id = hub_->Add(std::move(handler));
  return TChangeSubscription(hub_, id);
}

void TControl::Notify(TControlChange change) {
  if (going_ || GetComponentState().Contains(csDestroying)) return;
  detail::ChangeHub::Notify(hub_, change);
}

void TControl::FireEvent(const TNotifyEvent& handler) {
  if (handler && !IsLoading()) handler(this);
}

}  // namespace vcl
