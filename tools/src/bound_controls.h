// The bound controls of a form, found by their class metadata.
#pragma once

#include <vcl/component.h>

#include <cstdint>

#include <optional>
#include <string>
#include <vector>

namespace inicontrols {

// What the tool shows of one bound control: its value as the store keeps
// it, and typed.
struct BoundControlView {
  enum class Kind { Text, State, Index };
  std::string name;
  std::string className;
  std::string section;
  std::string item;
  Kind kind = Kind::Text;
  // The stored form: the text for edit boxes (an empty text deletes the
  // item); the keyword True/False for Checked, Down/Up for a speed button's
  // Down; the ItemIndex for a radio group.
  std::string stored;
  bool on = false;                     // State
  std::int32_t index = -1;             // Index
  std::optional<std::string> caption;  // Index: the caption of that item, if any
  // Where the value read from the store came from: "store", "default" or
  // "unreadable" (see Regctrls/Inspect.h); empty for a control that no
  // source reads (the table shows "-", JSON null).
  std::string origin;
  // The table's cell: the stored form, and for a radio group the caption
  // after it, e.g. "2 (System)".
  std::string Cell() const;
};

// The property whose value a bound control keeps in the store: Text,
// Checked, Down or ItemIndex.
std::string StoredProperty(const vcl::TComponent& control);

// Whether the component publishes the String properties Section and Item
// and the reference property IniSource: the mark of a bound control,
// whatever its class.
bool IsBoundControl(const vcl::TComponent& component);

// The bound controls among the components `root` owns, in creation order.
std::vector<vcl::TComponent*> BoundControls(const vcl::TComponent& root);

// "; did you mean "NAME"?" naming the bound control of `root` nearest to
// `name`, or empty.
std::string NearestBoundControl(const vcl::TComponent& root, const std::string& name);

// The view of a bound control (see IsBoundControl).
BoundControlView ViewOf(const vcl::TComponent& control);

}  // namespace inicontrols
