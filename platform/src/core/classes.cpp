/*
 * Finds class descriptions by name among the framework's classes, those the program registered and
 * those of loaded modules. The program's list is shared state, and the functions here take the
 * mutex around each use of it.
 */
#include "vcl/classes.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/framework_classes.h"
#include "vcl/module.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace {

std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<const TClassInfo*>& ProgramClasses() {
  static std::vector<const TClassInfo*> classes;
  return classes;
}

const TClassInfo* Search(std::span<const TClassInfo* const> classes, const std::string& name) {
  for (const TClassInfo* c : classes)
    if (SameText(c->Name(), name)) return c;
  return nullptr;
}

}  // namespace

void RegisterClassInfo(const TClassInfo& cls) {
  std::lock_guard lock(RegistryMutex());
  auto& classes = ProgramClasses();
  const TClassInfo* same = Search(classes, cls.Name());
  // Registering the same description again does nothing; a different one under the same name
  // throws.
  if (same == &cls) return;
  if (same != nullptr)
    throw EComponentError("A class named " + cls.Name() + " is registered already");
  classes.push_back(&cls);
}

void UnregisterClassInfo(const TClassInfo& cls) {
  std::lock_guard lock(RegistryMutex());
  auto& classes = ProgramClasses();
  classes.erase(std::remove(classes.begin(), classes.end(), &cls), classes.end());
}

// The first match wins, so a framework class hides a registered one of the same name.
TComponentClass GetClass(const std::string& name) {
  if (const TClassInfo* c = Search(detail::FrameworkClasses(), name)) return c;
  {
    // Released before the modules are asked: the mutex is not recursive, so a Classes function
    // that registered a class would otherwise lock it twice.
    std::lock_guard lock(RegistryMutex());
    if (const TClassInfo* c = Search(ProgramClasses(), name)) return c;
  }
  for (const TLibModule* module : LoadedModules())
    if (module->Classes != nullptr)
      if (const TClassInfo* c = Search(module->Classes(), name)) return c;
  return nullptr;
}

TComponentClass FindClass(const std::string& name) {
  if (TComponentClass c = GetClass(name)) return c;
  throw EClassNotFound("Cannot find the class " + name +
                       ": no loaded module or registered class provides it");
}

}  // namespace vcl
