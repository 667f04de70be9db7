/*
 * Runs commands that live in shared modules loaded on demand, so the tool itself starts without
 * them. AddGuiCommands registers a subcommand for each entry of kGuiCommands and leaves the words
 * after its name unparsed. Once chosen, the stored action calls RunGuiModule, which searches the
 * candidate paths, loads the first file found and hands those words to its entry function. The
 * module's exit status travels back through the caller's `status`, while failures to find or load
 * it are thrown as ToolError.
 */
#include "gui_command.h"

#include <dlfcn.h>

#include <vcl/module.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <vcl/message.h>
#include "gui_module.h"
#include "tool_error.h"

namespace inicontrols {

namespace {

// A loaded module. RTLD_NODELETE keeps it (and the Qt it brought) mapped
// after the handle is closed: Qt leaves exit handlers and threads behind
// that must find their code still there.
struct ModuleCloser {
  // unique_ptr skips its deleter for a null pointer, so a failed dlopen never leads to a dlclose.
  void operator()(void* handle) const { dlclose(handle); }
};
using ModuleHandle = std::unique_ptr<void, ModuleCloser>;

std::string FindModule(const std::string& command) {
  std::string looked;
  for (const std::string& candidate : GuiModuleCandidates(command)) {
    // With the error_code overload, a path that cannot be examined counts as absent and the search
    // goes on instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    looked += (looked.empty() ? "" : ", ") + vcl::QuoteForMessage(candidate);
  }
  throw ToolError("Cannot run " + vcl::QuoteForMessage(command) +
                  ": its module is not installed (looked at " + looked +
                  "); build the tool with Qt 6 Widgets to have it");
}

}  // namespace

int RunGuiModule(const std::string& command, const std::vector<std::string>& args) {
  const std::string path = FindModule(command);
  // RTLD_NOW makes unresolved symbols fail here, where dlerror can explain them, and not in the
  // middle of a run.
  ModuleHandle module(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
  if (!module) {
    const char* why = dlerror();
    throw ToolError("Cannot run " + vcl::QuoteForMessage(command) + ": its module " +
                    vcl::QuoteForMessage(path) +
                    " does not load: " + (why != nullptr ? why : "unknown error") +
                    "; install Qt 6 Widgets (scripts/setup)");
  }
  auto entry = reinterpret_cast<InicontrolsGuiMain>(dlsym(module.get(), "inicontrols_gui_main"));
  if (entry == nullptr)
    throw ToolError("Cannot run " + vcl::QuoteForMessage(command) + ": its module " +
                    vcl::QuoteForMessage(path) +
                    " has no function inicontrols_gui_main; rebuild it with "
                    "inicontrols_gui_module");
  std::vector<std::string> owned{"inicontrols"};
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Pointers are taken only after `owned` is complete, since growing it could move the strings.
  // For args {"--help"} the module gets argc 2 and "inicontrols", "--help", nullptr; the final
  // null is not counted.
  for (std::string& arg : owned) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return entry(command.c_str(), static_cast<int>(owned.size()), argv.data());
}

std::vector<std::string> GuiModuleCandidates(const std::string& command) {
  const std::string file = "inicontrols-" + command + ".so";
  // The executable's own file, not argv[0]: the tool may be run through
  // PATH or a symbolic link.
  std::filesystem::path bin = std::filesystem::path(vcl::GetModuleFileName(nullptr)).parent_path();
  std::filesystem::path prefix = bin.parent_path();
  std::vector<std::string> candidates = {
      (bin / file).string(),
      (prefix / INICONTROLS_INSTALL_LIBDIR / "inicontrols" / file).string(),
      (prefix / "lib" / "inicontrols" / file).string(),
  };
  if (std::string arch = INICONTROLS_MULTIARCH; !arch.empty())
    candidates.push_back((prefix / "lib" / arch / "inicontrols" / file).string());
  // Keeps the first of equal paths, so the search order stands and the error message names each
  // once. With an install libdir of "lib", for example, the second and third candidates are the
  // same.
  std::vector<std::string> unique;
  for (std::string& candidate : candidates)
    if (std::find(unique.begin(), unique.end(), candidate) == unique.end())
      unique.push_back(std::move(candidate));
  return unique;
}

void AddGuiCommands(CLI::App& app, CommandAction& selected, int& status) {
  for (const GuiCommand& command : kGuiCommands) {
    CLI::App* sub = app.add_subcommand(command.name, command.description);
    // Everything after the name, --help included, is the module's to parse.
    sub->prefix_command();
    sub->set_help_flag();
    sub->callback([sub, name = std::string(command.name), &selected, &status] {
      // The words are copied out in the callback, because remaining() is filled only by parsing.
      // `status` is written when the action runs, so it must outlive that run.
      selected = [name, args = sub->remaining(), &status] { status = RunGuiModule(name, args); };
    });
  }
}

}  // namespace inicontrols
