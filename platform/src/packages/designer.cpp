// TDesigner and RegisterComponents.
#include "vcl/designer.h"

#include <algorithm>
#include <mutex>

#include "packages/loader.h"
#include "vcl/exceptions.h"
#include "vcl/message.h"
#include "vcl/packages.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace {

// Guards the slot that ActiveDesigner returns. The mutex is not recursive, so code holding it must
// not call TDesigner::Active, which locks it again.
std::mutex& ActiveMutex() {
  static std::mutex mutex;
  return mutex;
}
// Gives the slot itself by reference, so callers can both read and assign it; they hold
// ActiveMutex while they do. It is null while no designer exists.
TDesigner*& ActiveDesigner() {
  static TDesigner* active = nullptr;
  return active;
}

// The Register routine of `unit` in the package's unit table, or nullptr.
TUnitProc RegisterOf(HMODULE module, const std::string& unit) {
  auto table_of = reinterpret_cast<TPackageInfoTableProc>(
      packages::PackageSymbol(module, "GetPackageInfoTable"));
  const TPackageInfoTable* table = table_of != nullptr ? table_of() : nullptr;
  if (table == nullptr || table->Units == nullptr) return nullptr;
  for (std::int32_t i = 0; i < table->UnitCount; ++i) {
    const TPackageUnitEntry& entry = table->Units[i];
    // The name must match exactly, case included, and the first match decides. An entry whose
    // Register is null gives the same result as a unit that is not in the table.
    if (entry.Name != nullptr && entry.Name == unit) return entry.Register;
  }
  return nullptr;
}

// The result points into `loaded`, which the caller supplies so that the description outlives this
// call; it is valid only while that vector is neither changed nor destroyed.
const TPackageDescription* DescriptionOf(HMODULE module, std::vector<TLoadedPackage>& loaded) {
  loaded = LoadedPackages();
  for (const TLoadedPackage& p : loaded)
    if (p.Module == module) return &p.Description;
  return nullptr;
}

// "the package "FILE"" of a palette entry, "the program" for none.
std::string RegisteredBy(HMODULE package) {
  if (package != nullptr)
    for (const TLoadedPackage& p : LoadedPackages())
      if (p.Module == package) return "the package " + QuoteForMessage(p.File);
  return "the program";
}

}  // namespace

TDesigner::TDesigner() {
  // The check and the claim of the slot share one lock, so of two threads starting a designer at
  // once only one succeeds. When this throws, the destructor does not run, and the designer
  // already active keeps its slot.
  std::lock_guard lock(ActiveMutex());
  if (ActiveDesigner() != nullptr)
    throw Exception(
        "Cannot start a designer: another designer is active; only one may exist at a time");
  ActiveDesigner() = this;
}

TDesigner::~TDesigner() {
  // A package loaded several times stands in the list as often and is unloaded as often. The lock
  // is taken only after this loop, so package code that asks for the active designer while it is
  // unloaded still gets an answer instead of a deadlock.
  while (!packages_.empty()) {
    try {
      UnloadPackage(packages_.back());  // takes it off the list first
    } catch (const std::exception&) {
      // Unloading goes on; a destructor has nobody to tell.
    }
  }
  std::lock_guard lock(ActiveMutex());
  if (ActiveDesigner() == this) ActiveDesigner() = nullptr;
}

TDesigner* TDesigner::Active() {
  std::lock_guard lock(ActiveMutex());
  return ActiveDesigner();
}

// Loads a package and runs the Register routines of the units it contains. Those call the free
// RegisterComponents, which comes back to this designer through Active, while `registering_` tells
// which package the new entries belong to.
HMODULE TDesigner::LoadPackage(const std::string& path) {
  HMODULE module = vcl::LoadPackage(path);
  // Each successful load adds one list entry, to be matched by one UnloadPackage. Loading a
  // package twice gives two entries but registers its units once.
  if (std::find(packages_.begin(), packages_.end(), module) != packages_.end()) {
    packages_.push_back(module);  // registered already
    return module;
  }
  std::vector<TLoadedPackage> loaded;
  const TPackageDescription* description = DescriptionOf(module, loaded);
  std::string unit_name;
  try {
    registering_ = module;
    // Without a description the list is empty and nothing is registered. Units that have no
    // Register routine are passed over.
    for (const TContainedUnit& unit :
         description ? description->Contains : std::vector<TContainedUnit>{}) {
      unit_name = unit.Name;
      if (TUnitProc reg = RegisterOf(module, unit.Name)) reg();
    }
    registering_ = nullptr;
  } catch (const std::exception& e) {
    registering_ = nullptr;
    // Units before the failing one may have put classes on the palette already; these go before
    // the module is unloaded, so that no entry refers to a package that is gone.
    Forget(module);
    try {
      vcl::UnloadPackage(module);
    } catch (const std::exception&) {
      // The failed registration is what the caller needs to hear about.
    }
    throw EPackageError(NestedMessage(
        "register the unit " + unit_name + " of the package " + QuoteForMessage(path), e.what(),
        "the registration of unit " + unit_name + " failed, so the package " +
            QuoteForMessage(path) + " is not installed"));
  }
  packages_.push_back(module);
  return module;
}

