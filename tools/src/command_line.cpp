#include "command_line.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <vcl/ascii.h>
#include <vcl/message.h>

#include "suggest.h"
#include "tool_error.h"

namespace inicontrols {

namespace {

// The commands that never open a hive: they take no --hive, so that their
// help does not offer it. (A GUI command, passed on whole to its module,
// takes its own.)
bool OpensNoHive(const CLI::App& command) {
  // A GUI module's own command line is named "inicontrols designer".
  const std::string& full = command.get_name();
  const std::string word = full.substr(full.rfind(' ') + 1);
  for (const char* name :
       {"lint", "design", "form", "palette", "package", "help", "version", "designer"})
    if (word == name) return true;
  return command.get_prefix_command();
}

// Adds --hive to `app` and to all its subcommands that open a hive, all
// into `hive`; `given` is set when any of them is on the command line, so
// that an empty value is told from none.
void AddHiveOption(CLI::App& app, std::string& hive, bool& given) {
  if (OpensNoHive(app)) return;
  app.add_option(kHiveOption, hive, "The hive file to use; overrides $INICONTROLS_HIVE")
      ->type_name("PATH")
      ->each([&given](const std::string&) { given = true; });
  for (CLI::App* sub : app.get_subcommands({})) AddHiveOption(*sub, hive, given);
}

// The command path of `app` ("inicontrols reg get"): the root's name (the
// tool's, or a GUI module's "inicontrols designer") and the commands below.
std::string CommandPath(const CLI::App& app) {
  std::string path;
  const CLI::App* level = &app;
  for (; level->get_parent() != nullptr; level = level->get_parent())
    path = " " + level->get_name() + path;
  return level->get_name() + path;
}

// The deepest command the parse chose (the tool itself when none).
const CLI::App* ChosenCommand(const CLI::App& app) {
  const CLI::App* level = &app;
  for (;;) {
    const std::vector<CLI::App*> chosen = level->get_subcommands();
    if (chosen.empty()) return level;
    level = chosen.front();
  }
}

// The long option names of `command` and of the levels above it (--hive is
// taken at every level), as written: --name. A one-letter option is one
// slip from every other, so none is suggested.
std::vector<std::string> OptionNames(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::App* level = &command; level != nullptr; level = level->get_parent())
    for (const CLI::Option* option : level->get_options({}))
      for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  return names;
}

// CLI11's own message for a usage error, in the tool's form: "Cannot run
// "inicontrols run": ...", with the nearest option for an unknown one.
std::string UsageMessage(const CLI::App& app, const CLI::ParseError& e) {
  const CLI::App& command = *ChosenCommand(app);
  const std::string path = CommandPath(command);
  std::string why = e.what();
  // "The following ..." reads on after the colon in lower case; "FORM is
  // required" keeps its name.
  if (why.size() > 1 && vcl::AsciiLower(why[1]) == why[1])
    why[0] = static_cast<char>(vcl::AsciiLower(why[0]));
  std::string hint = "; run " + path + " --help for its usage";
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
    const std::vector<std::string> extras = command.remaining(false);
    if (!extras.empty() && extras.front().rfind("-", 0) == 0) {
      const std::string word = extras.front().substr(0, extras.front().find('='));
      why = "there is no option " + vcl::QuoteForMessage(word);
      if (word.rfind("--", 0) == 0)
        if (std::string near = DidYouMean(word, OptionNames(command)); !near.empty()) hint = near;
    } else if (!extras.empty()) {
      why = "it takes no more arguments, and " + vcl::QuoteForMessage(extras.front()) +
            " is one too many";
    }
  }
  return "Cannot run " + vcl::QuoteForMessage(path) + ": " + why + hint;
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
  // --hive before or after the subcommand: every level of a command that
  // opens a hive has it, so that its help shows it too. A command passed on
  // whole to a GUI module (a prefix command) takes its own.
  std::string hive;
  bool hive_given = false;
  AddHiveOption(app, hive, hive_given);
  if (std::string unknown = UnknownCommand(app, argc, argv); !unknown.empty()) {
    ReportFailure(unknown);
    return kUsageError;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
      return app.exit(e);  // prints the help or the version
    // A command that needs a subcommand and got none (a bare `inicontrols`,
    // `inicontrols reg`): its list of commands, as git prints, and exit 2.
    const CLI::App* command = ChosenCommand(app);
    if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr &&
        command->get_require_subcommand_min() > 0 && command->get_subcommands().empty()) {
      std::cout << command->get_formatter()->make_help(command, CommandPath(*command),
                                                       CLI::AppFormatMode::Normal);
      return kUsageError;
    }
    ReportFailure(UsageMessage(app, e));
    return kUsageError;
  } catch (const std::exception& e) {
    return ReportFailure(e.what());
  }

  try {
    // The empty name is refused, as the variable set empty is: taking it
    // for "no --hive" would write to another hive than the one asked for.
    if (hive_given && hive.empty()) {
      ReportFailure(
          "Cannot use the hive \"\": --hive names no file; give a file name, or leave --hive out "
          "to use $INICONTROLS_HIVE or the default hive");
      return kUsageError;
    }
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
