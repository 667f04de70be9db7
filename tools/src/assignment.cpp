#include "assignment.h"

#include <vcl/streaming.h>
#include <vcl/sysutils.h>

#include "tool_error.h"

namespace inicontrols {

Assignment ParseAssignment(const std::string& argument) {
  std::size_t equals = argument.find('=');
  std::size_t dot = argument.find('.');
  if (equals == std::string::npos || dot == std::string::npos || dot > equals || dot == 0 ||
      dot + 1 == equals)
    throw CLI::ValidationError("--set " + argument,
                               "expected NAME.PROPERTY=VALUE, e.g. UserName.Text=Grace");
  return {argument.substr(0, dot), argument.substr(dot + 1, equals - dot - 1),
          argument.substr(equals + 1), argument};
}

CLI::Validator AssignmentSyntax() {
  return CLI::Validator(
      [](std::string& argument) -> std::string {
        try {
          ParseAssignment(argument);
          return {};
        } catch (const CLI::ValidationError&) {
          return "expected NAME.PROPERTY=VALUE, e.g. UserName.Text=Grace";
        }
      },
      "");
}

vcl::TComponent& TargetOf(vcl::TComponent& root, const Assignment& assignment) {
  if (vcl::SameText(root.GetName(), assignment.component)) return root;
  if (vcl::TComponent* c = root.FindComponent(assignment.component)) return *c;
  throw ToolError("--set " + assignment.original + ": the form " + root.GetName() +
                  " has no component named " + assignment.component);
}

void Apply(vcl::TComponent& root, const Assignment& assignment) {
  vcl::TComponent& target = TargetOf(root, assignment);
  try {
    vcl::SetPropertyFromText(target, assignment.property, assignment.value);
  } catch (const vcl::Exception& e) {
    throw ToolError("--set " + assignment.original + ": " + e.what());
  }
}

}  // namespace inicontrols
