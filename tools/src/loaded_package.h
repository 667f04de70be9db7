// A package loaded for the length of a command.
#pragma once

#include <vcl/module.h>

#include <string>

namespace inicontrols {

// Loads a package with vcl::LoadPackage and unloads it when it goes. Every
// component made from the package's classes must be gone before then, so
// declare the package before the form that uses it.
class LoadedPackage {
 public:
  // Raises what vcl::LoadPackage raises (vcl::EPackageError naming the file).
  explicit LoadedPackage(std::string path);
  // Unloads if Unload() was not called; errors are dropped here, since a
  // destructor cannot report them.
  ~LoadedPackage();
  LoadedPackage(const LoadedPackage&) = delete;
  LoadedPackage& operator=(const LoadedPackage&) = delete;

  // Unloads now; raises what vcl::UnloadPackage raises.
  void Unload();

  const std::string& Path() const { return path_; }
  vcl::HMODULE Handle() const { return handle_; }

 private:
  std::string path_;
  vcl::HMODULE handle_ = nullptr;
};

}  // namespace inicontrols
