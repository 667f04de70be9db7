#include "control_binding.h"

#include <QEvent>
#include <QObject>
#include <QPalette>

#include <utility>

#include <stdexcept>

#include "form_binding.h"
#include "look.h"
#include "window_binding.h"

namespace vcl::qt {

namespace {

// The receiver of a binding's connections, and the watcher of its widget's
// resizes: whatever changes the size of a window control's widget (the
// layout, the user, a tab widget that holds it as a page), its children are
// laid out again.
class BindingContext : public QObject {
 public:
  explicit BindingContext(std::function<void()> resized) : resized_(std::move(resized)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) resized_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> resized_;
};

}  // namespace

ControlBinding::ControlBinding(FormBinding& form, vcl::TControl& control, QWidget* widget)
    : form_(form),
      control_(&control),
      widget_(widget),
      context_(std::make_unique<BindingContext>([this] {
        if (attached_) form_.LayOutChildren(*this);
      })) {}

ControlBinding::~ControlBinding() {
  Detach();
  context_.reset();  // ends the widget's connections before the widget goes
  form_.DisposeWidget(widget_);
}

void ControlBinding::Attach(ControlBinding* parent) {
  parent_ = parent;
  attached_ = true;
  changes_ = control_->SubscribeChanged(
      [this](vcl::TControl&, vcl::TControlChange change) { Changed(change); });
  destroyed_ = control_->SubscribeDestroyed([this](vcl::TComponent*) {
    form_.ControlDestroyed(*this);  // deletes this binding
  });
  if (widget_ != nullptr && dynamic_cast<vcl::TWinControl*>(control_) != nullptr)
    widget_->installEventFilter(context_.get());
  Refresh();
}

void ControlBinding::Detach() {
  attached_ = false;
  changes_.Cancel();
  destroyed_.Cancel();
}

void ControlBinding::Refresh() {
  if (!attached_ || widget_ == nullptr) return;
  for (vcl::TControlChange change : kAllChanges) Apply(change);
}

void ControlBinding::Apply(vcl::TControlChange change) {
  switch (change) {
    case vcl::TControlChange::Bounds:
      // The parent's layout places the control: its Align may give it
      // another place and size, and an aligned sibling moves with it.
      if (parent_ != nullptr) {
        NoteBounds();
        form_.LayOutChildren(*parent_);
      }
      break;
    case vcl::TControlChange::Enabled:
      widget_->setEnabled(control_->GetEnabled());
      break;
    case vcl::TControlChange::Visible:
      // A designer shows hidden controls too, so that they can be chosen.
      widget_->setVisible(control_->GetVisible() || form_.Container() != nullptr);
      if (parent_ != nullptr) form_.LayOutChildren(*parent_);  // a hidden control takes no room
      break;
    case vcl::TControlChange::Align:
      if (parent_ != nullptr) form_.LayOutChildren(*parent_);
      break;
    case vcl::TControlChange::Font: {
      widget_->setFont(ToQFont(control_->GetFont(), PixelsPerInch()));
      // The text's colour where the widget is enabled; a disabled one keeps
      // the style's grey.
      QPalette palette = widget_->palette();
      const QColor text = ToQColor(control_->GetFont().GetColor());
      for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
          palette.setColor(group, role, text);
      widget_->setPalette(palette);
      form_.LayOutChildren(*this);  // a group box's title takes another height
      break;
    }
    case vcl::TControlChange::Color: {
      QPalette palette = widget_->palette();
      palette.setColor(QPalette::Window, ToQColor(control_->GetColor()));
      widget_->setPalette(palette);
      widget_->setAutoFillBackground(FillsBackground());
      break;
    }
    default:
      break;
  }
}

ControlBinding::ClientArea ControlBinding::Client() const {
  ClientArea area;
  area.width = widget_ != nullptr ? widget_->width() : 0;
  area.height = widget_ != nullptr ? widget_->height() : 0;
  area.designed_width = control_->GetWidth();
  area.designed_height = control_->GetHeight();
  area.align_area = {0, 0, area.width, area.height};
  return area;
}

void ControlBinding::NoteBounds() {
  const std::array<std::int32_t, 4> now = {control_->GetLeft(), control_->GetTop(),
                                           control_->GetWidth(), control_->GetHeight()};
  if (bounds_known_ && now == bounds_seen_) return;  // a refresh: the place stays as it was given
  bounds_known_ = true;
  bounds_seen_ = now;
  const ClientArea area = parent_->Client();
  placed_in_width_ = parent_->placed_ ? area.width : area.designed_width;
  placed_in_height_ = parent_->placed_ ? area.height : area.designed_height;
}

LayoutBox ControlBinding::DesignedBox() const {
  return {control_->GetLeft(), control_->GetTop(), control_->GetWidth(), control_->GetHeight()};
}

LayoutAlign ControlBinding::Alignment() const {
  switch (control_->GetAlign()) {
    case vcl::alTop:
      return LayoutAlign::Top;
    case vcl::alBottom:
      return LayoutAlign::Bottom;
    case vcl::alLeft:
      return LayoutAlign::Left;
    case vcl::alRight:
      return LayoutAlign::Right;
    case vcl::alClient:
      return LayoutAlign::Client;
    case vcl::alCustom:
      return LayoutAlign::Custom;
    case vcl::alNone:
      break;
  }
  return LayoutAlign::None;
}

LayoutAnchors ControlBinding::Anchoring() const {
  const vcl::TAnchors anchors = control_->GetAnchors();
  return {anchors.Contains(vcl::akLeft), anchors.Contains(vcl::akTop),
          anchors.Contains(vcl::akRight), anchors.Contains(vcl::akBottom)};
}

int ControlBinding::PixelsPerInch() const {
  const ControlBinding* root = form_.Root();
  return PixelsPerInchOf(root != nullptr ? root->Control() : *control_);
}

bool ControlBinding::FillsBackground() const { return !control_->GetParentColor(); }

void ControlBinding::Changed(vcl::TControlChange change) {
  if (change == vcl::TControlChange::Children) {
    form_.ChildrenChanged(*this);  // may add or drop bindings of children, never this one
    return;
  }
  // A control's own move between parents shows as the Children notices of
  // the two parents; the form binding follows those.
  if (change == vcl::TControlChange::Parent || from_user_ || widget_ == nullptr) return;
  Apply(change);
}

bool ControlBinding::FromUser(const std::function<void()>& input, bool refresh) {
  if (!attached_) return true;
  std::weak_ptr<bool> life = life_;
  FormBinding::InputScope scope(form_);
  from_user_ = true;
  try {
    input();
  } catch (const std::exception& e) {
    form_.ReportError(e);
  } catch (...) {
    form_.ReportError(std::runtime_error("an edit raised an error that is no std::exception"));
  }
  if (life.expired()) return false;  // the control, and so this binding, went during the edit
  from_user_ = false;
  if (refresh) Refresh();
  return true;
}

}  // namespace vcl::qt
