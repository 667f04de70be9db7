/*
 * Wraps one dlopen handle, which has a single owner at a time: moves and Release leave null
 * behind, and Close acts only on a handle still held.
 */
#include "packages/shared_object.h"

#include <dlfcn.h>
#include <link.h>

#include <utility>

namespace vcl::packages {

SharedObject SharedObject::Open(const std::string& path, int extra) {
  SharedObject object;
  // Clears an older error, so the text read below belongs to this dlopen.
  dlerror();
  object.library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | extra);
  if (object.library_ == nullptr) {
    const char* why = dlerror();
    // With RTLD_NOLOAD, dlopen can return null without setting an error text.
    object.error_ = why != nullptr ? why : "it is not loaded";
  }
  return object;
}

SharedObject::SharedObject(SharedObject&& other) noexcept
    : library_(std::exchange(other.library_, nullptr)), error_(std::move(other.error_)) {}

SharedObject& SharedObject::operator=(SharedObject&& other) noexcept {
  if (this != &other) {
    // The handle held so far must be closed before it is overwritten, or it would leak.
    Close();
    library_ = std::exchange(other.library_, nullptr);
    error_ = std::move(other.error_);
  }
  return *this;
}

void SharedObject::Close() noexcept {
  if (library_ != nullptr) dlclose(std::exchange(library_, nullptr));
}

void* SharedObject::Release() noexcept { return std::exchange(library_, nullptr); }

void* SharedObject::Symbol(const char* name) const {
  return library_ != nullptr ? dlsym(library_, name) : nullptr;
}

HMODULE SharedObject::Address() const {
  link_map* map = nullptr;
  if (library_ == nullptr || dlinfo(library_, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
    return nullptr;
  return map->l_ld;
}

bool SharedObject::Contains(HMODULE address) const {
  link_map* mine = nullptr;
  if (library_ == nullptr || dlinfo(library_, RTLD_DI_LINKMAP, &mine) != 0) return false;
  Dl_info info{};
  link_map* theirs = nullptr;
  // Unlike dlinfo, dladdr1 returns 0 on failure.
  if (dladdr1(address, &info, reinterpret_cast<void**>(&theirs), RTLD_DL_LINKMAP) == 0)
    return false;
  // Each loaded object has one link_map, so comparing pointers is enough.
  return theirs == mine;
}

}  // namespace vcl::packages
