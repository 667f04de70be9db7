#include <algorithm>

#include "controls/control_names.h"
#include "vcl/controls.h"
#include "vcl/exceptions.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TWinControl::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TWinControl>("TWinControl", &TControl::StaticClass()).Build();
  return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Out of the parent's list before anything else happens, then release the
  // children: from here on no control can reach this one.
  LeaveParent();
  while (!children_.empty()) {
    TControl* child = children_.back();
    children_.pop_back();
    child->parent_ = nullptr;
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
  Changed(TControlChange::Children);
}

void TWinControl::RemoveChild(TControl* child) {
  // Looked for from the end: an owner deletes its controls last created
  // first, so deleting a form finds each child at once instead of walking
  // all of its siblings.
  auto it = std::find(children_.rbegin(), children_.rend(), child);
  if (it == children_.rend()) return;
  children_.erase(std::next(it).base());
  Changed(TControlChange::Children);
}

}  // namespace vcl
