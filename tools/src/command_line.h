// Parsing and running one command line, the same way for the tool itself
// and for each GUI module (see gui_module.h).
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "command.h"

namespace inicontrols {

constexpr int kFailure = 1;
constexpr int kUsageError = 2;
constexpr int kNotFound = 3;  // a ToolNotFound

// Adds --hive to `app` and every subcommand it has now that opens a hive,
// parses argv, and runs the work that the chosen command stored in
// `selected` (nothing when none was stored, e.g. after --help). Returns the
// exit status: 0, kFailure after printing "inicontrols: <message>" on
// standard error, kUsageError after one such line for a usage error (or
// the list of commands of a command that needs one and got none), or
// kNotFound after the message of a ToolNotFound.
int RunCommandLine(CLI::App& app, CommandAction& selected, int argc, char** argv);

// The option that RunCommandLine adds to every command, and whether a word of
// a command line is it, so that the next word is its value and no command
// word: what scans the command words before CLI11 parses must skip it.
constexpr const char* kHiveOption = "--hive";
inline bool IsHiveOption(const std::string& word) { return word == kHiveOption; }

// Prints "inicontrols: <message>" as one line on standard error and returns
// kFailure.
int ReportFailure(const std::string& message);

// Prints "inicontrols: warning: <message>" as one line on standard error:
// the work goes on, but something the user asked for does not happen.
void Warn(const std::string& message);

}  // namespace inicontrols
