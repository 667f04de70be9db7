// What a program that loads the package at run time, as the tool does,
// relies on besides the class metadata: the package's description of its
// bound control kinds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Regctrls/Export.h"
#include "vcl/typinfo.h"

namespace Regctrls {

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
// The bound control kinds in the order of the source's class tests: the
// first kind whose class a control is of, or derives from, is its kind.
// Sets *count to their number.
ZANREG_API const Regctrls::TControlKindInfo* Regctrls_ControlKinds(std::size_t* count);
}
