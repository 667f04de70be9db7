// inicontrols palette PACKAGE...
//
// What a designer offers after loading the packages: each palette page and
// its classes in registration order.
#include <vcl/designer.h>
#include <vcl/typinfo.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "command.h"
#include "json.h"
#include "terminal_text.h"
#include "whole_file.h"

namespace inicontrols {

namespace {

const char* const kPaletteFooter = R"(Examples:
  inicontrols palette build/package/zanReg.so
  inicontrols palette build/package/zanReg.so --json

Prints each page, then its classes indented by two spaces:
  INI Controls
    TIniSource
    TIniEdit
    ...)";

// The packages are unloaded here, last loaded first, rather than by the
// designer's destructor, which has nobody to tell of a finalization that
// raises: that is a failure of the command, and then nothing is printed.
void ShowPalette(const std::vector<std::string>& packages, bool json) {
  std::string text;
  {
    vcl::TDesigner designer;  // unloads what is left when a step raises
    std::vector<vcl::HMODULE> loaded;
    for (const std::string& package : packages) {
      RequireRegularFile(package, "package");
      loaded.push_back(designer.LoadPackage(package));
    }
    if (json) {
      text = "[";
      const char* separator = "\n";
      for (const vcl::TPalettePage& page : designer.Palette()) {
        text +=
            separator + std::string("  {\"page\": ") + JsonString(page.Name) + ", \"classes\": [";
        for (std::size_t i = 0; i < page.Classes.size(); ++i)
          text += (i > 0 ? ", " : "") + JsonString(page.Classes[i]->Name());
        text += "]}";
        separator = ",\n";
      }
      text += designer.Palette().empty() ? "]\n" : "\n]\n";
    } else {
      for (const vcl::TPalettePage& page : designer.Palette()) {
        text += ForStdout(page.Name) + '\n';
        for (vcl::TComponentClass cls : page.Classes) text += "  " + ForStdout(cls->Name()) + '\n';
      }
    }
    while (!loaded.empty()) {
      const vcl::HMODULE module = loaded.back();
      loaded.pop_back();
      designer.UnloadPackage(module);
    }
  }
  std::cout << text;
}

}  // namespace

void AddPaletteCommand(CLI::App& app, CommandAction& selected) {
  auto packages = std::make_shared<std::vector<std::string>>();
  auto json = std::make_shared<bool>(false);
  CLI::App* palette =
      app.add_subcommand("palette",
                         "Load packages as the designer does, run their registration and list the "
                         "palette pages with their classes");
  palette->add_option("PACKAGE", *packages, "Package files, loaded in this order")->required();
  palette->add_flag("--json", *json, "Print a JSON array of pages with their classes instead");
  palette->footer(kPaletteFooter);
  palette->callback([packages, json, &selected] {
    selected = [packages, json] { ShowPalette(*packages, *json); };
  });
}

}  // namespace inicontrols
