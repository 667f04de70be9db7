// What a program that loads the package at run time, as the tool does,
// relies on besides the class metadata: the version of the package's C
// entry points, and the package's description of its bound control kinds.
//
// The entry points (Regctrls_InterfaceVersion, Regctrls_ControlKinds here,
// Regctrls_InspectValues and Regctrls_ResetValues in Regctrls/inspect.h,
// Regctrls_LintForms in Regctrls/lint.h) are found by name with dlsym, so
// nothing but their names is checked when they are found. Most of them pass
// C++ objects (std::vector, std::string and the structs of those headers),
// whose layout both sides must agree on. A caller asks
// Regctrls_InterfaceVersion first and uses no other entry point unless it
// answers the kInterfaceVersion the caller was built with.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Regctrls/export.h"
#include "vcl/typinfo.h"

namespace Regctrls {

// Goes up by one whenever an entry point's signature, or the layout or
// meaning of a type that one passes, changes.
inline constexpr std::int32_t kInterfaceVersion = 1;

// How a bound control's value is stored.
enum class TValueKind : std::int32_t {
  Text,   // the text, deleted when empty
  State,  // one of two keywords
  Index,  // an integer
};

// One bound control kind as the package describes it: plain data, valid
// while the package is loaded.
struct TControlKindInfo {
  const vcl::TClassInfo* control_class;  // the bound control class
  TValueKind value_kind;
  const char* value_property;  // the published property whose value is stored
  const char* on_keyword;      // State: what is stored for on and for off;
  const char* off_keyword;     // nullptr for the other kinds
};

}  // namespace Regctrls

extern "C" {
// kInterfaceVersion, as the package was built. The one entry point that
// never changes.
ZANREG_API std::int32_t Regctrls_InterfaceVersion();
// The bound control kinds in the order of the source's class tests: the
// first kind whose class a control is of, or derives from, is its kind.
// Sets *count to their number.
ZANREG_API const Regctrls::TControlKindInfo* Regctrls_ControlKinds(std::size_t* count);
}
