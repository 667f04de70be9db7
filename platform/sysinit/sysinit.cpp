// SysInit: enters the module into the runtime's list of loaded modules at its
// load and takes it out at its unload (see vcl/sysinit.h).
#include "vcl/sysinit.h"

#include "vcl/module.h"

namespace SysInit {

// A link-time constant: set before any initializer of the module runs.
vcl::HMODULE HInstance = VCL_THIS_MODULE;

namespace {

// The module's entry and its language resource module, for the module's
// lifetime. Built before the module's other static objects (init_priority),
// so their initializers already find the module listed; its destructor is
// registered when it is built, so it runs after theirs at unload and before
// the runtime's list itself is destroyed at exit.
class ModuleRecord {
 public:
  ModuleRecord() : resources_(vcl::TResourceModule::ForModule(HInstance)) {
    entry_.Instance = HInstance;
    entry_.ResInstance = resources_ ? resources_.Handle() : HInstance;
    entry_.Classes = ModuleClasses != nullptr ? &ModuleClasses : nullptr;
    vcl::RegisterModule(&entry_);
  }
  ~ModuleRecord() { vcl::UnregisterModule(&entry_); }
  ModuleRecord(const ModuleRecord&) = delete;
  ModuleRecord& operator=(const ModuleRecord&) = delete;

 private:
  vcl::TResourceModule resources_;
  vcl::TLibModule entry_;
};

ModuleRecord record __attribute__((init_priority(101)));

}  // namespace

}  // namespace SysInit
