#include "source_methods.h"

#include <dlfcn.h>

#include <vcl/typinfo.h>

#include "tool_error.h"

namespace inicontrols {

namespace {

// The package's symbols of Regctrls::TIniSource::ReadValues() and
// Regctrls::TIniSource::WriteValues().
constexpr const char* kReadValues = "_ZN8Regctrls10TIniSource10ReadValuesEv";
constexpr const char* kWriteValues = "_ZN8Regctrls10TIniSource11WriteValuesEv";

template <class Fn>
Fn Lookup(void* library, const char* symbol, const std::string& packagePath, const char* method) {
  dlerror();
  void* address = dlsym(library, symbol);
  if (address == nullptr)
    throw ToolError("the package " + packagePath + " does not export TIniSource::" + method +
                    " (symbol " + symbol + ")");
  return reinterpret_cast<Fn>(address);
}

}  // namespace

SourceMethods::SourceMethods(const std::string& packagePath) {
  // RTLD_NOLOAD: only a new reference on the package already loaded; never
  // a second load.
  library_ = dlopen(packagePath.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (library_ == nullptr) {
    const char* why = dlerror();
    throw ToolError("cannot reach the loaded package " + packagePath + ": " +
                    (why != nullptr ? why : "it is not loaded"));
  }
  try {
    read_ = Lookup<Method>(library_, kReadValues, packagePath, "ReadValues");
    write_ = Lookup<Method>(library_, kWriteValues, packagePath, "WriteValues");
  } catch (...) {
    dlclose(library_);
    throw;
  }
}

SourceMethods::~SourceMethods() {
  if (library_ != nullptr) dlclose(library_);
}

bool SourceMethods::IsSource(const vcl::TComponent& component) {
  for (const vcl::TClassInfo* cls = &component.ClassType(); cls != nullptr; cls = cls->Parent())
    if (cls->Name() == "TIniSource") return true;
  return false;
}

void SourceMethods::ReadValues(vcl::TComponent& source) const { read_(&source); }

void SourceMethods::WriteValues(vcl::TComponent& source) const { write_(&source); }

}  // namespace inicontrols
