// inicontrols: runs, designs and inspects forms of bound controls, inspects
// packages and edits the settings hive. See docs/tool.md.
//
// Exit status: 0 on success, 1 when the work failed (one line on standard
// error: "inicontrols: <what failed and why>"), 2 on a usage error.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "command.h"

namespace {

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

const char* const kFooter = R"(Examples:
  inicontrols run examples/settings.form
  inicontrols run settings.form --set UserName.Text=Grace --json
  inicontrols design prefs.form --new TForm --add TIniSource Store --set Store.INIFile='Software\Me'
  inicontrols --hive /tmp/hive.sqlite reg export 'Software\inicontrols'

The hive is the file named by --hive, else $INICONTROLS_HIVE, else
$XDG_CONFIG_HOME/inicontrols/hive.sqlite (or ~/.config/inicontrols/hive.sqlite).)";

// Prints a failure as one line; a message that spans lines (it should not)
// is joined so that scripts can rely on a single line.
int ReportFailure(const std::string& message) {
  std::string line = message;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  std::cerr << "inicontrols: " << line << '\n';
  return kFailure;
}

// Adds --hive to `app` and to all its subcommands, all into `hive`.
void AddHiveOption(CLI::App& app, std::string& hive) {
  app.add_option("--hive", hive, "The hive file to use; overrides $INICONTROLS_HIVE")
      ->type_name("PATH");
  for (CLI::App* sub : app.get_subcommands({})) AddHiveOption(*sub, hive);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Runs, designs and inspects forms of controls bound to a settings store.",
               "inicontrols"};
  app.set_version_flag("--version", "inicontrols " INICONTROLS_VERSION);
  app.require_subcommand(1);
  app.footer(kFooter);
  std::string hive;
  inicontrols::CommandAction selected;
  inicontrols::AddRunCommand(app, selected);
#ifdef INICONTROLS_WITH_QT
  inicontrols::AddShowCommand(app, selected);
#endif
  inicontrols::AddDesignCommand(app, selected);
  inicontrols::AddFormCommand(app, selected);
  inicontrols::AddPaletteCommand(app, selected);
  inicontrols::AddPackageCommand(app, selected);
  inicontrols::AddRegCommand(app, selected);
  // --hive before or after the subcommand: every level has it, so that each
  // help text shows it too.
  AddHiveOption(app, hive);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int status = app.exit(e);  // prints help, the version, or CLI11's message
    return status == 0 ? 0 : kUsageError;
  } catch (const std::exception& e) {
    return ReportFailure(e.what());
  }

  try {
    // Every store and hive handle reads the variable when it opens, so
    // setting it before any work begins is all --hive needs.
    if (!hive.empty() && setenv("INICONTROLS_HIVE", hive.c_str(), 1) != 0)
      return ReportFailure("cannot use the hive " + hive + ": the environment is full");
    if (selected) selected();
  } catch (const std::exception& e) {
    return ReportFailure(e.what());
  }
  return 0;
}
