// Declaring a package: the records its file carries and its entry points.
//
// A package's own unit (e.g. package/zanReg.cpp) declares its records as
// constant data and hands them to two macros:
//
//   constexpr std::string_view kRequires[] = {"vcl40"};
//   constexpr vcl::TUnitDef kContains[] = {
//       {"zanReg", {vcl::ufMainUnit, vcl::ufPackageUnit}}, {"Regctrls"}, {"SysInit"}};
//   constexpr vcl::TPackageDef kPackage{
//       .Description = {.Options = {vcl::poNeverBuild}, .Requires = kRequires,
//                       .Contains = kContains}};
//   VCL_PACKAGE_RECORDS(kPackage);
//
//   constexpr vcl::TPackageUnitEntry kUnits[] = {{"SysInit", nullptr, nullptr}, ...};
//   VCL_PACKAGE_ENTRY_POINTS(kUnits);
//
// The records are encoded while compiling into the ELF note section
// ".note.vcl40.package", which ReadPackageInfo reads back from the file and
// `readelf -n` shows. Nothing of this runs when the package is loaded.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "vcl/export.h"
#include "vcl/packages.h"

namespace vcl {

// ---- The layout (see docs/packages.md) -----------------------------------

// The section of the records (a macro: the section attribute takes a literal).
#define VCL_PACKAGE_NOTE_SECTION ".note.vcl40.package"

namespace package_format {
inline constexpr char kSection[] = VCL_PACKAGE_NOTE_SECTION;
inline constexpr char kOwner[] = "vcl40";  // the notes' owner name
// Note types of their own, clear of the generic ones readelf names.
inline constexpr std::uint32_t kDescriptionNote = 0x1001;
inline constexpr std::uint32_t kVersionNote = 0x1002;
inline constexpr std::uint32_t kIconNote = 0x1003;
inline constexpr std::uint32_t kRecordFormat = 1;  // first word of every record
}  // namespace package_format

// ---- Records, as constant data --------------------------------------------

struct TUnitDef {
  std::string_view Name;
  TUnitFlags Flags{};
};
struct TUnitAliasDef {
  std::string_view Alias;
  std::string_view Unit;
};
struct TDescriptionDef {
  TModuleKind Kind = mkPackage;
  TPackageOptions Options{};
  std::string_view Description{};
  std::span<const std::string_view> Requires{};
  std::span<const TUnitDef> Contains{};
  std::span<const TUnitAliasDef> UnitAliases{};
};
struct TVersionStringDef {
  std::string_view Key;
  std::string_view Value;
};
struct TStringTableDef {
  std::string_view Key;
  std::span<const TVersionStringDef> Strings;
};
struct TVersionDef {
  TFixedFileInfo Fixed{};
  std::span<const TStringTableDef> StringTables{};
  std::span<const TTranslation> Translations{};
};
struct TIconDef {
  std::string_view Name;
  std::uint16_t Language = 0;
  std::span<const unsigned char> Ico;  // a whole .ico file
};
struct TPackageDef {
  TDescriptionDef Description{};
  const TVersionDef* Version = nullptr;  // none when nullptr
  std::span<const TIconDef> Icons{};
};

// Packs a dotted version a.b.c.d into the two words of TFixedFileInfo.
constexpr std::uint32_t VersionMS(std::uint16_t major, std::uint16_t minor) {
  return std::uint32_t{major} << 16 | minor;
}
constexpr std::uint32_t VersionLS(std::uint16_t release, std::uint16_t build) {
  return std::uint32_t{release} << 16 | build;
}

namespace detail {

static_assert(std::endian::native == std::endian::little,
              "package records are written for little-endian machines");

// Writes the notes into `out`, or only counts their bytes when out is null.
class TNoteWriter {
 public:
  constexpr explicit TNoteWriter(unsigned char* out) : out_(out) {}
  constexpr std::size_t Size() const { return size_; }

  constexpr void Package(const TPackageDef& p);

