// Language resource modules: "<module file>.<language>" beside a module.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string_view>
#include <utility>

#include "packages/shared_object.h"
#include "vcl/ascii.h"
#include "vcl/sysinit.h"

namespace vcl {

namespace {

// The user's language setting, as the C library picks the one for messages.
std::string_view LanguageSetting() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
  return {};
}

bool IsLanguageName(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsIdentChar(c) && c != '-') return false;  // never a path separator or a dot
  return true;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> ResourceModuleCandidates(const std::string& module_file) {
  std::string_view setting = LanguageSetting();
  setting = setting.substr(0, setting.find_first_of(".@"));  // "en_GB.UTF-8@euro"
  if (setting == "C" || setting == "POSIX" || !IsLanguageName(setting)) return {};
  std::vector<std::string> candidates{module_file + "." + std::string(setting)};
  if (std::size_t territory = setting.find('_');
      territory != std::string_view::npos && territory > 0)
    candidates.push_back(module_file + "." + std::string(setting.substr(0, territory)));
  return candidates;
}

TResourceModule::~TResourceModule() { Release(); }

TResourceModule::TResourceModule(TResourceModule&& other) noexcept
    : library_(std::exchange(other.library_, nullptr)),
      handle_(std::exchange(other.handle_, nullptr)) {}

TResourceModule& TResourceModule::operator=(TResourceModule&& other) noexcept {
  if (this != &other) {
    Release();
    library_ = std::exchange(other.library_, nullptr);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

void TResourceModule::Release() noexcept {
  if (library_ != nullptr) dlclose(std::exchange(library_, nullptr));
  handle_ = nullptr;
}

TResourceModule TResourceModule::ForModule(HMODULE module) {
  TResourceModule resources;
  std::string file;
  try {
    file = GetModuleFileName(module);
  } catch (const std::exception&) {
    return resources;  // an address in no module has no file to look beside
  }
  for (const std::string& candidate : ResourceModuleCandidates(file)) {
    if (!IsRegularFile(candidate)) continue;
    packages::SharedObject object = packages::SharedObject::Open(candidate);
    if (!object) continue;  // not loadable: the module keeps its own resources
    resources.handle_ = object.Address();
    resources.library_ = object.Release();
    break;
  }
  return resources;
}

}  // namespace vcl
