// The bound controls of a form, found by their class metadata.
#pragma once

#include <vcl/component.h>

#include <string>
#include <vector>

namespace inicontrols {

// What the tool shows of one bound control.
struct BoundControlView {
  std::string name;
  std::string className;
  std::string section;
  std::string item;
  // Text for edit boxes; True/False for Checked and Down; for a radio group
  // the ItemIndex and the caption of that item, e.g. "2 (System)".
  std::string value;
};

// Whether the component publishes the String properties Section and Item
// and the reference property IniSource: the mark of a bound control,
// whatever its class.
bool IsBoundControl(const vcl::TComponent& component);

// The bound controls among the components `root` owns, in creation order.
std::vector<vcl::TComponent*> BoundControls(const vcl::TComponent& root);

// The view of a bound control (see IsBoundControl).
BoundControlView ViewOf(const vcl::TComponent& control);

}  // namespace inicontrols
