// --set NAME.PROPERTY=VALUE: one property assignment from the command line.
#pragma once

#include <CLI/CLI.hpp>

#include <vcl/component.h>

#include <string>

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

// Applies the assignment with vcl::SetPropertyFromText. Raises ToolError
// "--set ARG: why" for a missing component, an unknown property or a value
// that does not fit, and for whatever the property's setter raises.
void Apply(vcl::TComponent& root, const Assignment& assignment);

}  // namespace inicontrols
