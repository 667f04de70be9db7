// The bound controls of a form, known by the package's description of its
// control kinds (Regctrls_ControlKinds, through UnitFunctions).
#pragma once

#include <Regctrls/package_interface.h>
#include <vcl/component.h>
#include <vcl/typinfo.h>

#include <cstdint>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace inicontrols {

// What the tool shows of one bound control: its value as the store keeps
// it, and typed.
struct BoundControlView {
  using Kind = Regctrls::TValueKind;
  std::string name;
  std::string class_name;
  std::string section;
  std::string item;
  Kind kind = Kind::Text;
  // The stored form: the text for edit boxes (an empty text deletes the
  // item); the kind's keyword for a two-state control (True/False for
  // Checked, Down/Up for a speed button's Down); the index for a radio group.
  std::string stored;
  bool on = false;                     // State
  std::int32_t index = -1;             // Index
  std::optional<std::string> caption;  // Index: the caption of that item, if any
  // Where the value read from the store came from: "store", "default" or
  // "unreadable" (see Regctrls/inspect.h); empty for a control that no
  // source reads (the table shows "-", JSON null).
  std::string origin;
  // The table's cell: the stored form, and for a radio group the caption
  // after it, e.g. "2 (System)".
  std::string Cell() const;
};

// The package's bound control kinds, copied from its description.
class BoundKinds {
 public:
  struct Kind {
    const vcl::TClassInfo* control_class;
    Regctrls::TValueKind value_kind;
    std::string value_property;  // the published property whose value is stored
    std::string on_keyword;      // State: what is stored for on and for off
    std::string off_keyword;
  };

  BoundKinds() = default;
  // Copies the texts of the package's description (Regctrls_ControlKinds);
  // the classes are the package's, so the kinds hold while it is loaded.
  explicit BoundKinds(std::span<const Regctrls::TControlKindInfo> description);

  // The kind of a component: the first, in the package's order (that of
  // the source's class tests), whose class the component's class is or
  // derives from; nullptr for a component that is no bound control.
  const Kind* Of(const vcl::TComponent& component) const;

  bool IsBoundControl(const vcl::TComponent& component) const { return Of(component) != nullptr; }

  // The property whose value a bound control keeps in the store (Text,
  // Checked, Down, ItemIndex); empty for another component.
  std::string StoredProperty(const vcl::TComponent& control) const;

  // The bound controls among the components `root` owns, in creation order.
  std::vector<vcl::TComponent*> BoundControls(const vcl::TComponent& root) const;

  // "; did you mean "NAME"?" naming the bound control of `root` nearest to
  // `name`, or empty.
  std::string NearestBoundControl(const vcl::TComponent& root, const std::string& name) const;

  // The view of a bound control (see IsBoundControl).
  BoundControlView ViewOf(const vcl::TComponent& control) const;

 private:
  std::vector<Kind> kinds_;
};

// What a read that gives `read` (in the stored form, see
// Regctrls::TValueReport::readValue) assigns to a control of the kind, as a
// value of its value property: the index for a radio group, whether it is
// the on keyword for a two-state control, the text otherwise.
vcl::TValue ValueOfRead(const BoundKinds::Kind& kind, const std::string& read);

}  // namespace inicontrols
