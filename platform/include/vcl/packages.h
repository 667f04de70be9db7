// Packages: shared objects of components that the framework loads at run time.
//
// A package file carries records that can be read without loading it: its
// description (what it contains and requires), a version record and icons
// (see docs/packages.md for the layout). LoadPackage reads the description
// first, loads what the package requires, refuses units that another loaded
// package already contains, then loads the file and runs its units' start-up
// routines. Package authors declare the records with vcl/packagedef.h.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vcl/export.h"
#include "vcl/module.h"
#include "vcl/set.h"

namespace vcl {

// ---- What a package file describes -------------------------------------

enum TModuleKind : std::uint32_t { mkPackage, mkLibrary, mkProgram };

enum TPackageOption {
  poDesignOnly,  // only a designer may load it
  poRunOnly,     // a designer does not install it
  poNeverBuild,  // never rebuilt implicitly when a unit it contains changes
};
using TPackageOptions = TSet<TPackageOption>;

enum TUnitFlag {
  ufMainUnit,     // the unit that names the package
  ufPackageUnit,  // the package's own unit (its records and entry points)
};
using TUnitFlags = TSet<TUnitFlag>;

struct TContainedUnit {
  std::string Name;
  TUnitFlags Flags;
};

struct TUnitAlias {
  std::string Alias;
  std::string Unit;
};

// How the package was built. The unit aliases of the component framework's
// own format have no use here; the list is kept, and is empty.
struct TBuildOptions {
  std::vector<TUnitAlias> UnitAliases;
};

struct TPackageDescription {
  TModuleKind Kind = mkPackage;
  TPackageOptions Options;
  std::string Description;
  std::vector<std::string> Requires;     // package names, in order
  std::vector<TContainedUnit> Contains;  // in order
  TBuildOptions BuildOptions;
};

// The fixed part of a version record, field by field as the usual binary
// version resource has it.
struct TFixedFileInfo {
  static constexpr std::uint32_t kSignature = 0xFEEF04BD;
  static constexpr std::uint32_t kStrucVersion = 0x00010000;
  std::uint32_t Signature = kSignature;
  std::uint32_t StrucVersion = kStrucVersion;
  std::uint32_t FileVersionMS = 0;  // major << 16 | minor
  std::uint32_t FileVersionLS = 0;  // release << 16 | build
  std::uint32_t ProductVersionMS = 0;
  std::uint32_t ProductVersionLS = 0;
  std::uint32_t FileFlagsMask = 0;
  std::uint32_t FileFlags = 0;
  std::uint32_t FileOS = 0;
  std::uint32_t FileType = 0;
  std::uint32_t FileSubtype = 0;
  std::uint32_t FileDateMS = 0;
  std::uint32_t FileDateLS = 0;
};
// Values of TFixedFileInfo fields.
inline constexpr std::uint32_t VOS__WINDOWS32 = 4;
inline constexpr std::uint32_t VFT_APP = 1;
inline constexpr std::uint32_t VFT_DLL = 2;

struct TTranslation {
  std::uint16_t Language = 0;  // e.g. 0x0809, English (United Kingdom)
  std::uint16_t CodePage = 0;  // e.g. 1252
};

struct TVersionString {
  std::string Key;
  std::string Value;
};

// The strings of one language and code page; Key is e.g. "080904E4".
struct TVersionStringTable {
  std::string Key;
  std::vector<TVersionString> Strings;  // in the order stored

  // The value of `key` (exact match), or nullptr when the table has none.
  VCL_API const std::string* Find(const std::string& key) const;
};

struct TVersionInfo {
  TFixedFileInfo Fixed;
  std::vector<TVersionStringTable> StringTables;
  std::vector<TTranslation> Translations;
};

// An icon group: the bytes of a complete .ico file.
struct TIconGroup {
  std::string Name;
  std::uint16_t Language = 0;
  std::vector<std::uint8_t> Ico;
};

struct TPackageInfo {
  std::string File;
  TPackageDescription Description;
  std::optional<TVersionInfo> Version;
  std::vector<TIconGroup> Icons;  // in file order
};

// Reads the records of the package file at `path` without loading it.
// Raises EPackageError naming the file and the reason when it cannot be read,
// is no ELF shared object, carries no package records or damaged ones.
VCL_API TPackageInfo ReadPackageInfo(const std::string& path);

// One image of an .ico file, as its directory describes it.
struct TIconImage {
  int Width = 0;
  int Height = 0;
  int BitCount = 0;    // bits per pixel
  int ColorCount = 0;  // palette entries, 0 for none
};
// The images of an .ico file, checked against the bitmap header each one
// points to. Raises EPackageError when the bytes are no valid icon.
VCL_API std::vector<TIconImage> ReadIconImages(std::span<const std::uint8_t> ico);

// ---- Loading ------------------------------------------------------------

// Loads the package at `path` and returns its handle (the module's own
// handle, as its TLibModule entry has it). In order: reads the description
// (nothing is loaded if that fails); loads every required package (vcl40 is
// this library; another one is looked for beside the package as <name>.so,
// then lib<name>.so, and loaded the same way); refuses a unit that another
// loaded package contains; loads the file and calls its Initialize.
// Loading a package that is loaded already only counts it once more. Every
// failure raises EPackageError naming the file and the reason, and leaves
// loaded only what was loaded before.
VCL_API HMODULE LoadPackage(const std::string& path);

// Undoes one LoadPackage of `module` (any address inside the package will
// do). Once no LoadPackage call and no loaded package that requires it is
// left, it calls Finalize, unloads the file and then releases the packages it
// required. Raises EPackageError for a module that LoadPackage did not load
// (or loaded only as a requirement of another package), or when a unit's
// finalization raised (the package is unloaded anyway).
VCL_API void UnloadPackage(HMODULE module);

struct TLoadedPackage {
  HMODULE Module = nullptr;
  std::string Name;  // the main unit's name, else the file name without ".so"
  std::string File;  // as given to LoadPackage (or found beside a dependent)
  TPackageDescription Description;
  int LoadCount = 0;   // LoadPackage calls not yet undone by UnloadPackage
  int Dependents = 0;  // loaded packages that require it
};
// The packages LoadPackage loaded, first loaded first.
VCL_API std::vector<TLoadedPackage> LoadedPackages();

// ---- The entry points of a package file ---------------------------------

// C linkage, for dlsym: Initialize(), Finalize() and GetPackageInfoTable().
extern "C" {
using TUnitProc = void (*)();
// One unit of the package: its name, its start-up and shut-down routines,
// and the routine that registers its components with a designer (nullptr:
// nothing to do). Only TDesigner calls Register.
struct TPackageUnitEntry {
  const char* Name;
  TUnitProc Init;
  TUnitProc Final;
  TUnitProc Register;
};
// The units in initialization order.
struct TPackageInfoTable {
  std::int32_t UnitCount;
  const TPackageUnitEntry* Units;
};
using TPackageInitProc = void (*)();
using TPackageInfoTableProc = const TPackageInfoTable* (*)();
}

}  // namespace vcl
