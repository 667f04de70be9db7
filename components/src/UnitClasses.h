// The classes of the unit, each list written once: the six bound-control
// classes in the fixed order of the source's class tests, and the seven
// classes of the palette and of the package's class table (the source, then
// those six). What names a component in messages.
#pragma once

#include <span>
#include <string>

#include "Regctrls.h"
#include "vcl/classes.h"

namespace Regctrls::detail {

template <class... C>
struct ClassList {};

// The order of the class tests: the first class that an object is an
// instance of (or of a class derived from it) decides its branch.
using BoundControls = ClassList<TIniEdit, TIniMaskEdit, TIniCheckbox, TIniRadioButton,
                                TIniRadioGroup, TIniSpeedButton>;

// Calls visit(object as C&) for the first class C of the list that the
// object is an instance of; false, calling nothing, when there is none (or
// for nullptr).
template <class... C, class Visit>
bool VisitFirstOf(ClassList<C...>, vcl::TObject* object, Visit&& visit) {
  const auto test = [&]<class T>(T*) {
    auto* instance = dynamic_cast<T*>(object);
    if (instance == nullptr) return false;
    visit(*instance);
    return true;
  };
  return (test(static_cast<C*>(nullptr)) || ...);
}

// The index in the list of the first class C that the object is an
// instance of, or -1 (also for nullptr). `direct` turns false when the object
// is not the TObject of that C, so that a static_cast would miss it.
template <class... C>
int FirstOf(ClassList<C...>, vcl::TObject* object, bool& direct) {
  int index = -1;
  int at = 0;
  const auto test = [&]<class T>(T*) {
    auto* instance = dynamic_cast<T*>(object);
    if (instance == nullptr) {
      ++at;
      return false;
    }
    index = at;
    direct = static_cast<vcl::TObject*>(instance) == object;
    return true;
  };
  (test(static_cast<C*>(nullptr)) || ...);
  return index;
}

// Calls visit(object as C&) for the class C at `index` of the list, which
// the object is an instance of and whose TObject it is; nothing for -1.
template <class... C, class Visit>
void VisitAt(ClassList<C...>, int index, vcl::TObject* object, Visit&& visit) {
  int at = 0;
  const auto test = [&]<class T>(T*) {
    if (at++ != index) return false;
    visit(*static_cast<T*>(object));
    return true;
  };
  (test(static_cast<C*>(nullptr)) || ...);
}

// TIniSource, then the bound controls in the order of the class tests.
std::span<const vcl::TComponentClass> UnitClasses();

// "<ClassName> <Name>", or "<ClassName> (unnamed)"; the class name alone
// for an object that is no component.
std::string NameForMessage(const vcl::TObject& object);

}  // namespace Regctrls::detail
