#include "command_line.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "tool_error.h"

namespace inicontrols {

namespace {

// Adds --hive to `app` and to all its subcommands, all into `hive`.
void AddHiveOption(CLI::App& app, std::string& hive) {
  app.add_option("--hive", hive, "The hive file to use; overrides $INICONTROLS_HIVE")
      ->type_name("PATH");
  for (CLI::App* sub : app.get_subcommands({}))
    if (!sub->get_prefix_command()) AddHiveOption(*sub, hive);
}

}  // namespace

int ReportFailure(const std::string& message) {
  // A message that spans lines (it should not) is joined, so that scripts
  // can rely on a single line.
  std::string line = message;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  std::cerr << "inicontrols: " << line << '\n';
  return kFailure;
}

void Warn(const std::string& message) {
  std::string line = message;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  std::cerr << "inicontrols: warning: " << line << '\n';
}

int RunCommandLine(CLI::App& app, CommandAction& selected, int argc, char** argv) {
  // --hive before or after the subcommand: every level has it, so that each
  // help text shows it too. A command passed on whole to a GUI module (a
  // prefix command) takes its own.
  std::string hive;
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
      return ReportFailure("Cannot use the hive \"" + hive + "\": the environment is full");
    if (selected) selected();
  } catch (const ToolNotFound& e) {
    ReportFailure(e.what());
    return kNotFound;
  } catch (const std::exception& e) {
    return ReportFailure(e.what());
  }
  return 0;
}

}  // namespace inicontrols
