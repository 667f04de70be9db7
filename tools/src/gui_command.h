// The commands that run in a GUI module (see gui_module.h).
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "command.h"

namespace inicontrols {

struct GuiCommand {
  const char* name;
  const char* description;  // one line for the tool's help and the module's
};

// Every GUI command, in the order the help lists them (after run). A new one
// adds its line here and builds its module with inicontrols_gui_module.
inline constexpr GuiCommand kGuiCommands[] = {
    {"show",
     "Open a form in a window: read its controls from the store, let the user edit them, and "
     "write them back when the window is closed"},
    {"designer",
     "Design a settings form in a window: place controls from the palette, set their "
     "properties, save the form file"},
};

// The description of a GUI command; empty when there is no such command.
inline std::string GuiCommandDescription(const std::string& name) {
  for (const GuiCommand& command : kGuiCommands)
    if (name == command.name) return command.description;
  return {};
}

// Adds every GUI command to `app`. Each takes the rest of the command line
// as it stands; choosing one stores in `selected` the work of loading its
// module and calling it, and that work puts the module's exit status in
// `status`.
void AddGuiCommands(CLI::App& app, CommandAction& selected, int& status);

// Loads the module of `command` and runs it on `args` (what follows the
// command's name); returns its exit status. Raises ToolError when the module
// is missing or does not load.
int RunGuiModule(const std::string& command, const std::vector<std::string>& args);

// The places where the module of `command` is looked for, in order: beside
// the tool's own executable (the build tree), then <prefix>/<libdir>/inicontrols,
// <prefix>/lib/inicontrols and <prefix>/lib/<multiarch>/inicontrols.
std::vector<std::string> GuiModuleCandidates(const std::string& command);

}  // namespace inicontrols
