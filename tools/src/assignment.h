// --set NAME.PROPERTY=VALUE: one property assignment from the command line.
#pragma once

#include <CLI/CLI.hpp>

#include <vcl/component.h>

#include <string>

#include "bound_controls.h"

namespace inicontrols {

struct Assignment {
  std::string component;  // a component's name, or the root's
  std::string property;   // e.g. "Text", or "Items.Strings"
  std::string value;      // in the notation, or a bare word or number
  std::string original;   // the whole argument, for messages
};

// Splits "NAME.PROPERTY=VALUE" at the first '=' and, left of it, at the first
// '.'. Raises CLI::ValidationError (a usage error) when a part is missing.
Assignment ParseAssignment(const std::string& argument);

// A CLI11 validator that accepts what ParseAssignment accepts.
CLI::Validator AssignmentSyntax();

// The component of `root` the assignment names: the root itself or one it
// owns (names compare without case). Raises ToolError naming the form and
// the missing component.
vcl::TComponent& TargetOf(vcl::TComponent& root, const Assignment& assignment);

// Applies the assignment with vcl::SetPropertyFromText; a masked edit's Text
// is typed into its mask instead, as a person types it (digits fill the
// input positions, literals are passed over). Raises ToolError naming the
// argument and why for a missing component, an unknown property, a value
// that does not fit or that the setter refuses, and for a value that the
// control does not keep as given (it reads back differently, or a masked
// edit's validation fails), saying what it became and why.
void Apply(vcl::TComponent& root, const Assignment& assignment);

// Why the assignment, once applied, is not saved by WriteValues (a property
// that is not the stored value, a control that is not bound or has no
// IniSource); empty when it is, or when it changes where values are stored
// (Section, Item, Default, IniSource, a source's INIFile).
std::string NotSavedReason(const vcl::TComponent& root, const Assignment& assignment,
                           const BoundKinds& kinds);

}  // namespace inicontrols
