// The console blocks of README.md and docs/tool.md stay true: every "$ ..."
// command of a file's console blocks is run, in order and in one folder
// with its own hive (so that each block sees what the blocks before it
// did), and what it prints must be what the file shows below it. A line
// "..." stands for any number of lines left out. A command shown being
// interrupted (^C), one that runs until interrupted (reg watch) and one
// that opens a window are not run. A comment
//   <!-- console-setup
//   shell commands
//   -->
// runs its commands at its place, unshown and unchecked: the state that
// the text around a block describes (a value stored, a form written).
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
  int line;                           // in the file, of its "$ " or its comment
  std::string command;                // continuation lines joined
  std::vector<std::string> expected;  // the lines shown below it
  bool setup = false;                 // a console-setup comment's commands
};

std::vector<ShownCommand> ConsoleCommands(const std::string& text) {
  std::vector<ShownCommand> commands;
  std::istringstream lines(text);
  std::string line;
  bool in_block = false;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!in_block && line == "<!-- console-setup") {
      ShownCommand setup{number, {}, {}, true};
      while (std::getline(lines, line) && line != "-->") {
        ++number;
        setup.command += line + "\n";
      }
      ++number;
      commands.push_back(std::move(setup));
      continue;
    }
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
    } else if (!commands.empty() && !commands.back().setup) {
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
  for (const char* endless : {"inicontrols show", "inicontrols designer", "inicontrols reg watch"})
    if (c.command.rfind(endless, 0) == 0) return true;
  return false;
}

class ConsoleBlocks : public ToolTest, public testing::WithParamInterface<const char*> {};

TEST_P(ConsoleBlocks, PrintWhatTheyShow) {
  const std::string file = GetParam();
  const std::vector<ShownCommand> commands =
      ConsoleCommands(testing_support::ReadFile(SourceDir() / file));
  ASSERT_GE(commands.size(), 8u) << "the console blocks of " << file << " were not found";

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
    SCOPED_TRACE(file + ":" + std::to_string(c.line) + ": $ " + c.command);
    if (c.setup) {
      const ToolResult r = shell.Run({"-c", c.command});
      ASSERT_EQ(r.status, 0) << "the setup failed:\n" << r.out << r.err;
      continue;
    }
    // Standard output, then standard error, as the README shows them.
    const ToolResult r = shell.Run({"-c", c.command});
    const std::vector<std::string> actual = Lines(r.out + r.err);
    if (!Matches(c.expected, 0, actual, 0)) {
      std::string shown, printed;
      for (const std::string& line : c.expected) shown += line + "\n";
      for (const std::string& line : actual) printed += line + "\n";
      ADD_FAILURE() << file << " shows:\n" << shown << "the command printed:\n" << printed;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Docs, ConsoleBlocks, testing::Values("README.md", "docs/tool.md"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.index == 0 ? "Readme" : "ToolDoc");
                         });

}  // namespace
}  // namespace tools_test
