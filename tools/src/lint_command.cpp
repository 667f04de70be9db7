// inicontrols lint FORM... [--shared NAME]... [--json]
//
// The mistakes in form files that lose settings quietly, one line each:
// "FILE:LINE:COLUMN: CLASS NAME: reason [kind]". Exit status 1 when there
// is any. Each form is first loaded as run loads it, with the same warnings
// and the same refusals (in design mode, so that no store is opened): a
// form that passes lint runs.

#include <iostream>
#include <memory>

#include "command.h"
#include "json.h"
#include "loaded_package.h"
#include "package_finder.h"
#include "run_form.h"
#include "tool_error.h"
#include "unit_functions.h"
#include "whole_file.h"

namespace inicontrols {

namespace {

struct LintOptions {
  std::vector<std::string> forms;
  std::vector<std::string> shared;
  bool json = false;
  std::string package;
};

void PrintJson(const std::vector<Regctrls::TLintFinding>& findings) {
  std::cout << '[';
  const char* separator = "\n";
  for (const Regctrls::TLintFinding& f : findings) {
    std::cout << separator << "  {\"file\": " << JsonString(f.file) << ", \"line\": " << f.line
              << ", \"column\": " << f.column << ", \"kind\": \"" << Regctrls::LintKindName(f.kind)
              << "\", \"component\": " << JsonString(f.component)
              << ", \"reason\": " << JsonString(f.reason) << '}';
    separator = ",\n";
  }
  std::cout << (findings.empty() ? "]\n" : "\n]\n");
}

void Lint(const LintOptions& options) {
  std::vector<Regctrls::TLintForm> forms;
  for (const std::string& file : options.forms) forms.push_back({file, ReadWholeFile(file)});
  std::vector<Regctrls::TLintFinding> findings;
  {
    LoadedPackage package(FindPackage(options.package));
    for (const Regctrls::TLintForm& form : forms) LoadToolForm(form.text, form.file, true);
    findings = UnitFunctions(package.Path()).Lint(forms, {options.shared});
    package.Unload();  // a finalization that raises fails the command
  }
  if (options.json) {
    PrintJson(findings);
  } else {
    for (const Regctrls::TLintFinding& f : findings)
      std::cout << f.file << ':' << f.line << ':' << f.column << ": " << f.component << ": "
                << f.reason << " [" << Regctrls::LintKindName(f.kind) << "]\n";
  }
  if (!findings.empty())
    throw ToolError("Cannot pass lint: " + std::to_string(findings.size()) +
                    (findings.size() == 1 ? " mistake that loses" : " mistakes that lose") +
                    " settings quietly; see each line for where and why");
}

}  // namespace

void AddLintCommand(CLI::App& app, CommandAction& selected) {
  auto options = std::make_shared<LintOptions>();
  CLI::App* lint = app.add_subcommand(
      "lint", "Find the mistakes in form files that lose settings quietly; exit 1 when any");
  lint->add_option("FORM", options->forms, "The form files")->required();
  lint->add_option("--shared", options->shared,
                   "A bound control that shares its item with another on purpose")
      ->type_name("NAME");
  lint->add_flag("--json", options->json, "Print a JSON array instead of lines");
  lint->add_option("--package", options->package,
                   "The package zanReg.so to load; overrides $INICONTROLS_PACKAGE")
      ->type_name("PATH");
  lint->footer(
      "Examples:\n  inicontrols lint examples/settings.form\n"
      "  inicontrols lint main.form options.form --shared ThemeCopy --json");
  lint->callback([options, &selected] { selected = [options] { Lint(*options); }; });
}

}  // namespace inicontrols
