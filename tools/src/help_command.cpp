// inicontrols help [COMMAND...]: the help of the tool or of one command, as
// COMMAND --help prints it.
#include <iostream>

#include <vcl/message.h>

#include "command.h"
#include "gui_command.h"
#include "suggest.h"
#include "tool_error.h"

namespace inicontrols {

namespace {

// Walks the words down the command tree from the root: "reg get" goes from the app to reg, then to
// get. With no words the loop does nothing and the tool's own help is printed. `path` grows along
// the way and names the command in the usage text and in the error.
void Help(CLI::App& app, const std::vector<std::string>& words, int& status) {
  CLI::App* level = &app;
  std::string path = "inicontrols";
  for (const std::string& word : words) {
    CLI::App* sub = nullptr;
    std::vector<std::string> names;
    // An empty filter yields every subcommand added to this level; without an argument CLI11 would
    // return only those that were parsed.
    for (CLI::App* candidate : level->get_subcommands({})) {
      // Skipped before its name is collected, so help is neither found nor suggested, and "help
      // help" ends in the error below.
      if (candidate->get_name() == "help") continue;
      names.push_back(candidate->get_name());
      if (candidate->check_name(word)) sub = candidate;
    }
    if (sub == nullptr) {
      const std::string suggestion = DidYouMean(word, names);
      throw ToolUsageError(
          "Cannot show the help of " + vcl::QuoteForMessage(path + " " + word) +
          ": there is no such command" +
          (suggestion.empty() ? "; run " + path + " --help for the list" : suggestion));
    }
    // The module prints its own help, so the walk ends here and later words are not looked at.
    if (sub->get_prefix_command()) {  // a GUI command: its module knows its options
      status = RunGuiModule(sub->get_name(), {"--help"});
      return;
    }
    level = sub;
    path += " " + sub->get_name();
  }
  // Not level->help(): that descends into the subcommand parsed, help.
  std::cout << level->get_formatter()->make_help(level, path, CLI::AppFormatMode::Normal);
}

}  // namespace

void AddHelpCommand(CLI::App& app, CommandAction& selected, int& status) {
  // The parser fills this list after the function has returned; the copies held by the lambdas
  // keep it alive until the action runs.
  auto words = std::make_shared<std::vector<std::string>>();
  CLI::App* help = app.add_subcommand("help", "Show the help of the tool or of one command");
  help->add_option("COMMAND", *words, "A command, e.g. run, or reg get");
  help->footer("Examples:\n  inicontrols help run\n  inicontrols help reg get");
  help->callback([words, &app, &selected, &status] {
    selected = [words, &app, &status] { Help(app, *words, status); };
  });
}

void AddVersionCommand(CLI::App& app, CommandAction& selected) {
  CLI::App* version = app.add_subcommand("version", "Print the version of the tool");
  version->footer("Examples:\n  inicontrols version\n  inicontrols --version");
  version->callback([&selected] { selected = [] { std::cout << kVersionLine << '\n'; }; });
}

}  // namespace inicontrols
