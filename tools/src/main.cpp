// inicontrols: runs, designs and inspects forms of bound controls, inspects
// packages and edits the settings hive. See docs/tool.md.
//
// Exit status: 0 on success, 1 when the work failed (one line on standard
// error: "inicontrols: <what failed and why>"), 2 on a usage error. A GUI
// command returns its module's status.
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

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Runs, designs and inspects forms of controls bound to a settings store.",
               "inicontrols"};
  app.set_version_flag("--version", "inicontrols " INICONTROLS_VERSION);
  app.require_subcommand(1);
  app.footer(kFooter);
  inicontrols::CommandAction selected;
  int gui_status = 0;
  inicontrols::AddRunCommand(app, selected);
  inicontrols::AddGuiCommands(app, selected, gui_status);
  inicontrols::AddExplainCommand(app, selected);
  inicontrols::AddResetCommand(app, selected);
  inicontrols::AddLintCommand(app, selected);
  inicontrols::AddDesignCommand(app, selected);
  inicontrols::AddFormCommand(app, selected);
  inicontrols::AddPaletteCommand(app, selected);
  inicontrols::AddPackageCommand(app, selected);
  inicontrols::AddRegCommand(app, selected);
  inicontrols::AddRegWatchCommand(*app.get_subcommand("reg"), selected);
  inicontrols::AddHelpCommand(app, selected, gui_status);
  const int status = inicontrols::RunCommandLine(app, selected, argc, argv);
  return status != 0 ? status : gui_status;
}
