// Test packages and their files, for the package tests.
#pragma once

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include <vcl/exceptions.h>
#include <vcl/packages.h>

namespace packages_test {

// The test package or shared object `name` (alpha, beta, clash, notpkg, plain).
inline std::string Fixture(const std::string& name) {
  return std::string(PACKAGES_FIXTURES) + "/" + name + ".so";
}

// Whether the shared object at `path` is loaded in this process.
inline bool IsMapped(const std::string& path) {
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (library != nullptr) dlclose(library);
  return library != nullptr;
}

// Copies the fixture `name` into `dir` as `as` and returns the new path.
inline std::string CopyFixture(const std::string& name, const std::filesystem::path& dir,
                               const std::string& as) {
  std::filesystem::copy_file(Fixture(name), dir / as);
  return (dir / as).string();
}

// Unloads whatever a failed test left loaded, so that the next test starts clean.
inline void UnloadAll() {
  for (;;) {
    auto loaded = vcl::LoadedPackages();
    auto it = std::find_if(loaded.rbegin(), loaded.rend(),
                           [](const vcl::TLoadedPackage& p) { return p.LoadCount > 0; });
    if (it == loaded.rend()) return;
    try {
      vcl::UnloadPackage(it->Module);
    } catch (const vcl::EPackageError&) {
    }
  }
}

}  // namespace packages_test
