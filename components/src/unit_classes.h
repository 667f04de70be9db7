// The classes of the unit, each list written once: the six bound-control
// classes come from the rows of the control kinds (control_kinds.h), in the
// order of the source's class tests, and the seven classes of the palette
// and of the package's class table are the source, then those six. The
// class tests themselves, and what names a component in messages.
#pragma once

#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "Regctrls.h"
#include "control_kinds.h"
#include "vcl/classes.h"

namespace Regctrls::detail {

namespace kinds {

// Calls visit(index, row, object as the row's class) for the first row whose
// class the object is an instance of.
template <class Visit, std::size_t... I>
bool VisitFirst(vcl::TObject* object, Visit& visit, std::index_sequence<I...>) {
  const auto test = [&](std::size_t at, const auto& row) {
    using C = typename std::remove_cvref_t<decltype(row)>::Control;
    auto* instance = dynamic_cast<C*>(object);
    if (instance == nullptr) return false;
    visit(at, row, *instance);
    return true;
  };
  return (test(I, std::get<I>(kControlKinds)) || ...);
}

template <class Visit, std::size_t... I>
void VisitAt(int index, vcl::TObject* object, Visit& visit, std::index_sequence<I...>) {
  const auto test = [&](std::size_t at, const auto& row) {
    using C = typename std::remove_cvref_t<decltype(row)>::Control;
    if (static_cast<int>(at) != index) return false;
    visit(row, *static_cast<C*>(object));
    return true;
  };
  (test(I, std::get<I>(kControlKinds)) || ...);
}

}  // namespace kinds

// The class tests: calls visit(row, object as the row's class) for the first
// row of the control kinds whose class the object is an instance of (or of
// a class derived from it); false, calling nothing, when there is none (or
// for nullptr).
template <class Visit>
bool VisitKindOf(vcl::TObject* object, Visit&& visit) {
  auto drop_index = [&](std::size_t, const auto& row, auto& control) { visit(row, control); };
  return kinds::VisitFirst(object, drop_index, std::make_index_sequence<kKindCount>{});
}

// The index of the row that the class tests give the object, or -1 (also
// for nullptr). `direct` turns false when the object is not the TObject of
// that row's class, so that a static_cast would miss it.
inline int FirstKindOf(vcl::TObject* object, bool& direct) {
  int index = -1;
  auto note = [&](std::size_t at, const auto&, auto& control) {
    index = static_cast<int>(at);
    direct = static_cast<vcl::TObject*>(&control) == object;
  };
  kinds::VisitFirst(object, note, std::make_index_sequence<kKindCount>{});
  return index;
}

// Calls visit(row, object as the row's class) for the row at `index`, whose
// class the object is an instance of and whose TObject it is; nothing for -1.
template <class Visit>
void VisitKindAt(int index, vcl::TObject* object, Visit&& visit) {
  kinds::VisitAt(index, object, visit, std::make_index_sequence<kKindCount>{});
}

// TIniSource, then the bound controls in the order of the class tests.
std::span<const vcl::TComponentClass> UnitClasses();

// "<ClassName> <Name>", or "<ClassName> (unnamed)"; the class name alone
// for an object that is no component.
std::string NameForMessage(const vcl::TObject& object);

}  // namespace Regctrls::detail
