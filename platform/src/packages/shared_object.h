// A shared object loaded with dlopen, closed when the object goes.
#pragma once

#include <string>

#include "vcl/module.h"

namespace vcl::packages {

class SharedObject {
 public:
  SharedObject() = default;
  // Loads `path` with RTLD_NOW | RTLD_LOCAL (plus `extra` flags). Empty when
  // it cannot be loaded; Error() then says why.
  static SharedObject Open(const std::string& path, int extra = 0);
  ~SharedObject() { Close(); }
  SharedObject(SharedObject&& other) noexcept;
  SharedObject& operator=(SharedObject&& other) noexcept;
  SharedObject(const SharedObject&) = delete;
  SharedObject& operator=(const SharedObject&) = delete;

  explicit operator bool() const { return library_ != nullptr; }
  void* Library() const { return library_; }
  const std::string& Error() const { return error_; }

  // The address of the exported symbol `name`, or nullptr.
  void* Symbol(const char* name) const;
  // An address inside the object (its dynamic section): a module handle that
  // GetModuleFileName and Contains understand.
  HMODULE Address() const;
  // Whether `address` lies in this object.
  bool Contains(HMODULE address) const;

  // Closes the object now (as the destructor does).
  void Close() noexcept;
  // Gives up the dlopen handle, which the caller now closes.
  void* Release() noexcept;

 private:
  void* library_ = nullptr;
  std::string error_;
};

}  // namespace vcl::packages
