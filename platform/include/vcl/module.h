// Modules: the main program and the shared objects loaded into it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "vcl/export.h"

namespace vcl {

class TClassInfo;

// Names a loaded module: any address inside it. VCL_THIS_MODULE gives the
// handle of the module whose code uses it.
using HMODULE = const void*;

// The class table of a module: its component classes, built on first use.
using TClassTable = std::span<const TClassInfo* const> (*)();

// An entry of the runtime's list of loaded modules.
struct TLibModule {
  HMODULE Instance = nullptr;     // the module's own handle
  HMODULE ResInstance = nullptr;  // its language resource module, or Instance
  TClassTable Classes = nullptr;  // its component classes, or nullptr
};

// Enters a module into the runtime's list (at its load) and takes it out again
// (at its unload). The entry must stay valid while it is listed.
VCL_API void RegisterModule(TLibModule* module);
VCL_API void UnregisterModule(TLibModule* module);
// The listed modules, first registered first.
VCL_API std::vector<const TLibModule*> LoadedModules();

// Full path of the module's file. For nullptr or an address in the main
// program, the program's file. Raises vcl::Exception when the address is in
// no loaded module.
VCL_API std::string GetModuleFileName(HMODULE module);

}  // namespace vcl

namespace vcl::detail {
// One per module: hidden visibility keeps every shared object's copy its own,
// so its address lies inside the module that uses it.
[[gnu::visibility("hidden")]] inline const char module_anchor = 0;
}  // namespace vcl::detail

// The handle of the module whose code uses it.
#define VCL_THIS_MODULE (static_cast<::vcl::HMODULE>(&::vcl::detail::module_anchor))
