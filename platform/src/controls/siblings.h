// Walking the other controls of a parent, for the rules that tie siblings
// together (radio buttons, speed button groups).
#pragma once

#include <cstddef>
#include <typeinfo>

#include "vcl/component.h"
#include "vcl/controls.h"

namespace vcl::detail {

// Runs fn(T&) for each control of class T that shares `self`'s parent,
// `self` excluded, in the parent's order. A control without a parent has no
// siblings. fn settles state only: it runs while the parent's list is
// walked, so it must not fire events or add, move or destroy controls (the
// callers send their notices after the walk).
//
// Siblings are mostly of a few classes, so the class test is made once per
// run of siblings of one class (a dynamic_cast costs far more than the rest
// of a step, and a parent may hold thousands of controls).
template <class T, class Fn>
void ForEachSibling(const TControl& self, Fn fn) {
  TWinControl* parent = self.GetParent();
  if (parent == nullptr) return;
  const std::type_info* last_type = nullptr;
  std::ptrdiff_t last_offset = 0;
  bool last_is_t = false;
  bool last_direct = true;
  for (int i = 0; i < parent->GetControlCount(); ++i) {
    TControl* c = parent->GetControl(i);
    if (c == &self) continue;
    // What the class test gives follows from the dynamic type seen through
    // this pointer: its type and where it sits in the whole object.
    const std::type_info* type = &typeid(*c);
    const std::ptrdiff_t offset =
        reinterpret_cast<const char*>(c) - static_cast<const char*>(dynamic_cast<const void*>(c));
    if (type != last_type || offset != last_offset) {
      T* typed = dynamic_cast<T*>(c);
      last_type = type;
      last_offset = offset;
      last_is_t = typed != nullptr;
      last_direct = typed == nullptr || static_cast<TControl*>(typed) == c;
    }
    if (!last_is_t) continue;
    fn(last_direct ? *static_cast<T*>(c) : *dynamic_cast<T*>(c));
  }
}

}  // namespace vcl::detail
