// Looking at the values of a source's bound controls without moving them:
// where each value a read gives comes from, and resetting items to their
// defaults.
//
// Nothing here changes a control or fires a handler: the store is read
// directly, by the same rules as a transfer, and the controls' properties
// are only read. The transfer of TIniSource itself is untouched.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Regctrls/export.h"
#include "vcl/component.h"
#include "vcl/hive.h"

namespace Regctrls {

class TIniSource;

// Where the value that a read gives a control comes from.
enum class TValueOrigin {
  Store,       // the stored value, read as the control's kind
  Default,     // the item is missing: the control's Default
  Unreadable,  // something is stored that the control cannot read as its kind
};

// "store", "default", "unreadable". Inline, for programs that only load
// the package.
inline const char* ValueOriginName(TValueOrigin origin) {
  switch (origin) {
    case TValueOrigin::Store:
      return "store";
    case TValueOrigin::Unreadable:
      return "unreadable";
    case TValueOrigin::Default:
      break;
  }
  return "default";
}

// What a read gives one bound control, and why.
//
// Values are written as the store keeps them for the control's kind: the
// text of an edit, "True"/"False" for check boxes and radio buttons,
// "Down"/"Up" for speed buttons, a decimal number for a radio group.
//
// An unreadable value: a check box, radio button or speed button whose item
// holds anything but exactly one of its two keywords (it reads as off), and
// a radio group whose item holds text that is not a 32-bit decimal number
// (it reads its Default). Any stored value is readable as an edit's text
// (a number as its decimal text).
struct TValueReport {
  vcl::TComponent* control = nullptr;
  std::string store_key;  // the source's store, a key path in the hive
  std::string section;
  std::string item;
  TValueOrigin origin = TValueOrigin::Default;
  std::optional<vcl::TRegValue> stored;  // what the store holds, when anything
  std::string default_value;             // the control's Default
  // What a read hands to the control. The control's own rules still decide
  // what it shows: a speed button of GroupIndex 0 is never down, a radio
  // group shows no item for an index past its items.
  std::string read_value;
};

// The report of every bound control linked to the source, in the order of
// linking (a control linked twice is reported once). Objects that are no
// bound control are passed over. Raises vcl::EComponentError when the
// source has no open store, and what the store raises.
ZANREG_API std::vector<TValueReport> InspectValues(TIniSource& source);

// The report of one bound control of the source; raises EComponentError for
// a component that is no bound control linked to it.
ZANREG_API TValueReport InspectValue(TIniSource& source, vcl::TComponent& control);

// Deletes the stored items of the given bound controls of the source (all
// its controls for the first form), so that the next read gives their
// defaults. Returns the reports, taken before deleting, of the controls
// whose items were stored; with dry_run nothing is deleted. Resetting what
// is not stored succeeds and returns nothing for it. Controls are neither
// read nor changed. Raises as InspectValue does, before deleting anything.
ZANREG_API std::vector<TValueReport> ResetValues(TIniSource& source, bool dry_run = false);
ZANREG_API std::vector<TValueReport> ResetValues(TIniSource& source,
                                                 const std::vector<vcl::TComponent*>& controls,
                                                 bool dry_run = false);

}  // namespace Regctrls

// The same, for programs that load the package at run time and look the
// functions up by name (C linkage, no name mangling). `source` must be a
// TIniSource; the results are stored into `*out`. What the functions raise
// reaches the caller.
extern "C" {
ZANREG_API void Regctrls_InspectValues(vcl::TComponent* source,
                                       std::vector<Regctrls::TValueReport>* out);
ZANREG_API void Regctrls_ResetValues(vcl::TComponent* source,
                                     const std::vector<vcl::TComponent*>* controls, bool dry_run,
                                     std::vector<Regctrls::TValueReport>* out);
}
