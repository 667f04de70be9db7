// inicontrols explain FORM NAME [--json]
//
// One bound control's whole story: where its value lives (store key,
// section, item), what the store holds there and of which type, its
// Default, where the value a read gives comes from, and what the control
// shows after that read. Stores nothing.

#include <vcl/streaming.h>

#include <iostream>
#include <memory>

#include <vcl/message.h>
#include "bound_controls.h"
#include "command.h"
#include "json.h"
#include "loaded_package.h"
#include "package_finder.h"
#include "run_form.h"
#include "source_methods.h"
#include "table.h"
#include "tool_error.h"
#include "unit_functions.h"

namespace inicontrols {

namespace {

struct ExplainOptions {
  std::string form;
  std::string name;
  bool json = false;
  std::string package;
};

// The outcome of one lookup, filled while the form is alive and printed after it is gone. An empty
// `report` means that no source reported the control; `source` is then empty too, and the printers
// fall back on `view` alone.
struct Story {
  BoundControlView view;
  std::string source;  // the source's name, empty when the control has none
  std::optional<Regctrls::TValueReport> report;
};

// Stored text goes through QuoteForMessage and is followed by its type, so a value that is stored
// but empty still reads differently from "(nothing)".
std::string StoredText(const Regctrls::TValueReport& r) {
  if (!r.stored) return "(nothing)";
  return vcl::QuoteForMessage(r.stored->AsString()) + " (" + TypeName(r.stored->type) + ")";
}

void PrintStory(const Story& s) {
  Table table({"CONTROL", s.view.class_name + " " + s.view.name});
  // Without a report there is no store, default or origin to show, so section and item come from
  // the control's view. With one, the rows below take them from the report instead.
  if (!s.report) {
    table.AddRow({"section", s.view.section});
    table.AddRow({"item", s.view.item});
    table.AddRow({"source", "(none: the control is linked to no TIniSource, so it keeps nothing)"});
    table.AddRow({"shows", s.view.Cell()});
    table.Print(std::cout);
    return;
  }
  const Regctrls::TValueReport& r = *s.report;
  table.AddRow({"source", s.source});
  table.AddRow({"store", r.store_key});
  table.AddRow({"section", r.section});
  table.AddRow({"item", r.item});
  table.AddRow({"stored", StoredText(r)});
  table.AddRow({"default", r.default_value});
  table.AddRow({"origin", Regctrls::ValueOriginName(r.origin)});
  table.AddRow({"read gives", r.read_value});
  table.AddRow({"shows", s.view.Cell()});
  table.Print(std::cout);
}

// Each piece after the first writes its own leading comma, so a key can be left out without
// breaking the object. A control with no report has "source": null and lacks the keys "store",
// "stored", "default", "origin" and "read" altogether, while "value" closes the object in both
// cases.
void PrintStoryJson(const Story& s) {
  std::cout << "{\"name\": " << JsonString(s.view.name)
            << ", \"class\": " << JsonString(s.view.class_name)
            << ", \"source\": " << (s.report ? JsonString(s.source) : "null");
  if (s.report) {
    const Regctrls::TValueReport& r = *s.report;
    std::cout << ", \"store\": " << JsonString(r.store_key);
    std::cout << ", \"section\": " << JsonString(r.section) << ", \"item\": " << JsonString(r.item);
    if (r.stored)
      std::cout << ", \"stored\": {\"type\": \"" << TypeName(r.stored->type)
                << "\", \"value\": " << JsonValue(*r.stored) << "}";
    else
      std::cout << ", \"stored\": null";
    std::cout << ", \"default\": " << JsonString(r.default_value) << ", \"origin\": \""
              << Regctrls::ValueOriginName(r.origin)
              << "\", \"read\": " << JsonString(r.read_value);
  } else {
    std::cout << ", \"section\": " << JsonString(s.view.section)
              << ", \"item\": " << JsonString(s.view.item);
  }
  std::cout << ", \"value\": " << JsonString(s.view.Cell()) << "}\n";
}

// Gathers everything into `story` first and prints last, after the unload. `story` is declared
// outside the block for that reason, so whatever it keeps must not point into the form or the
// package.
void Explain(const ExplainOptions& options) {
  LoadedPackage package(FindPackage(options.package));
  Story story;
  {
    // Declared before the form and therefore destroyed after it; both are gone at the end of the
    // block, before Unload runs.
    UnitFunctions reports(package.Path());
    std::unique_ptr<vcl::TComponent> form = LoadRunForm(options.form);
    vcl::TComponent* control = form->FindComponent(options.name);
    // The null test has to stay first, because IsBoundControl is given a dereferenced pointer. A
    // component that exists but is no bound control ends in the same ToolNotFound as an unknown
    // name.
    if (control == nullptr || !reports.Kinds().IsBoundControl(*control))
      throw ToolNotFound(
          "Cannot explain " + vcl::QuoteForMessage(options.name) + " in " +
          vcl::QuoteForMessage(options.form) + ": the form has no bound control of that name" +
          [&] {
            std::string near = reports.Kinds().NearestBoundControl(*form, options.name);
            return near.empty() ? "; `inicontrols run " + options.form + " --no-write` lists them"
                                : near;
          }());
    // The control is not asked for its source: each source of the form is inspected, and the
    // report whose pointer equals `control` is kept. When none matches, `report` stays empty,
    // which is how PrintStory recognises an unlinked control.
    for (vcl::TComponent* source : SourcesOf(*form)) {
      for (Regctrls::TValueReport& r : reports.Inspect(*source))
        if (r.control == control) {
          story.source = source->GetName();
          story.report = std::move(r);
        }
    }
    // What the control shows after a read, as a program that uses the form
    // sees it; nothing is written.
    for (vcl::TComponent* source : SourcesOf(*form)) SourceMethods::ReadValues(*source);
    // Has to follow the reads above: taken earlier, the view would show what the form file gave
    // the control and not what the read gives it.
    story.view = reports.Kinds().ViewOf(*control);
  }  // the form goes before the package that holds its classes
  package.Unload();
  // Nothing has reached standard output up to here, so an exception from any earlier step leaves
  // no half-printed table or JSON object.
  if (options.json)
    PrintStoryJson(story);
  else
    PrintStory(story);
}

}  // namespace

void AddExplainCommand(CLI::App& app, CommandAction& selected) {
  // Shared, because the options must outlive this function: CLI11 writes into them while parsing,
  // and both the callback and the action it stores hold a copy of the pointer.
  auto options = std::make_shared<ExplainOptions>();
  CLI::App* explain = app.add_subcommand(
      "explain",
      "Tell one bound control's story: its store, section and item, what is stored there, its "
      "default, where its value comes from and what it shows");
  explain->add_option("FORM", options->form, "The form file")->required();
  explain->add_option("NAME", options->name, "The name of a bound control of the form")->required();
  explain->add_flag("--json", options->json, "Print a JSON object instead of a table");
  explain
      ->add_option("--package", options->package,
                   "The package zanReg.so to load; overrides $INICONTROLS_PACKAGE")
      ->type_name("PATH");
  explain->footer(
      "Examples:\n  inicontrols explain examples/settings.form UserName\n"
      "  inicontrols explain examples/settings.form Theme --json");
  // Runs during parsing and only stores the work; RunCommandLine runs it afterwards. `selected` is
  // held by reference, so it must live until parsing is over.
  explain->callback([options, &selected] { selected = [options] { Explain(*options); }; });
}

}  // namespace inicontrols