// Undoes one LoadPackage. The palette entries stay until the last list entry of the module is
// gone, and are dropped before the module itself is unloaded because they hold pointers to its
// classes.
void TDesigner::UnloadPackage(HMODULE module) {
  auto it = std::find(packages_.begin(), packages_.end(), module);
  if (it == packages_.end())
    throw EPackageError(
        "Cannot unload the package from the designer: the designer did not load it");
  packages_.erase(it);
  if (std::find(packages_.begin(), packages_.end(), module) == packages_.end()) Forget(module);
  vcl::UnloadPackage(module);
}

void TDesigner::RegisterComponents(const std::string& page,
                                   std::span<const TComponentClass> classes) {
  if (page.empty())
    throw EComponentError("Cannot register components: the palette page has no name");
  // Null classes and name clashes with the palette are looked for before anything is changed, so a
  // refused call leaves the palette as it was.
  for (std::size_t i = 0; i < classes.size(); ++i)
    if (classes[i] == nullptr)
      throw EComponentError("Cannot register components on the palette page " +
                            QuoteForMessage(page) + ": class " + std::to_string(i + 1) + " of " +
                            std::to_string(classes.size()) + " is null");
  // A second class of a name already on the palette would make the name
  // mean two classes (the form reader finds one by name): it is refused,
  // naming the package that brought the first.
  for (TComponentClass cls : classes)
    for (const Page& p : pages_)
      for (const Entry& e : p.entries)
        if (e.cls != cls && SameText(e.cls->Name(), cls->Name()))
          throw EComponentError("Cannot register the class " + cls->Name() +
                                " on the palette page " + QuoteForMessage(page) + ": " +
                                RegisteredBy(e.package) + " put a class of that name on the page " +
                                QuoteForMessage(p.name) +
                                " already; a name may stand for one class only");
  // Page names are compared exactly, unlike class names: "Extra" and "extra" are two pages.
  auto found =
      std::find_if(pages_.begin(), pages_.end(), [&](const Page& p) { return p.name == page; });
  Page& target = found != pages_.end() ? *found : pages_.emplace_back(Page{page, {}});
  for (TComponentClass cls : classes) {
    bool listed = std::any_of(target.entries.begin(), target.entries.end(),
                              [&](const Entry& e) { return e.cls == cls; });
    // A class already on this page is not added again and stays with the package that first
    // brought it. Outside LoadPackage `registering_` is null, which marks the class as the
    // program's own.
    if (!listed) target.entries.push_back({cls, registering_});
  }
  Rebuild();
}

// Removes what a package registered, then the pages left without entries. A page shared with other
// packages keeps their classes.
void TDesigner::Forget(HMODULE package) {
  for (Page& page : pages_)
    std::erase_if(page.entries, [&](const Entry& e) { return e.package == package; });
  std::erase_if(pages_, [](const Page& p) { return p.entries.empty(); });
  Rebuild();
}

// Derives the public palette from `pages_`, leaving out which package each class came from. It has
// to run after every change to `pages_`, or the two disagree.
void TDesigner::Rebuild() {
  palette_.clear();
  for (const Page& page : pages_) {
    TPalettePage out{page.name, {}};
    for (const Entry& e : page.entries) out.Classes.push_back(e.cls);
    palette_.push_back(std::move(out));
  }
}

void RegisterComponents(const std::string& page, std::span<const TComponentClass> classes) {
  TDesigner* designer = TDesigner::Active();
  if (designer == nullptr)
    throw Exception("Cannot register components on the palette page " + QuoteForMessage(page) +
                    ": no designer is active (components are registered by a design tool, "
                    "which creates a vcl::TDesigner first; an application does not register "
                    "components)");
  designer->RegisterComponents(page, classes);
}

}  // namespace vcl
