// inicontrols reset FORM [NAME...] [--dry-run] [--json]
//
// Deletes the stored items of the form's bound controls (all of them, or
// the named ones), so that the next read gives their defaults. Lists what
// it deleted, or with --dry-run what it would delete. Resetting what is not
// stored succeeds and lists nothing.

#include <vcl/streaming.h>

#include <iostream>
#include <map>
#include <memory>
#include <unordered_set>

#include <vcl/message.h>
#include "bound_controls.h"
#include "command.h"
#include "json.h"
#include "loaded_package.h"
#include "package_finder.h"
#include "run_form.h"
#include "table.h"
#include "tool_error.h"
#include "unit_functions.h"

namespace inicontrols {

namespace {

struct ResetOptions {
  std::string form;
  std::vector<std::string> names;
  bool dry_run = false;
  bool json = false;
  std::string package;
};

struct Deleted {
  std::string name;
  std::string store;
  std::string section;
  std::string item;
  std::string value;
  std::string type;
  std::string json;  // the value as JSON of its type
};

// The named controls, each checked to be a bound control of the form.
std::vector<vcl::TComponent*> Named(const vcl::TComponent& form, const ResetOptions& options,
                                    const BoundKinds& kinds) {
  std::vector<vcl::TComponent*> controls;
  for (const std::string& name : options.names) {
    vcl::TComponent* control = form.FindComponent(name);
    if (control == nullptr || !kinds.IsBoundControl(*control))
      throw ToolNotFound("Cannot reset " + vcl::QuoteForMessage(name) + " in " +
                         vcl::QuoteForMessage(options.form) +
                         ": the form has no bound control of that name" +
                         kinds.NearestBoundControl(form, name) + "; nothing was deleted");
    controls.push_back(control);
  }
  return controls;
}

void Reset(const ResetOptions& options) {
  LoadedPackage package(FindPackage(options.package));
  std::vector<Deleted> deleted;
  {
    UnitFunctions reports(package.Path());
    std::unique_ptr<vcl::TComponent> form = LoadRunForm(options.form);
    const std::vector<vcl::TComponent*> named = Named(*form, options, reports.Kinds());
    const std::vector<vcl::TComponent*> sources = SourcesOf(*form);
    // Each named control goes to the source it is linked to; one linked to
    // none has nothing stored, and resetting it does nothing.
    std::map<vcl::TComponent*, std::vector<vcl::TComponent*>> by_source;
    const std::unordered_set<const vcl::TComponent*> wanted(named.begin(), named.end());
    if (!named.empty())
      for (vcl::TComponent* source : sources)
        for (const Regctrls::TValueReport& r : reports.Inspect(*source))
          if (wanted.contains(r.control)) by_source[source].push_back(r.control);
    // Every source is checked (a dry run) before the first deletion, so that
    // an error leaves the hive as it was.
    for (bool dry : {true, false}) {
      if (!dry && options.dry_run) break;
      deleted.clear();
      for (vcl::TComponent* source : sources) {
        if (!options.names.empty() && !by_source.contains(source)) continue;
        const auto* only = options.names.empty() ? nullptr : &by_source[source];
        for (const Regctrls::TValueReport& r : reports.Reset(*source, only, dry))
          deleted.push_back({r.control->GetName(), r.store_key, r.section, r.item,
                             r.stored->AsString(), TypeName(r.stored->type), JsonValue(*r.stored)});
      }
    }
  }  // the form goes before the package that holds its classes
  package.Unload();

  if (options.json) {
    std::cout << '[';
    const char* separator = "\n";
    for (const Deleted& d : deleted) {
      std::cout << separator << "  {\"name\": " << JsonString(d.name)
                << ", \"store\": " << JsonString(d.store)
                << ", \"section\": " << JsonString(d.section)
                << ", \"item\": " << JsonString(d.item) << ", \"type\": \"" << d.type
                << "\", \"value\": " << d.json << '}';
      separator = ",\n";
    }
    std::cout << (deleted.empty() ? "]\n" : "\n]\n");
    return;
  }
  if (deleted.empty()) return;
  Table table({"NAME", "STORE", "SECTION", "ITEM", options.dry_run ? "WOULD DELETE" : "DELETED"});
  for (const Deleted& d : deleted) table.AddRow({d.name, d.store, d.section, d.item, d.value});
  table.Print(std::cout);
}

}  // namespace

void AddResetCommand(CLI::App& app, CommandAction& selected) {
  auto options = std::make_shared<ResetOptions>();
  CLI::App* reset = app.add_subcommand(
      "reset",
      "Delete the stored items of a form's bound controls (all, or the named ones), so that the "
      "next read gives their defaults");
  reset->add_option("FORM", options->form, "The form file")->required();
  reset->add_option("NAME", options->names, "Bound controls to reset (default: all)");
  reset->add_flag("--dry-run", options->dry_run, "List what would be deleted; delete nothing");
  reset->add_flag("--json", options->json, "Print a JSON array instead of a table");
  reset
      ->add_option("--package", options->package,
                   "The package zanReg.so to load; overrides $INICONTROLS_PACKAGE")
      ->type_name("PATH");
  reset->footer(
      "Examples:\n  inicontrols reset examples/settings.form --dry-run\n"
      "  inicontrols reset examples/settings.form UserName Phone");
  reset->callback([options, &selected] { selected = [options] { Reset(*options); }; });
}

}  // namespace inicontrols
