// inicontrols run FORM [--set NAME.PROPERTY=VALUE]... [--no-write] [--json]
//
// What an application does with its settings form: load it at run time,
// read every bound control from the store, change what --set says, write
// everything back, and show the controls.

#include <vcl/module.h>
#include <vcl/streaming.h>

#include <iostream>
#include <memory>
#include <vector>

#include "assignment.h"
#include "bound_controls.h"
#include "command.h"
#include "loaded_package.h"
#include "output_format.h"
#include "package_finder.h"
#include "run_form.h"
#include "source_methods.h"
#include "unit_functions.h"

namespace inicontrols {

namespace {

struct RunOptions {
  std::string form;
  std::vector<std::string> sets;
  bool no_write = false;
  bool json = false;
  std::string package;
};

const char* const kRunFooter = R"(Examples:
  inicontrols run examples/settings.form
  inicontrols run settings.form --set UserName.Text='Grace Hopper' --set Theme.ItemIndex=1
  inicontrols run settings.form --set StartMinimized.Checked=True --no-write --json

VALUE is a value of the form notation ('quoted text', 12, True, [a, b],
('line' 'line'), a component's name) or a bare word or number.)";

void Run(const RunOptions& options) {
  std::vector<Assignment> assignments;
  for (const std::string& set : options.sets) assignments.push_back(ParseAssignment(set));

  LoadedPackage package(FindPackage(options.package));
  std::vector<BoundControlView> views;
  {
    const UnitFunctions inspector(package.Path());
    std::unique_ptr<vcl::TComponent> form = LoadRunForm(options.form);
    std::vector<vcl::TComponent*> sources = SourcesOf(*form);
    std::vector<Regctrls::TValueReport> reports;
    for (vcl::TComponent* source : sources) {
      SourceMethods::ReadValues(*source);
      for (auto& r : inspector.Inspect(*source)) reports.push_back(std::move(r));
      WarnOfEmptyIniFile(*source, package.Path());
    }
    // Every --set is applied and checked before anything is written: one
    // that does not stick leaves the store as it was.
    for (const Assignment& assignment : assignments) Apply(*form, assignment);
    if (!options.no_write) {
      WarnOfUnsavedAssignments(*form, assignments, inspector.Kinds());
      for (vcl::TComponent* source : sources) SourceMethods::WriteValues(*source);
    }
    const ValueOrigins origins(reports);
    for (vcl::TComponent* control : inspector.Kinds().BoundControls(*form)) {
      views.push_back(inspector.Kinds().ViewOf(*control));
      views.back().origin = origins.Of(*control);
    }
  }  // the form goes before the package that holds its classes
  package.Unload();

  if (options.json)
    PrintControlJson(std::cout, views);
  else
    PrintControlTable(std::cout, views);
}

}  // namespace

void AddRunCommand(CLI::App& app, CommandAction& selected) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* run =
      app.add_subcommand("run",
                         "Load a form at run time, read its controls from the store, apply --set, "
                         "write them back and show them");
  run->add_option("FORM", options->form, "The form file")->required();
  run->add_option("--set", options->sets, "Assign a property after reading")
      ->type_name("NAME.PROPERTY=VALUE")
      ->check(AssignmentSyntax());
  run->add_flag("--no-write", options->no_write, "Store nothing: skip WriteValues");
  run->add_flag("--json", options->json, "Print a JSON array instead of a table");
  run->add_option("--package", options->package,
                  "The package zanReg.so to load; overrides $INICONTROLS_PACKAGE")
      ->type_name("PATH");
  run->footer(kRunFooter);
  run->callback([options, &selected] { selected = [options] { Run(*options); }; });
}

}  // namespace inicontrols
