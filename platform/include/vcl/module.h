// Modules: the main program and the shared objects loaded into it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "vcl/export.h"

namespace vcl {

class TClassInfo;

// Names a loaded module: any address inside it. A module's own handle is the
// address of its __dso_handle, which VCL_THIS_MODULE gives.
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

extern "C" void* __dso_handle;
// The handle of the module whose code uses it.
#define VCL_THIS_MODULE (static_cast<::vcl::HMODULE>(&__dso_handle))
