#include <algorithm>

#include "controls/control_extras.h"
#include "controls/control_names.h"
#include "vcl/controls.h"
#include "vcl/exceptions.h"
#include "vcl/typinfo.h"

namespace vcl {

// Publishes nothing of its own: each class lists the window controls'
// properties in its own order (see controls/published.h).
const TClassInfo& TWinControl::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TWinControl>("TWinControl", &TControl::StaticClass()).Build();
  return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) { is_window_ = true; }

TWinControl::~TWinControl() {
  // Out of the parent's list before anything else happens, then release the
  // children: from here on no control can reach this one.
  LeaveParent();
  tab_list_.clear();
  while (!children_.empty()) {
    TControl* child = children_.back();
    children_.pop_back();
    child->parent_ = nullptr;
    if (TWinControl* window = child->AsWindow()) window->tab_order_ = -1;
    child->Changed(TControlChange::Parent);
  }
}

TControl* TWinControl::GetControl(int index) const {
  if (index < 0 || index >= GetControlCount())
    throw EComponentError("Cannot get control " + std::to_string(index) + " of " +
                          detail::ClassAndName(*this) + ": it holds " +
                          std::to_string(children_.size()) + " controls");
  return children_[static_cast<std::size_t>(index)];
}

TWinControl* TWinControl::GetTabControl(int index) const {
  if (index < 0 || index >= GetTabControlCount())
    throw EComponentError("Cannot get tab control " + std::to_string(index) + " of " +
                          detail::ClassAndName(*this) + ": it holds " +
                          std::to_string(tab_list_.size()) + " window controls");
  return tab_list_[static_cast<std::size_t>(index)];
}

