// The README's console blocks stay true: every "$ inicontrols ..." command
// of README.md is run, in order and in one folder with its own hive (so
// that each block sees what the blocks before it did), and what it prints
// must be what the README shows below it. A line "..." stands for any
// number of lines left out. A command shown being interrupted (^C) or one
// that opens a window is not run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/fixture.h"

namespace tools_test {
namespace {

namespace fs = std::filesystem;

struct ShownCommand {
  int line;                           // in the README, of its "$ "
  std::string command;                // continuation lines joined
  std::vector<std::string> expected;  // the lines shown below it
};

std::vector<ShownCommand> ConsoleCommands(const std::string& text) {
  std::vector<ShownCommand> commands;
  std::istringstream lines(text);
  std::string line;
  bool in_block = false;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!in_block) {
      in_block = line == "```console";
      continue;
    }
    if (line.rfind("```", 0) == 0) {
      in_block = false;
    } else if (line.rfind("$ ", 0) == 0) {
      ShownCommand c{number, line.substr(2), {}};
      while (!c.command.empty() && c.command.back() == '\\' && std::getline(lines, line)) {
        ++number;
        c.command.pop_back();
        c.command += line;
      }
      commands.push_back(std::move(c));
    } else if (!commands.empty()) {
      commands.back().expected.push_back(line);
    }
  }
  return commands;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether `actual` is `expected` with each "..." standing for any lines.
bool Matches(const std::vector<std::string>& expected, std::size_t e,
             const std::vector<std::string>& actual, std::size_t a) {
  if (e == expected.size()) return a == actual.size();
  if (expected[e] == "...") {
    for (std::size_t skip = a; skip <= actual.size(); ++skip)
      if (Matches(expected, e + 1, actual, skip)) return true;
    return false;
  }
  return a < actual.size() && expected[e] == actual[a] && Matches(expected, e + 1, actual, a + 1);
}

bool Skipped(const ShownCommand& c) {
  for (const std::string& line : c.expected)
    if (line == "^C") return true;
  return c.command.rfind("inicontrols show", 0) == 0 ||
         c.command.rfind("inicontrols designer", 0) == 0;
}

TEST_F(ToolTest, TheReadmesConsoleBlocksPrintWhatTheyShow) {
  const std::vector<ShownCommand> commands =
      ConsoleCommands(testing_support::ReadFile(SourceDir() / "README.md"));
  ASSERT_GE(commands.size(), 8u) << "the README's console blocks were not found";

  // The folder the README's commands run in: the examples and the built
  // package where the README says they are, the tool on PATH.
  fs::create_directories(dir_.path() / "build" / "package");
  fs::create_directories(dir_.path() / "bin");
  fs::create_symlink(SourceDir() / "examples", dir_.path() / "examples");
  fs::create_symlink(PackagePath(), dir_.path() / "build" / "package" / "zanReg.so");
  fs::create_symlink(ToolPath(), dir_.path() / "bin" / "inicontrols");
  ToolRunner shell("/bin/sh");
  shell.Set("INICONTROLS_HIVE", hive());
  shell.Set("INICONTROLS_PACKAGE", PackagePath());
  const char* path = std::getenv("PATH");
  shell.Set("PATH",
            (dir_.path() / "bin").string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
  shell.SetWorkingDirectory(dir_.path().string());

  for (const ShownCommand& c : commands) {
    if (Skipped(c)) continue;
    SCOPED_TRACE("README.md:" + std::to_string(c.line) + ": $ " + c.command);
    // Standard output, then standard error, as the README shows them.
    const ToolResult r = shell.Run({"-c", c.command});
    const std::vector<std::string> actual = Lines(r.out + r.err);
    if (!Matches(c.expected, 0, actual, 0)) {
      std::string shown, printed;
      for (const std::string& line : c.expected) shown += line + "\n";
      for (const std::string& line : actual) printed += line + "\n";
      ADD_FAILURE() << "the README shows:\n" << shown << "the command printed:\n" << printed;
    }
  }
}

}  // namespace
}  // namespace tools_test
