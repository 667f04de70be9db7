// A settings form of many bound controls of mixed classes, and the values
// its controls take in each generation of a save loop.
//
// Control i is of class i % 6: TIniEdit, TIniMaskEdit, TIniCheckbox,
// TIniRadioButton (alone in a group box of its own, so that radio buttons do
// not switch each other off), TIniRadioGroup (four items) and TIniSpeedButton
// (a group of its own with AllowAllUp). Each keeps its value in its own item
// below `section`, and its Default is its generation-0 value, so an empty
// store reads as generation 0. Every control's value differs between two
// consecutive generations, so a control shows which one was stored last.
#pragma once

#include <string>
#include <vector>

#include "vcl/component.h"

namespace reliability {

struct BoundFormLayout {
  int controls = 200;
  std::string store = "Software\\inicontrols\\Reliability";
  std::string section = "Form";  // key path below the store, one per form
};

// The form text: a TForm named "Settings" holding a TIniSource "Store" and
// the controls C0, C1, ... (in linking order).
std::string BoundFormText(const BoundFormLayout& layout);

// The bound controls of a loaded form (the components named C0, C1, ...),
// in linking order.
std::vector<vcl::TComponent*> BoundControls(const vcl::TComponent& form);

// Gives every bound control its value of `generation`.
void ApplyGeneration(const std::vector<vcl::TComponent*>& controls, long generation);

// What each control shows now, as text ("g12c3", "True", "2", ...).
std::vector<std::string> Observed(const std::vector<vcl::TComponent*>& controls);
// What each control shows in `generation`, in the same notation.
std::vector<std::string> Expected(int controls, long generation);

// ReadValues / WriteValues of the form's source "Store"; raises
// vcl::Exception when the form has none, and what the transfer raises.
void ReadAll(vcl::TComponent& form);
void WriteAll(vcl::TComponent& form);

}  // namespace reliability
