// SysInit: the start-up unit of every module that contains components.
//
// The static library vcl40_sysinit is linked into each such module (a package
// links it whole). When the module is loaded it:
//   - enters the runtime's list of loaded modules (vcl/module.h) with a
//     TLibModule holding the module's handle and class table;
//   - loads the module's language resource module, if one lies beside it,
//     as the entry's ResInstance.
// When the module is unloaded it leaves the list and releases the resource
// module. It creates no object of the module's units.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "vcl/export.h"
#include "vcl/module.h"

namespace vcl {
class TClassInfo;

// The files that may hold the language resource module of the module file
// `module_file`, best first: "<module_file>.<language>_<territory>", then
// "<module_file>.<language>", for the user's language taken from the first
// of LC_ALL, LC_MESSAGES and LANG that is set and not empty (its code set
// and modifier dropped). None for the "C" and "POSIX" locales or a value that
// is no plain language name.
VCL_API std::vector<std::string> ResourceModuleCandidates(const std::string& module_file);

// A language resource module, loaded for as long as the object lives.
class VCL_API TResourceModule {
 public:
  TResourceModule() = default;
  ~TResourceModule();
  TResourceModule(TResourceModule&& other) noexcept;
  TResourceModule& operator=(TResourceModule&& other) noexcept;
  TResourceModule(const TResourceModule&) = delete;
  TResourceModule& operator=(const TResourceModule&) = delete;

  // Loads the first candidate (see above) beside `module` that exists and
  // loads as a shared object; empty when there is none. Never raises: a
  // module without resources of the user's language uses its own.
  static TResourceModule ForModule(HMODULE module);

  // The resource module's handle (an address inside it), or nullptr.
  HMODULE Handle() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  void Release() noexcept;
  void* library_ = nullptr;  // from dlopen, closed by the destructor
  HMODULE handle_ = nullptr;
};

}  // namespace vcl

// Names each module has for itself. They are hidden: every module that links
// vcl40_sysinit has its own.
namespace SysInit {

// The module's own handle (VCL_THIS_MODULE), set before any of its code runs.
extern __attribute__((visibility("hidden"))) vcl::HMODULE HInstance;

// The module's class table, when it provides one: its component classes,
// built on first use. A module without this function has no class table.
__attribute__((visibility("hidden"), weak)) std::span<const vcl::TClassInfo* const> ModuleClasses();

}  // namespace SysInit
