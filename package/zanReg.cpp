// The package zanReg: its records, its entry points and its class table.
// The component unit Regctrls is linked in beside this file; SysInit comes
// from vcl40_sysinit.
#include <Regctrls.h>
#include <vcl/packagedef.h>
#include <vcl/sysinit.h>

#include <cstdint>
#include <string_view>

#include "unit_classes.h"

namespace {

// ---- Description ----------------------------------------------------------

constexpr std::string_view kRequires[] = {"vcl40"};
constexpr vcl::TUnitDef kContains[] = {
    {"zanReg", {vcl::ufMainUnit, vcl::ufPackageUnit}},
    {"Regctrls"},
    {"SysInit"},
};

// ---- Version: 1.0.0.0, English (United Kingdom), code page 1252 -----------

constexpr vcl::TVersionStringDef kStrings[] = {
    {"CompanyName", ""},      {"FileDescription", ""}, {"FileVersion", "1.0.0.0"},
    {"InternalName", ""},     {"LegalCopyright", ""},  {"LegalTrademarks", ""},
    {"OriginalFilename", ""}, {"ProductName", ""},     {"ProductVersion", "1.0.0.0"},
    {"Comments", ""},
};
constexpr vcl::TStringTableDef kStringTables[] = {{"080904E4", kStrings}};
constexpr vcl::TTranslation kTranslations[] = {{0x0809, 1252}};
constexpr vcl::TVersionDef kVersion{
    .Fixed = {.FileVersionMS = vcl::VersionMS(1, 0),
              .FileVersionLS = vcl::VersionLS(0, 0),
              .ProductVersionMS = vcl::VersionMS(1, 0),
              .ProductVersionLS = vcl::VersionLS(0, 0),
              .FileFlagsMask = 0,
              .FileFlags = 0,
              .FileOS = vcl::VOS__WINDOWS32,
              .FileType = vcl::VFT_APP},
    .StringTables = kStringTables,
    .Translations = kTranslations,
};

// ---- Icon: MAINICON, 32 x 32 in 16 colours ---------------------------------

constexpr unsigned char kMainIcon[] = {
#include "zanReg_icon.inc"
};
constexpr vcl::TIconDef kIcons[] = {{"MAINICON", 0x0809, kMainIcon}};

constexpr vcl::TPackageDef kPackage{
    .Description = {.Kind = vcl::mkPackage,
                    .Options = {vcl::poNeverBuild},
                    .Description = "",
                    .Requires = kRequires,
                    .Contains = kContains,
                    .UnitAliases = {}},
    .Version = &kVersion,
    .Icons = kIcons,
};

// ---- Units, in initialization order ----------------------------------------

// None of the three has start-up or shut-down work: SysInit does its part
// when the file is loaded, and Regctrls builds its class metadata on first use.
// Regctrls registers the components when a designer loads the package.
constexpr vcl::TPackageUnitEntry kUnits[] = {
    {"SysInit", nullptr, nullptr, nullptr},
    {"zanReg", nullptr, nullptr, nullptr},
    {"Regctrls", nullptr, nullptr, &Regctrls::Register},
};

}  // namespace

VCL_PACKAGE_RECORDS(kPackage);
VCL_PACKAGE_ENTRY_POINTS(kUnits);

// The version of the component unit's C entry points (Regctrls/package_interface.h),
// which programs that load the package check before calling any of them.
std::int32_t Regctrls_InterfaceVersion() { return Regctrls::kInterfaceVersion; }

// The classes of Regctrls, findable by name while the package is loaded.
std::span<const vcl::TClassInfo* const> SysInit::ModuleClasses() {
  return Regctrls::detail::UnitClasses();
}