int TWinControl::IndexOfControl(const TControl* control) const {
  auto it = std::find(children_.begin(), children_.end(), control);
  return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

bool TWinControl::ContainsControl(const TControl* control) const {
  for (const TControl* c = control; c != nullptr; c = c->GetParent())
    if (c == this) return true;
  return false;
}

void TWinControl::AddChild(TControl* child) {
  children_.push_back(child);
  if (TWinControl* window = child->AsWindow()) {
    // While this control loads, the child keeps the value it reads (-1
    // until then) and Loaded orders the list. Otherwise it comes last, or
    // where it was told to go before it had a parent.
    const std::int32_t wanted = window->tab_order_;
    if (IsLoading()) {
      tab_list_.push_back(window);
    } else {
      window->tab_order_ = NextTabOrder();
      tab_list_.push_back(window);
      if (wanted >= 0) window->SetTabOrder(wanted);
    }
  }
  Changed(TControlChange::Children);
}

void TWinControl::RemoveChild(TControl* child) {
  // Looked for from the end: an owner deletes its controls last created
  // first, so deleting a form finds each child at once instead of walking
  // all of its siblings.
  auto it = std::find(children_.rbegin(), children_.rend(), child);
  if (it == children_.rend()) return;
  children_.erase(std::next(it).base());
  if (TWinControl* window = child->AsWindow()) {
    auto tab = std::find(tab_list_.rbegin(), tab_list_.rend(), window);
    if (tab != tab_list_.rend()) {
      // The ones after it move up by one: their order, and the gaps a
      // form's values may leave, stay as they were.
      auto at = std::next(tab).base();
      for (auto later = std::next(at); later != tab_list_.end(); ++later) --(*later)->tab_order_;
      tab_list_.erase(at);
    }
    window->tab_order_ = -1;
  }
  Changed(TControlChange::Children);
}

std::int32_t TWinControl::NextTabOrder() const {
  const auto count = static_cast<std::int32_t>(tab_list_.size());
  return tab_list_.empty() ? 0 : std::max(count, tab_list_.back()->tab_order_ + 1);
}

void TWinControl::Renumber() {
  for (std::size_t i = 0; i < tab_list_.size(); ++i)
    tab_list_[i]->tab_order_ = static_cast<std::int32_t>(i);
}

void TWinControl::SetTabOrder(std::int32_t value) {
  TWinControl* parent = GetParent();
  if (parent == nullptr || parent->IsLoading()) {
    tab_order_ = value;
    return;
  }
  auto& list = parent->tab_list_;
  const auto at = std::find(list.begin(), list.end(), this);
  if (at == list.end()) return;
  const auto count = static_cast<std::int32_t>(list.size());
  const std::int32_t to = value < 0 ? 0 : (value >= count ? count - 1 : value);
  if (to == tab_order_) return;
  list.erase(at);
  list.insert(list.begin() + to, this);
  parent->Renumber();
}

void TWinControl::SortTabList() {
  // By the values read; equal ones keep their order, and those that read
  // none (-1) come last.
  std::stable_sort(tab_list_.begin(), tab_list_.end(),
                   [](const TWinControl* a, const TWinControl* b) {
                     return static_cast<std::uint32_t>(a->tab_order_) <
                            static_cast<std::uint32_t>(b->tab_order_);
                   });
  // Values that a file gave in rising order stay as given, gaps included:
  // the gaps are window controls this program does not know (a stand-in
  // keeps its TabOrder line as read), and the known ones are written back
  // as read. Those that read none follow them.
  std::int32_t last = -1;
  for (TWinControl* c : tab_list_) {
    if (c->tab_order_ < 0) {
      c->tab_order_ = ++last;
    } else if (c->tab_order_ > last) {
      last = c->tab_order_;
    } else {  // the same value twice: number them all afresh
      Renumber();
      return;
    }
  }
}

// Before the base clears csLoading: the children's values are all read by
// now (the reader calls Loaded once every component is read).
void TWinControl::Loaded() {
  if (!tab_list_.empty()) SortTabList();
  TControl::Loaded();
}

void TWinControl::SetTabStop(bool value) { tab_stop_ = value; }

void TWinControl::SetBevelKind(TBevelKind value) {
  if (value < bkNone || value > bkFlat)
    throw EPropertyError("Cannot set BevelKind of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(static_cast<int>(value)) +
                         ": a bevel kind is bkNone, bkTile, bkSoft or bkFlat");
  if (value == bevel_kind_) return;
  bevel_kind_ = static_cast<std::uint8_t>(value);
  Changed(TControlChange::Look);
}

void TWinControl::SetParentBackground(bool value) {
  ChangeField(parent_background_, value, TControlChange::Color);
}

void TWinControl::SetBiDiMode(TBiDiMode value) {
  if (value < bdLeftToRight || value > bdRightToLeftReadingOnly)
    throw EPropertyError("Cannot set BiDiMode of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(static_cast<int>(value)) +
                         ": a reading order is bdLeftToRight, bdRightToLeft, "
                         "bdRightToLeftNoAlign or bdRightToLeftReadingOnly");
  parent_bidi_mode_ = false;
  bidi_mode_ = static_cast<std::uint8_t>(value);
}

void TWinControl::SetParentBiDiMode(bool value) {
  parent_bidi_mode_ = value;
  if (value && GetParent() != nullptr) bidi_mode_ = GetParent()->bidi_mode_;
}

void TWinControl::SetImeMode(TImeMode value) {
  if (value < imDisable || value > imHanguel)
    throw EPropertyError("Cannot set ImeMode of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(static_cast<int>(value)) +
                         ": an input method mode is one of imDisable to imHanguel");
  ime_mode_ = static_cast<std::uint8_t>(value);
}

std::string TWinControl::GetImeName() const {
  const detail::ControlExtras* extras = FindExtras();
  return extras ? extras->ime_name : std::string();
}

void TWinControl::SetImeName(const std::string& value) {
  if (value != GetImeName()) Extras().ime_name = value;
}

std::int32_t TWinControl::GetDesignWidth() const {
  const detail::ControlExtras* extras = FindExtras();
  return extras ? extras->design_width : 0;
}

std::int32_t TWinControl::GetDesignHeight() const {
  const detail::ControlExtras* extras = FindExtras();
  return extras ? extras->design_height : 0;
}

void TWinControl::SetDesignSize(std::int32_t width, std::int32_t height) {
  detail::ControlExtras& extras = Extras();
  extras.design_width = width;
  extras.design_height = height;
  extras.has_design_size = true;
}

void TWinControl::SetDesignSize(const std::vector<std::int32_t>& size) {
  if (size.size() != 2)
    throw EPropertyError("Cannot set DesignSize of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(size.size()) +
                         " numbers: it is a width and a height, as (185 41)");
  SetDesignSize(size[0], size[1]);
}

bool TWinControl::HasDesignSize() const {
  const detail::ControlExtras* extras = FindExtras();
  return extras != nullptr && extras->has_design_size;
}

}  // namespace vcl
