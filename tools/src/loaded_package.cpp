/*
 * Holds a package's handle and gives it up at most once, through Unload or else through the
 * destructor.
 */
#include "loaded_package.h"

#include <vcl/packages.h>

namespace inicontrols {

LoadedPackage::LoadedPackage(std::string path)
    : path_(std::move(path)), handle_(vcl::LoadPackage(path_)) {}

LoadedPackage::~LoadedPackage() {
  try {
    Unload();
  } catch (...) {  // NOLINT(bugprone-empty-catch): nothing to report to
  }
}

void LoadedPackage::Unload() {
  if (handle_ == nullptr) return;
  vcl::HMODULE handle = handle_;
  // Cleared before the call, so that if UnloadPackage raises, the destructor does not unload the
  // same handle again.
  handle_ = nullptr;
  vcl::UnloadPackage(handle);
}

}  // namespace inicontrols
