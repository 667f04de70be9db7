// Runs the built inicontrols tool as a child process and captures what it
// prints.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tools_test {

struct ToolResult {
  int status = -1;  // the exit status; -1 when the tool did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// The built tool, the built package and the source tree, from the build.
std::string ToolPath();
std::string PackagePath();
std::filesystem::path SourceDir();

// Runs a program with an environment of its own: the test's environment
// without INICONTROLS_HIVE and INICONTROLS_PACKAGE, plus what Set() adds.
// Standard input is the text given to Run (empty by default).
class ToolRunner {
 public:
  explicit ToolRunner(std::string program = ToolPath());

  // Sets (or, with nullopt, removes) a variable for every later run.
  void Set(const std::string& name, std::optional<std::string> value);
  // The working folder of every later run (default: the test's own).
  void SetWorkingDirectory(std::string folder) { cwd_ = std::move(folder); }
  // Whether later runs write their standard output to a terminal (a
  // pseudo-terminal in raw mode, read once the tool has ended; fine for the
  // few kilobytes a test prints) instead of a file.
  void SetStdoutTerminal(bool terminal) { terminal_ = terminal; }

  ToolResult Run(const std::vector<std::string>& args, const std::string& input = "") const;

 private:
  std::string program_;
  std::map<std::string, std::optional<std::string>> overrides_;
  std::string cwd_;
  bool terminal_ = false;
};

}  // namespace tools_test