 private:
  constexpr void U8(std::uint8_t v) {
    if (out_ != nullptr) out_[size_] = v;
    ++size_;
  }
  constexpr void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  constexpr void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  constexpr void Count(std::size_t n) { U32(static_cast<std::uint32_t>(n)); }
  constexpr void Str(std::string_view s) {
    Count(s.size());
    for (char c : s) U8(static_cast<std::uint8_t>(c));
  }
  constexpr void Align4() {
    while (size_ % 4 != 0) U8(0);
  }
  constexpr void Patch32(std::size_t at, std::uint32_t v) {
    if (out_ == nullptr) return;
    for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<unsigned char>(v >> (8 * i));
  }
  // An ELF note: name size, description size, type, owner, description.
  template <class Body>
  constexpr void Note(std::uint32_t type, Body body) {
    Count(sizeof package_format::kOwner);
    std::size_t descsz_at = size_;
    U32(0);
    U32(type);
    for (char c : package_format::kOwner) U8(static_cast<std::uint8_t>(c));
    Align4();
    std::size_t start = size_;
    U32(package_format::kRecordFormat);
    body();
    Patch32(descsz_at, static_cast<std::uint32_t>(size_ - start));
    Align4();
  }
  constexpr void Description(const TDescriptionDef& d) {
    U32(d.Kind);
    U32(d.Options.Bits());
    Str(d.Description);
    Count(d.Requires.size());
    for (std::string_view name : d.Requires) Str(name);
    Count(d.Contains.size());
    for (const TUnitDef& unit : d.Contains) {
      Str(unit.Name);
      U32(unit.Flags.Bits());
    }
    Count(d.UnitAliases.size());
    for (const TUnitAliasDef& alias : d.UnitAliases) {
      Str(alias.Alias);
      Str(alias.Unit);
    }
  }
  constexpr void Version(const TVersionDef& v) {
    const TFixedFileInfo& f = v.Fixed;
    for (std::uint32_t word : {f.Signature, f.StrucVersion, f.FileVersionMS, f.FileVersionLS,
                               f.ProductVersionMS, f.ProductVersionLS, f.FileFlagsMask, f.FileFlags,
                               f.FileOS, f.FileType, f.FileSubtype, f.FileDateMS, f.FileDateLS})
      U32(word);
    Count(v.StringTables.size());
    for (const TStringTableDef& table : v.StringTables) {
      Str(table.Key);
      Count(table.Strings.size());
      for (const TVersionStringDef& s : table.Strings) {
        Str(s.Key);
        Str(s.Value);
      }
    }
    Count(v.Translations.size());
    for (const TTranslation& t : v.Translations) {
      U16(t.Language);
      U16(t.CodePage);
    }
  }
  constexpr void Icon(const TIconDef& icon) {
    Str(icon.Name);
    U32(icon.Language);
    Count(icon.Ico.size());
    for (unsigned char b : icon.Ico) U8(b);
  }

  unsigned char* out_;
  std::size_t size_ = 0;
};

// Out of the class: clang evaluates Note only once its definition was seen.
constexpr void TNoteWriter::Package(const TPackageDef& p) {
  Note(package_format::kDescriptionNote, [&] { Description(p.Description); });
  if (p.Version != nullptr) Note(package_format::kVersionNote, [&] { Version(*p.Version); });
  for (const TIconDef& icon : p.Icons) Note(package_format::kIconNote, [&] { Icon(icon); });
}

}  // namespace detail

// The bytes of the package's note section.
constexpr std::size_t PackageNotesSize(const TPackageDef& p) {
  detail::TNoteWriter counter(nullptr);
  counter.Package(p);
  return counter.Size();
}
template <std::size_t N>
constexpr std::array<unsigned char, N> PackageNotes(const TPackageDef& p) {
  std::array<unsigned char, N> bytes{};
  detail::TNoteWriter writer(bytes.data());
  writer.Package(p);
  return bytes;
}

// ---- Entry points ---------------------------------------------------------

// How often a package's Initialize ran without its Finalize.
struct TPackageInitState {
  int Count = 0;
};

// Initialize of a package: the first call runs each unit's Init in table
// order; later calls only count. When an Init raises, the Final routines of
// the units before it run (last first) and EPackageError naming the unit is
// raised; the package counts as not initialized.
VCL_API void InitializeUnits(const TPackageInfoTable& table, TPackageInitState& state);
// Finalize of a package: undoes one Initialize; the last one runs each unit's
// Final in reverse table order. All of them run even when one raises; then
// EPackageError naming the first failing unit is raised. Without a matching
// Initialize it does nothing.
VCL_API void FinalizeUnits(const TPackageInfoTable& table, TPackageInitState& state);

}  // namespace vcl

#define VCL_PACKAGE_EXPORT __attribute__((visibility("default")))

// The package's note section; `def` is a constexpr vcl::TPackageDef.
#define VCL_PACKAGE_RECORDS(def)                                                           \
  namespace {                                                                              \
  [[gnu::used,                                                                             \
    gnu::section(VCL_PACKAGE_NOTE_SECTION)]] alignas(4) constexpr auto vcl_package_notes = \
      ::vcl::PackageNotes<::vcl::PackageNotesSize(def)>(def);                              \
  }                                                                                        \
  static_assert(true, "")

// Initialize, Finalize and GetPackageInfoTable over `units`, a constexpr array
// of vcl::TPackageUnitEntry in initialization order. The functions reach the
// table through names of this file only, so that the like-named entry points
// of another package in the process are never called instead.
#define VCL_PACKAGE_ENTRY_POINTS(units)                                                 \
  namespace {                                                                           \
  ::vcl::TPackageInitState vcl_package_init_state;                                      \
  constexpr ::vcl::TPackageInfoTable vcl_package_info_table{                            \
      static_cast<std::int32_t>(std::size(units)), std::data(units)};                   \
  }                                                                                     \
  extern "C" VCL_PACKAGE_EXPORT const ::vcl::TPackageInfoTable* GetPackageInfoTable() { \
    return &vcl_package_info_table;                                                     \
  }                                                                                     \
  extern "C" VCL_PACKAGE_EXPORT void Initialize() {                                     \
    ::vcl::InitializeUnits(vcl_package_info_table, vcl_package_init_state);             \
  }                                                                                     \
  extern "C" VCL_PACKAGE_EXPORT void Finalize() {                                       \
    ::vcl::FinalizeUnits(vcl_package_info_table, vcl_package_init_state);               \
  }                                                                                     \
  static_assert(true, "")
