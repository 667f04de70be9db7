#include "command_line.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <vcl/message.h>

#include "suggest.h"
#include "tool_error.h"

namespace inicontrols {

namespace {

// Adds --hive to `app` and to all its subcommands, all into `hive`.
void AddHiveOption(CLI::App& app, std::string& hive) {
  app.add_option(kHiveOption, hive, "The hive file to use; overrides $INICONTROLS_HIVE")
      ->type_name("PATH");
  for (CLI::App* sub : app.get_subcommands({}))
    if (!sub->get_prefix_command()) AddHiveOption(*sub, hive);
}

// The subcommand names of `app`, for suggestions.
std::vector<std::string> SubcommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* sub : app.get_subcommands({})) names.push_back(sub->get_name());
  return names;
}

// CLI11 says only "A subcommand is required" or "The following argument was
// not expected" for a misspelt command. Before parsing, follow the command
// words down the tree of subcommands: the first word where a subcommand is
// due that names none is reported with the nearest name. Returns the
// message, or empty when every command word is known.
std::string UnknownCommand(const CLI::App& app, int argc, char** argv) {
  const CLI::App* level = &app;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--") return {};
    if (word.rfind("-", 0) == 0) {
      if (IsHiveOption(word)) ++i;  // its value follows
      continue;
    }
    if (level->get_subcommands({}).empty() || level->get_prefix_command()) return {};
    const CLI::App* sub = nullptr;
    for (const CLI::App* candidate : level->get_subcommands({}))
      if (candidate->check_name(word)) sub = candidate;
    if (sub == nullptr) {
      const std::string where =
          level == &app ? std::string("inicontrols") : "inicontrols " + level->get_name();
      const std::string suggestion = DidYouMean(word, SubcommandNames(*level));
      return "Cannot run " + vcl::QuoteForMessage(where + " " + word) +
             ": there is no such command" +
             (suggestion.empty() ? "; run " + where + " --help for the list" : suggestion);
    }
    level = sub;
  }
  return {};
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
  if (std::string unknown = UnknownCommand(app, argc, argv); !unknown.empty()) {
    ReportFailure(unknown);
    return kUsageError;
  }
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
      return ReportFailure("Cannot use the hive " + vcl::QuoteForMessage(hive) +
                           ": the environment is full");
    if (selected) selected();
  } catch (const ToolNotFound& e) {
    ReportFailure(e.what());
    return kNotFound;
  } catch (const ToolUsageError& e) {
    ReportFailure(e.what());
    return kUsageError;
  } catch (const std::exception& e) {
    return ReportFailure(e.what());
  }
  return 0;
}

}  // namespace inicontrols
