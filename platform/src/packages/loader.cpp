// LoadPackage, UnloadPackage, LoadedPackages.
#include "packages/loader.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <utility>

#include "packages/packages_lock.h"
#include "packages/shared_object.h"
#include "vcl/exceptions.h"
#include "vcl/message.h"
#include "vcl/packages.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace {

// The framework library itself: always there, never looked for.
constexpr std::string_view kFrameworkPackage = "vcl40";
// The start-up unit every module contains a hidden copy of its own; it is
// the one unit that several loaded packages may contain.
constexpr std::string_view kStartUpUnit = "SysInit";

struct Package {
  packages::SharedObject object;
  HMODULE module = nullptr;
  std::string name;
  std::string file;
  TPackageDescription description;
  TPackageInitProc finalize = nullptr;
  int loads = 0;                   // LoadPackage calls not undone
  int dependents = 0;              // loaded packages that require this one
  std::vector<Package*> required;  // held by this one, released at its unload
};

// Loaded packages, first loaded first. Guarded by PackagesMutex().
std::vector<std::unique_ptr<Package>>& Packages() {
  static std::vector<std::unique_ptr<Package>> packages;
  return packages;
}

std::string Hex(HMODULE address) {
  std::ostringstream out;
  out << address;
  return out.str();
}

Package* FindByModule(HMODULE module) {
  for (const auto& p : Packages())
    if (p->module == module || p->object.Contains(module)) return p.get();
  return nullptr;
}

Package* FindByName(const std::string& name) {
  for (const auto& p : Packages())
    if (SameText(p->name, name)) return p.get();
  return nullptr;
}

Package* FindByLibrary(void* library) {
  for (const auto& p : Packages())
    if (p->object.Library() == library) return p.get();
  return nullptr;
}

std::string NameOf(const TPackageDescription& d, const std::string& path) {
  for (const TContainedUnit& unit : d.Contains)
    if (unit.Flags.Contains(ufMainUnit)) return unit.Name;
  std::string file = ExtractFileName(path);
  if (file.ends_with(".so")) file.resize(file.size() - 3);
  return file;
}

// The module's own handle, as its start-up unit entered it in the list of
// loaded modules; an address inside it when it entered none.
HMODULE ModuleHandle(const packages::SharedObject& object) {
  for (const TLibModule* entry : LoadedModules())
    if (object.Contains(entry->Instance)) return entry->Instance;
  return object.Address();
}

void Release(Package* package, bool as_load);

// Requirements acquired while a package loads; given back unless the load
// completes and takes them over.
class HeldPackages {
 public:
  HeldPackages() = default;
  HeldPackages(const HeldPackages&) = delete;
  HeldPackages& operator=(const HeldPackages&) = delete;
  ~HeldPackages() {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
      try {
        Release(*it, false);
      } catch (const std::exception&) {
        // The load failed already; that failure is the one to report.
      }
    }
  }
  void Add(Package* package) {
    ++package->dependents;
    held_.push_back(package);
  }
  std::vector<Package*> Take() { return std::exchange(held_, {}); }

 private:
  std::vector<Package*> held_;
};

void Release(Package* package, bool as_load) {
  int& count = as_load ? package->loads : package->dependents;
  --count;
  if (package->loads > 0 || package->dependents > 0) return;
  auto& list = Packages();
  auto it =
      std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == package; });
  std::unique_ptr<Package> owned = std::move(*it);
  list.erase(it);

  std::string error;
  try {
    owned->finalize();
  } catch (const std::exception& e) {
    error = e.what();
  }
  std::vector<Package*> required = std::move(owned->required);
  std::string name = owned->name, file = owned->file;
  owned.reset();  // unloads the file
  for (auto r = required.rbegin(); r != required.rend(); ++r) {
    try {
      Release(*r, false);
    } catch (const std::exception& e) {
      if (error.empty()) error = e.what();
    }
  }
  if (!error.empty())
    throw EPackageError(NestedMessage(
        "unload the packages that " + name + " requires", error,
        "the package " + name + " (" + QuoteForMessage(file) + ") itself is unloaded"));
}

