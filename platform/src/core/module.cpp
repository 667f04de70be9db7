/*
 * Keeps the process-wide list of registered modules and finds the file that a module handle was
 * loaded from. The list and its mutex are shared by the register, unregister and listing
 * functions, each of which holds the lock for its whole body. The file lookup does not use that
 * list: it treats the handle as an address and asks the dynamic loader which object contains it.
 */
#include "vcl/module.h"

#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "vcl/exceptions.h"

namespace vcl {

namespace {

// A local static is built on first call, so registering from another file's static initialiser
// finds it ready.
std::mutex& ModulesMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<TLibModule*>& ModuleList() {
  static std::vector<TLibModule*> list;
  return list;
}

struct FindResult {
  std::uintptr_t address = 0;
  bool found = false;
  bool main_program = false;
  std::string name;
};

// Callback for dl_iterate_phdr: 0 goes on to the next object, 1 ends the walk.
int FindObject(dl_phdr_info* info, std::size_t, void* data) {
  auto* result = static_cast<FindResult*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    std::uintptr_t start = info->dlpi_addr + ph.p_vaddr;
    // The end is exclusive: a segment at 0x8000 of size 0x200 matches up to 0x81FF.
    if (result->address >= start && result->address < start + ph.p_memsz) {
      result->found = true;
      // The program itself is the object without a name.
      result->main_program = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
      if (!result->main_program) result->name = info->dlpi_name;
      return 1;
    }
  }
  return 0;
}

std::string ProgramFile() {
  std::string buffer(256, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) throw Exception("Cannot find the program's own file: /proc/self/exe is unreadable");
    // readlink cuts silently and adds no terminator, so a result that fills the buffer may be
    // incomplete and is read again.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);  // never cut a long path
  }
}

}  // namespace

void RegisterModule(TLibModule* module) {
  std::lock_guard lock(ModulesMutex());
  auto& list = ModuleList();
  if (std::find(list.begin(), list.end(), module) == list.end()) list.push_back(module);
}

void UnregisterModule(TLibModule* module) {
  std::lock_guard lock(ModulesMutex());
  auto& list = ModuleList();
  list.erase(std::remove(list.begin(), list.end(), module), list.end());
}

// Returns a copy, so callers walk it without the lock; later changes do not show in it.
std::vector<const TLibModule*> LoadedModules() {
  std::lock_guard lock(ModulesMutex());
  return {ModuleList().begin(), ModuleList().end()};
}

std::string GetModuleFileName(HMODULE module) {
  if (module == nullptr) return ProgramFile();
  FindResult result;
  result.address = reinterpret_cast<std::uintptr_t>(module);
  dl_iterate_phdr(FindObject, &result);
  if (!result.found)
    throw Exception("Cannot find the file of module handle " +
                    std::to_string(reinterpret_cast<std::uintptr_t>(module)) +
                    ": the address lies in no loaded module");
  return result.main_program ? ProgramFile() : result.name;
}

}  // namespace vcl
