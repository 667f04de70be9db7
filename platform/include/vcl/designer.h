// The designer side of packages: the component palette.
//
// A design tool creates one TDesigner; while it exists it is the active
// designer. It loads packages and lets each unit they contain register its
// components: for a unit U it calls the C++ function U::Register() of the
// package, when the package has one. Register calls RegisterComponents,
// which puts classes on named palette pages of the active designer.
// An application that loads a package never calls Register.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "vcl/classes.h"
#include "vcl/export.h"
#include "vcl/module.h"

namespace vcl {

struct TPalettePage {
  std::string Name;
  std::vector<TComponentClass> Classes;  // in registration order
};

class VCL_API TDesigner {
 public:
  // Becomes the active designer. Raises vcl::Exception when another designer
  // is active already.
  TDesigner();
  // Unloads the packages it loaded, last loaded first, and stops being the
  // active designer.
  ~TDesigner();
  TDesigner(const TDesigner&) = delete;
  TDesigner& operator=(const TDesigner&) = delete;

  // The active designer, or nullptr.
  static TDesigner* Active();

  // Loads the package (vcl::LoadPackage) and calls the Register function of
  // each unit it contains, in the order of its description. When a Register
  // raises, the classes the package registered leave the palette, the
  // package is unloaded and EPackageError naming the unit is raised.
  HMODULE LoadPackage(const std::string& path);
  // Takes the package's classes off the palette (pages left empty go) and
  // unloads it. Raises EPackageError for a package this designer did not load.
  void UnloadPackage(HMODULE module);

  // Adds `classes`, in order, to the page `page` (made at the end of the
  // palette when new). A class already on that page stays where it is.
  // Raises EComponentError, adding none of them, for an empty page name, a
  // null class, or another class of the name of one on any page (naming
  // the package that registered that one).
  void RegisterComponents(const std::string& page, std::span<const TComponentClass> classes);

  // The pages in the order they were made.
  const std::vector<TPalettePage>& Palette() const { return palette_; }

 private:
  struct Entry {
    TComponentClass cls;
    HMODULE package;  // that registered it; nullptr for the program
  };
  struct Page {
    std::string name;
    std::vector<Entry> entries;
  };
  void Forget(HMODULE package);
  void Rebuild();

  std::vector<Page> pages_;
  std::vector<TPalettePage> palette_;  // pages_ as the caller sees them
  std::vector<HMODULE> packages_;      // loaded by this designer, in order
  HMODULE registering_ = nullptr;      // whose Register is running
};

// Adds `classes` to the page `page` of the active designer (see
// TDesigner::RegisterComponents). Raises vcl::Exception when no designer is
// active.
VCL_API void RegisterComponents(const std::string& page, std::span<const TComponentClass> classes);

}  // namespace vcl
