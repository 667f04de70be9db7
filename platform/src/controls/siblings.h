// Walking the other controls of a parent, for the rules that tie siblings
// together (radio buttons, speed button groups).
#pragma once

#include <vector>

#include "vcl/component.h"
#include "vcl/controls.h"

namespace vcl::detail {

// Runs fn(T&) for each control of class T that shares `self`'s parent,
// `self` excluded, in the parent's order. A control without a parent has no
// siblings. The walk takes the list first and skips a sibling that was
// destroyed or moved away by an earlier call (change handlers may do so).
template <class T, class Fn>
void ForEachSibling(const TControl& self, Fn fn) {
  TWinControl* parent = self.GetParent();
  if (parent == nullptr) return;
  std::vector<TWeakRef<T>> siblings;
  for (int i = 0; i < parent->GetControlCount(); ++i) {
    TControl* c = parent->GetControl(i);
    if (c == &self) continue;
    if (T* typed = dynamic_cast<T*>(c)) siblings.emplace_back(typed);
  }
  for (const TWeakRef<T>& ref : siblings) {
    T* sibling = ref.Get();
    if (sibling != nullptr && sibling->GetParent() == parent) fn(*sibling);
  }
}

}  // namespace vcl::detail