// One LoadPackage call with the packages it loads for the one asked for.
class Loader {
 public:
  HMODULE Load(const std::string& path) {
    auto fail = [&](const std::string& why) -> EPackageError {
      return EPackageError("Cannot load the package " + QuoteForMessage(path) + ": " + why);
    };
    // A failure of a step of the load that has a message of its own.
    auto failed = [&](const std::string& inner, const std::string& outcome) -> EPackageError {
      return EPackageError(
          NestedMessage("load the package " + QuoteForMessage(path), inner, outcome));
    };
    TPackageInfo info = ReadPackageInfo(path);
    const TPackageDescription& d = info.Description;
    if (d.Kind != mkPackage)
      throw fail("its description says it is no package but a library or program");

    packages::SharedObject object = packages::SharedObject::Open(FilePath(path), RTLD_NOLOAD);
    if (object) {
      if (Package* loaded = FindByLibrary(object.Library())) {
        ++loaded->loads;
        return loaded->module;
      }
    }

    std::string key = std::filesystem::weakly_canonical(path).string();
    if (std::find(chain_.begin(), chain_.end(), key) != chain_.end())
      throw fail("it requires itself through the packages " + Chain());
    chain_.push_back(key);
    struct Pop {
      std::vector<std::string>& chain;
      ~Pop() { chain.pop_back(); }
    } pop{chain_};

    HeldPackages held;
    for (const std::string& required : d.Requires) {
      if (SameText(required, kFrameworkPackage)) continue;
      if (Package* loaded = FindByName(required)) {
        held.Add(loaded);
        continue;
      }
      std::string file = Beside(path, required);
      if (file.empty())
        throw fail("it requires the package " + required +
                   ", which is not loaded and is found neither as " +
                   QuoteForMessage(Beside(path, required, ".so")) + " nor as " +
                   QuoteForMessage(Beside(path, "lib" + required, ".so")));
      HMODULE module = nullptr;
      try {
        module = Load(file);
      } catch (const EPackageError& e) {
        throw failed(e.what(), "the package " + QuoteForMessage(path) + " requires it");
      }
      Package* loaded = FindByModule(module);
      --loaded->loads;  // counted as a requirement, not as a load of its own
      held.Add(loaded);
    }

    for (const TContainedUnit& unit : d.Contains) {
      if (SameText(unit.Name, kStartUpUnit)) continue;
      for (const auto& other : Packages())
        for (const TContainedUnit& theirs : other->description.Contains)
          if (SameText(unit.Name, theirs.Name))
            throw fail("it contains the unit " + unit.Name + ", which the loaded package " +
                       other->name + " (" + QuoteForMessage(other->file) + ") contains already");
    }

    if (!object) object = packages::SharedObject::Open(FilePath(path));
    if (!object) throw fail("the dynamic loader refused it: " + object.Error());
    auto initialize = reinterpret_cast<TPackageInitProc>(object.Symbol("Initialize"));
    auto finalize = reinterpret_cast<TPackageInitProc>(object.Symbol("Finalize"));
    if (initialize == nullptr || finalize == nullptr ||
        object.Symbol("GetPackageInfoTable") == nullptr)
      throw fail("it does not export Initialize, Finalize and GetPackageInfoTable");
    try {
      initialize();
    } catch (const std::exception& e) {
      throw failed(e.what(), "the package " + QuoteForMessage(path) + " is not loaded");
    }

    auto package = std::make_unique<Package>();
    package->module = ModuleHandle(object);
    package->object = std::move(object);
    package->name = NameOf(d, path);
    package->file = path;
    package->description = d;
    package->finalize = finalize;
    package->loads = 1;
    package->required = held.Take();
    Packages().push_back(std::move(package));
    return Packages().back()->module;
  }

 private:
  // The path as the dynamic loader must be given it to open the very file
  // whose description was read: a name without a slash would send it
  // searching the library path instead of the current folder.
  static std::string FilePath(const std::string& path) {
    return path.find('/') == std::string::npos ? "./" + path : path;
  }

  // `name` + `suffix` beside `path`; without a suffix the file that exists
  // of <name>.so and lib<name>.so, or "".
  static std::string Beside(const std::string& path, const std::string& name,
                            const char* suffix = nullptr) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (dir.empty()) dir = ".";
    if (suffix != nullptr) return (dir / (name + suffix)).string();
    for (std::string file : {name + ".so", "lib" + name + ".so"}) {
      std::error_code ignored;
      if (std::filesystem::is_regular_file(dir / file, ignored)) return (dir / file).string();
    }
    return {};
  }
  std::string Chain() const {
    std::string text;
    for (const std::string& file : chain_) text += QuoteForMessage(file) + " -> ";
    return text + QuoteForMessage(chain_.front());
  }

  std::vector<std::string> chain_;  // files being loaded, outermost first
};

}  // namespace

HMODULE LoadPackage(const std::string& path) {
  std::lock_guard lock(packages::PackagesMutex());
  return Loader().Load(path);
}

void UnloadPackage(HMODULE module) {
  std::lock_guard lock(packages::PackagesMutex());
  Package* package = FindByModule(module);
  if (package == nullptr)
    throw EPackageError("Cannot unload the package at address " + Hex(module) +
                        ": no package loaded with LoadPackage lies there");
  if (package->loads == 0)
    throw EPackageError("Cannot unload the package " + package->name + " (" +
                        QuoteForMessage(package->file) +
                        "): it was loaded only because another loaded package requires it");
  Release(package, true);
}

std::vector<TLoadedPackage> LoadedPackages() {
  std::lock_guard lock(packages::PackagesMutex());
  std::vector<TLoadedPackage> out;
  for (const auto& p : Packages())
    out.push_back({p->module, p->name, p->file, p->description, p->loads, p->dependents});
  return out;
}

namespace packages {
void* PackageSymbol(HMODULE module, const char* name) {
  std::lock_guard lock(PackagesMutex());
  Package* package = FindByModule(module);
  return package != nullptr ? package->object.Symbol(name) : nullptr;
}
}  // namespace packages

}  // namespace vcl
