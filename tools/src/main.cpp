// inicontrols: runs, designs and inspects forms of bound controls, inspects
// packages and edits the settings hive. See docs/tool.md.
//
// Exit status: 0 on success, 1 when the work failed (one line on standard
// error: "inicontrols: <what failed and why>"), 2 on a usage error (a bare
// `inicontrols` too, which lists the commands), 3 when something asked for
// is not there. A GUI command returns its module's status.
#include <CLI/CLI.hpp>

#include "command.h"
#include "command_line.h"
#include "gui_command.h"

namespace {

const char* const kFooter = R"(Examples:
  inicontrols run examples/settings.form
  inicontrols run settings.form --set UserName.Text=Grace --json
  inicontrols design prefs.form --new TForm --add TIniSource Store --set Store.INIFile='Software\Me'
  inicontrols --hive /tmp/hive.sqlite reg export 'Software\inicontrols'

The hive is the file named by --hive, else $INICONTROLS_HIVE, else
$XDG_CONFIG_HOME/inicontrols/hive.sqlite (or ~/.config/inicontrols/hive.sqlite).)";

// Adds one command word's command (for "reg", reg watch too).
using AddCommand = void (*)(CLI::App& app, inicontrols::CommandAction& selected, int& gui_status);

struct Command {
  const char* name;  // nullptr for the GUI commands, every name of kGuiCommands
  AddCommand add;
};

// A command that adds itself with no more than the action it selects.
template <void (*Add)(CLI::App&, inicontrols::CommandAction&)>
void Plain(CLI::App& app, inicontrols::CommandAction& selected, int&) {
  Add(app, selected);
}

void AddReg(CLI::App& app, inicontrols::CommandAction& selected, int&) {
  inicontrols::AddRegCommand(app, selected);
  inicontrols::AddRegWatchCommand(*app.get_subcommand("reg"), selected);
}

// The order the help lists them in. The GUI commands are added together.
const Command kCommands[] = {
    {"run", Plain<inicontrols::AddRunCommand>},
    {nullptr, inicontrols::AddGuiCommands},
    {"explain", Plain<inicontrols::AddExplainCommand>},
    {"reset", Plain<inicontrols::AddResetCommand>},
    {"lint", Plain<inicontrols::AddLintCommand>},
    {"design", Plain<inicontrols::AddDesignCommand>},
    {"form", Plain<inicontrols::AddFormCommand>},
    {"palette", Plain<inicontrols::AddPaletteCommand>},
    {"package", Plain<inicontrols::AddPackageCommand>},
    {"reg", AddReg},
    {"help", inicontrols::AddHelpCommand},
    {"version", Plain<inicontrols::AddVersionCommand>},
};

bool IsGuiCommand(const std::string& word) {
  for (const inicontrols::GuiCommand& command : inicontrols::kGuiCommands)
    if (word == command.name) return true;
  return false;
}

// The command a command line chooses, when it needs no other: the first
// word that is no option (nor the value of --hive) names it, and no help
// flag comes before it. nullptr otherwise (no command, an unknown one,
// `help`, or the tool's own help, which list every command).
const Command* OnlyCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--" || word == "-h" || word == "--help") return nullptr;
    if (word.rfind("-", 0) == 0) {
      if (inicontrols::IsHiveOption(word)) ++i;  // its value follows
      continue;
    }
    if (word == "help") return nullptr;
    for (const Command& command : kCommands)
      if (command.name == nullptr ? IsGuiCommand(word) : word == command.name) return &command;
    return nullptr;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Runs, designs and inspects forms of controls bound to a settings store.",
               "inicontrols"};
  app.set_version_flag("-V,--version", inicontrols::kVersionLine);
  app.require_subcommand(1);
  app.footer(kFooter);
  inicontrols::CommandAction selected;
  int gui_status = 0;
  // Setting up every command's options (and taking them down at the end)
  // costs about a twentieth of a short command such as `reg get`, so a
  // command line that names its command gets that one alone: no other could
  // parse it anyway.
  if (const Command* only = OnlyCommand(argc, argv); only != nullptr) {
    only->add(app, selected, gui_status);
  } else {
    for (const Command& command : kCommands) command.add(app, selected, gui_status);
  }
  const int status = inicontrols::RunCommandLine(app, selected, argc, argv);
  return status != 0 ? status : gui_status;
}
