/*
 * Builds a component tree from form text and tells the user on standard error what in it will not
 * act as they may expect. LoadRunForm reads the file, hands its text to LoadToolForm for a
 * run-time load, then reports the event handlers. The remaining functions take the finished tree:
 * SourcesOf picks out the components to read and write, and the two warning functions inspect the
 * tree without changing it.
 */
#include "run_form.h"

#include <vcl/message.h>
#include <vcl/streaming.h>
#include <vcl/sysutils.h>
#include <vcl/typinfo.h>

#include <iostream>
#include <variant>

#include "command_line.h"
#include "source_methods.h"
#include "whole_file.h"

namespace inicontrols {

std::unique_ptr<vcl::TComponent> LoadToolForm(const std::string& text, const std::string& path,
                                              bool designing) {
  std::vector<std::string> warnings;
  vcl::TFormReadOptions options;
  options.placeholders = true;
  options.designing = designing;
  options.source_name = path;
  options.warnings = &warnings;
  // The reader reports through the pointer in options, so the warnings vector has to outlive this
  // call. They are printed further down, after the placeholder summary.
  std::unique_ptr<vcl::TComponent> form = vcl::ReadFormText(text, options);
  const std::vector<std::string> unknown = vcl::PlaceholderClasses(*form);
  if (!unknown.empty()) {
    std::string names;
    for (const std::string& name : unknown) names += (names.empty() ? "" : ", ") + name;
    Warn(vcl::QuoteForMessage(path) + " uses " +
         (unknown.size() == 1 ? "a class that no loaded package has: "
                              : "classes that no loaded package has: ") +
         names + "; taken as placeholders, which keep their properties but do nothing");
  }
  for (const std::string& warning : warnings) Warn(warning);
  return form;
}

std::unique_ptr<vcl::TComponent> LoadRunForm(const std::string& path) {
  std::unique_ptr<vcl::TComponent> form = LoadToolForm(ReadInput(path, "form file"), path, false);
  SayEventHandlers(*form);
  return form;
}

void SayEventHandlers(const vcl::TComponent& form) {
  // A few are named; a form names dozens, which would fill the screen.
  constexpr std::size_t kNamed = 3;
  // With five handlers the message counts 5, names the first three and ends the list with ", ...".
  const std::vector<vcl::TFormHandler> handlers = vcl::FormEventHandlers(form);
  if (handlers.empty()) return;
  std::string named;
  for (std::size_t i = 0; i < handlers.size() && i < kNamed; ++i) {
    const vcl::TFormHandler& h = handlers[i];
    named += (i == 0 ? "" : ", ") + (h.component.empty() ? std::string("(unnamed)") : h.component) +
             "." + h.event + " = " + h.method;
  }
  if (handlers.size() > kNamed) named += ", ...";
  const bool one = handlers.size() == 1;
  std::cerr << "inicontrols: the form names " << handlers.size()
            << (one ? " event handler (" : " event handlers (") << named << "); no code runs "
            << (one ? "it" : "them") << " here\n";
}

std::vector<vcl::TComponent*> SourcesOf(const vcl::TComponent& root) {
  std::vector<vcl::TComponent*> sources;
  // Looks at the root's own component list and does not descend into the lists of those
  // components.
  for (int i = 0; i < root.GetComponentCount(); ++i)
    if (SourceMethods::IsSource(*root.GetComponent(i))) sources.push_back(root.GetComponent(i));
  return sources;
}

void WarnOfEmptyIniFile(const vcl::TComponent& source, const std::string& package_path) {
  const vcl::TPropInfo* name = source.ClassType().FindProperty("INIFile");
  // A class that publishes no INIFile gets no warning. The property has to hold a string, since
  // std::get throws on any other alternative.
  if (name == nullptr || !std::get<std::string>(name->Get(source)).empty()) return;
  Warn(vcl::ComponentForMessage(source) +
       " has an empty INIFile, so its values are stored under the key " +
       vcl::QuoteForMessage(vcl::ExtractFileName(package_path)) +
       ", which every form without an INIFile shares; give it a key of its own, e.g. "
       "INIFile = 'Software\\Company\\Application'");
}

void WarnOfUnsavedAssignments(const vcl::TComponent& root,
                              const std::vector<Assignment>& assignments, const BoundKinds& kinds) {
  // An empty reason means there is nothing to warn about. The warning quotes the assignment as the
  // user typed it.
  for (const Assignment& assignment : assignments)
    if (std::string why = NotSavedReason(root, assignment, kinds); !why.empty())
      Warn("--set " + vcl::QuoteForMessage(assignment.original) + " is not saved: " + why);
}

}  // namespace inicontrols
