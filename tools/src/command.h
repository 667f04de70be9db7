// How subcommands plug into the tool's command line.
//
// Each subcommand adds itself to the CLI11 app with an Add...Command function.
// Parsing only records what was asked: when the subcommand is chosen, its
// parse callback stores the work to do in `selected`. main() runs that work
// once the whole command line, --hive included, has been taken in, so that
// no store is opened before the hive is settled.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>

namespace inicontrols {

// The work of the chosen subcommand. It reports failures by raising a
// vcl::Exception (exit status 1); usage errors are raised while parsing as
// CLI::ParseError (exit status 2).
using CommandAction = std::function<void()>;

void AddRunCommand(CLI::App& app, CommandAction& selected);
void AddDesignCommand(CLI::App& app, CommandAction& selected);
void AddFormCommand(CLI::App& app, CommandAction& selected);
void AddPaletteCommand(CLI::App& app, CommandAction& selected);
void AddPackageCommand(CLI::App& app, CommandAction& selected);
void AddRegCommand(CLI::App& app, CommandAction& selected);
// help [COMMAND...]: a GUI command's help comes from its module, whose exit
// status goes to `status`.
void AddHelpCommand(CLI::App& app, CommandAction& selected, int& status);
void AddExplainCommand(CLI::App& app, CommandAction& selected);
void AddResetCommand(CLI::App& app, CommandAction& selected);
void AddLintCommand(CLI::App& app, CommandAction& selected);
// version: prints kVersionLine, as --version and -V do.
void AddVersionCommand(CLI::App& app, CommandAction& selected);
inline constexpr const char* kVersionLine = "inicontrols " INICONTROLS_VERSION;
// reg watch, added to the reg command.
void AddRegWatchCommand(CLI::App& reg, CommandAction& selected);
// The commands that need a window (show) are GUI modules: see gui_module.h.

}  // namespace inicontrols
