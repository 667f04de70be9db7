#include "run_form.h"

#include <vcl/message.h>
#include <vcl/streaming.h>
#include <vcl/sysutils.h>
#include <vcl/typinfo.h>

#include <variant>

#include "command_line.h"
#include "source_methods.h"
#include "whole_file.h"

namespace inicontrols {

std::unique_ptr<vcl::TComponent> LoadRunForm(const std::string& path) {
  vcl::TFormReadOptions options;
  options.placeholders = true;
  options.source_name = path;
  std::unique_ptr<vcl::TComponent> form = vcl::ReadFormText(ReadInput(path, "form file"), options);
  const std::vector<std::string> unknown = vcl::PlaceholderClasses(*form);
  if (!unknown.empty()) {
    std::string names;
    for (const std::string& name : unknown) names += (names.empty() ? "" : ", ") + name;
    Warn(vcl::QuoteForMessage(path) + " uses " +
         (unknown.size() == 1 ? "a class that no loaded package has: "
                              : "classes that no loaded package has: ") +
         names + "; taken as placeholders, which keep their properties but do nothing");
  }
  return form;
}

std::vector<vcl::TComponent*> SourcesOf(const vcl::TComponent& root) {
  std::vector<vcl::TComponent*> sources;
  for (int i = 0; i < root.GetComponentCount(); ++i)
    if (SourceMethods::IsSource(*root.GetComponent(i))) sources.push_back(root.GetComponent(i));
  return sources;
}

void WarnOfEmptyIniFile(const vcl::TComponent& source, const std::string& package_path) {
  const vcl::TPropInfo* name = source.ClassType().FindProperty("INIFile");
  if (name == nullptr || !std::get<std::string>(name->Get(source)).empty()) return;
  Warn(vcl::ComponentForMessage(source) +
       " has an empty INIFile, so its values are stored under the key " +
       vcl::QuoteForMessage(vcl::ExtractFileName(package_path)) +
       ", which every form without an INIFile shares; give it a key of its own, e.g. "
       "INIFile = 'Software\\Company\\Application'");
}

void WarnOfUnsavedAssignments(const vcl::TComponent& root,
                              const std::vector<Assignment>& assignments) {
  for (const Assignment& assignment : assignments)
    if (std::string why = NotSavedReason(root, assignment); !why.empty())
      Warn("--set " + vcl::QuoteForMessage(assignment.original) + " is not saved: " + why);
}

}  // namespace inicontrols
