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
#include "whole_file.h"

namespace inicontrols {

namespace {

const char* const kPaletteFooter = R"(Examples:
  inicontrols palette build/package/zanReg.so

Prints each page, then its classes indented by two spaces:
  INI Controls
    TIniSource
    TIniEdit
    ...)";

void ShowPalette(const std::vector<std::string>& packages) {
  std::string text;
  {
    vcl::TDesigner designer;  // unloads the packages when it goes
    for (const std::string& package : packages) {
      RequireRegularFile(package, "package");
      designer.LoadPackage(package);
    }
    for (const vcl::TPalettePage& page : designer.Palette()) {
      text += page.Name + '\n';
      for (vcl::TComponentClass cls : page.Classes) text += "  " + cls->Name() + '\n';
    }
  }
  std::cout << text;
}

}  // namespace

void AddPaletteCommand(CLI::App& app, CommandAction& selected) {
  auto packages = std::make_shared<std::vector<std::string>>();
  CLI::App* palette =
      app.add_subcommand("palette",
                         "Load packages as the designer does, run their registration and list the "
                         "palette pages with their classes");
  palette->add_option("PACKAGE", *packages, "Package files, loaded in this order")->required();
  palette->footer(kPaletteFooter);
  palette->callback([packages, &selected] { selected = [packages] { ShowPalette(*packages); }; });
}

}  // namespace inicontrols
