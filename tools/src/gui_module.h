// Commands that need a window live in GUI modules, so that every other
// command starts without loading Qt.
//
// A GUI module is a shared object named inicontrols-<command>.so, built with
// inicontrols_gui_module(<command> SOURCES ...) in tools/CMakeLists.txt: it
// links the Qt backend and goes beside the tool in the build tree and into
// <libdir>/inicontrols when installed. It exports one C function,
//
//   int inicontrols_gui_main(const char* command, int argc, char** argv);
//
// which the tool calls after loading it with dlopen when <command> is chosen.
// argv[0] is "inicontrols"; argv[1..argc-1] are the arguments that followed
// the command's name, untouched (the module parses them itself, --help and
// --hive included, usually with RunCommandLine). It returns the tool's exit
// status and reports failures itself, as "inicontrols: <message>" on
// standard error. A global --hive given before the command has already been
// put in $INICONTROLS_HIVE.
//
// The tool lists each GUI command in its help without loading the module;
// the command's name and one-line description go in the table in
// gui_command.cpp.
#pragma once

#define INICONTROLS_GUI_MAIN extern "C" [[gnu::visibility("default")]] int inicontrols_gui_main

// The entry point's type, for the tool that looks it up.
using InicontrolsGuiMain = int (*)(const char* command, int argc, char** argv);
