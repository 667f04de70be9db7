// The package zanReg as a designer and an application load it, and its
// records as a tool reads them from the file.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include <Regctrls/package_interface.h>
#include <vcl/classes.h>
#include <vcl/designer.h>
#include <vcl/packages.h>

#include "support/temp_dir.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The same path goes to LoadPackage, dlopen and readelf, so the tests look at one and the same
// file.
const std::string kPackage = ZANREG_FILE;

// The hive is set up before a test body runs and outlives it, so a write made by the package while
// loading or unloading would land in the folder that is checked here.
class ZanReg : public testing::Test {
 protected:
  // Nothing under the test's temporary folder, hive included, may appear.
  void ExpectNothingWritten() {
    // The first check names the likeliest culprit in its message. The second also catches files
    // with other names.
    EXPECT_FALSE(std::filesystem::exists(hive_.file())) << "the hive was created";
    EXPECT_TRUE(std::filesystem::is_empty(hive_.dir().path()));
  }
  testing_support::ScopedHive hive_;
};

TEST_F(ZanReg, LoadingAndUnloadingTouchNoSettings) {
  vcl::HMODULE package = vcl::LoadPackage(kPackage);
  vcl::TComponentClass source = vcl::GetClass("TIniSource");
  ASSERT_NE(source, nullptr);
  // A class that cannot be created would still be found by name, so registration alone is not
  // enough.
  EXPECT_TRUE(source->CanCreate());
  ExpectNothingWritten();
  vcl::UnloadPackage(package);
  EXPECT_EQ(vcl::GetClass("TIniSource"), nullptr);
  // RTLD_NOLOAD gives a handle only if the library is already in memory and never loads it, so
  // null proves that the unload was complete.
  void* still = dlopen(kPackage.c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(still, nullptr) << "the package stays in memory after its unload";
  // A handle obtained with RTLD_NOLOAD still counts as a reference and has to be given back.
  if (still != nullptr) dlclose(still);
  ExpectNothingWritten();
}

TEST_F(ZanReg, UnitsHaveNoStartUpWork) {
  // An application's load runs the units' routines only: there are none,
  // so loading creates no component. Register is not called either (it
  // would raise without a designer).
  void* library = dlopen(kPackage.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  // The package is opened with dlopen and not with LoadPackage, so its unit table can be read
  // without going through the package loader.
  auto table_of =
      reinterpret_cast<vcl::TPackageInfoTableProc>(dlsym(library, "GetPackageInfoTable"));
  ASSERT_NE(table_of, nullptr);
  const vcl::TPackageInfoTable* table = table_of();
  std::vector<std::string> names;
  for (int i = 0; i < table->UnitCount; ++i) {
    names.push_back(table->Units[i].Name);
    EXPECT_EQ(table->Units[i].Init, nullptr) << table->Units[i].Name;
    EXPECT_EQ(table->Units[i].Final, nullptr) << table->Units[i].Name;
  }
  // The order counts: SysInit comes first in this table, while it is the last entry of Contains in
  // the package's description.
  EXPECT_THAT(names, ElementsAre("SysInit", "zanReg", "Regctrls"));
  // This handle is closed first, so that the load below is not merely a second reference to the
  // library opened here.
  dlclose(library);
  vcl::UnloadPackage(vcl::LoadPackage(kPackage));
  ExpectNothingWritten();
}

TEST_F(ZanReg, ExportsEntryPointsAndHidesTheRest) {
  void* library = dlopen(kPackage.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  // These are C++ names as the Itanium ABI mangles them: Regctrls::Register(),
  // TIniSource::StaticClass() and the type information of TIniSource. A change of signature or
  // namespace changes the string, and the lookup then fails.
  for (const char* exported :
       {"Initialize", "Finalize", "GetPackageInfoTable", "_ZN8Regctrls8RegisterEv",
        "_ZN8Regctrls10TIniSource11StaticClassEv", "_ZTIN8Regctrls10TIniSourceE"})
    EXPECT_NE(dlsym(library, exported), nullptr) << exported;
  // SysInit::HInstance and SysInit::ModuleClasses() must stay local to the package, since exported
  // symbols of the same name in two shared objects can be resolved to a single definition. dlsym
  // on a handle also searches the libraries it depends on, so null means that none of those
  // exports the name either.
  for (const char* hidden : {"_ZN7SysInit9HInstanceE", "_ZN7SysInit13ModuleClassesEv"})
    EXPECT_EQ(dlsym(library, hidden), nullptr) << hidden;
  dlclose(library);
}

TEST_F(ZanReg, DesignerPaletteHoldsTheSevenControls) {
  vcl::TDesigner designer;
  designer.LoadPackage(kPackage);
  ASSERT_EQ(designer.Palette().size(), 1u);
  const vcl::TPalettePage& page = designer.Palette()[0];
  EXPECT_EQ(page.Name, "INI Controls");
  std::vector<std::string> names;
  for (vcl::TComponentClass cls : page.Classes) names.push_back(cls->Name());
  // TIniSource has to come first: the test of the bound controls skips the first class and takes
  // the rest as controls.
  EXPECT_THAT(names, ElementsAre("TIniSource", "TIniEdit", "TIniMaskEdit", "TIniCheckbox",
                                 "TIniRadioButton", "TIniRadioGroup", "TIniSpeedButton"));
  ExpectNothingWritten();
}

// Programs that load the package know its bound controls by its
// description alone: it names the classes that the package registers after
// TIniSource, in the palette's order.
TEST_F(ZanReg, DescribesTheBoundControlsItRegisters) {
  vcl::TDesigner designer;
  designer.LoadPackage(kPackage);
  ASSERT_EQ(designer.Palette().size(), 1u);
  const std::vector<vcl::TComponentClass>& registered = designer.Palette()[0].Classes;
  // The designer already holds the package, so this only fetches a handle to that copy. Its class
  // references can then be compared directly with those in the palette.
  void* library = dlopen(kPackage.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr) << dlerror();
  using KindsFn = const Regctrls::TControlKindInfo* (*)(std::size_t*);
  auto kinds_of = reinterpret_cast<KindsFn>(dlsym(library, "Regctrls_ControlKinds"));
  ASSERT_NE(kinds_of, nullptr);
  std::size_t count = 0;
  const Regctrls::TControlKindInfo* kinds = kinds_of(&count);
  std::vector<vcl::TComponentClass> described;
  for (std::size_t i = 0; i < count; ++i) described.push_back(kinds[i].control_class);
  // Stepping past the first element of an empty vector is undefined, so this has to stop the test
  // before the comparison.
  ASSERT_FALSE(registered.empty());
  // With seven classes on the page, the description must list the six after TIniSource, in the
  // same order.
  EXPECT_EQ(described, std::vector<vcl::TComponentClass>(registered.begin() + 1, registered.end()));
  dlclose(library);
}

TEST(ZanRegRecords, DescriptionAsDeclared) {
  const vcl::TPackageDescription d = vcl::ReadPackageInfo(kPackage).Description;
  EXPECT_EQ(d.Kind, vcl::mkPackage);
  EXPECT_FALSE(d.Options.Contains(vcl::poDesignOnly));
  EXPECT_FALSE(d.Options.Contains(vcl::poRunOnly));
  EXPECT_TRUE(d.Options.Contains(vcl::poNeverBuild));
  EXPECT_EQ(d.Requires, std::vector<std::string>{"vcl40"});
  // The entries are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(d.Contains.size(), 3u);
  EXPECT_EQ(d.Contains[0].Name, "zanReg");
  // The flags are compared as a whole set, so an additional flag fails as well as a missing one.
  EXPECT_EQ(d.Contains[0].Flags, (vcl::TUnitFlags{vcl::ufMainUnit, vcl::ufPackageUnit}));
  EXPECT_EQ(d.Contains[1].Name, "Regctrls");
  EXPECT_TRUE(d.Contains[1].Flags.Empty());
  EXPECT_EQ(d.Contains[2].Name, "SysInit");
  EXPECT_TRUE(d.Contains[2].Flags.Empty());
  EXPECT_EQ(d.Description, "");
  EXPECT_TRUE(d.BuildOptions.UnitAliases.empty());
}

TEST(ZanRegRecords, VersionRecordIsOneZeroZeroZero) {
  const std::optional<vcl::TVersionInfo> v = vcl::ReadPackageInfo(kPackage).Version;
  ASSERT_TRUE(v.has_value());
  const vcl::TFixedFileInfo& f = v->Fixed;
  EXPECT_EQ(f.Signature, 0xFEEF04BDu);
  // Each 32-bit field packs two 16-bit parts of the version. 1.0 becomes 0x0001 and 0x0000, hence
  // 0x00010000, and the trailing 0.0 gives 0.
  EXPECT_EQ(f.FileVersionMS, 0x00010000u);
  EXPECT_EQ(f.FileVersionLS, 0u);
  EXPECT_EQ(f.ProductVersionMS, 0x00010000u);
  EXPECT_EQ(f.ProductVersionLS, 0u);
  EXPECT_EQ(f.FileFlags, 0u);
  EXPECT_EQ(f.FileOS, 4u);    // VOS__WINDOWS32
  EXPECT_EQ(f.FileType, 1u);  // VFT_APP, not VFT_DLL

  ASSERT_EQ(v->StringTables.size(), 1u);
  const vcl::TVersionStringTable& table = v->StringTables[0];
  // The key is the language and the code page in hexadecimal: 0809, then 04E4, which is 1252. It
  // has to agree with the Translations entry checked at the end.
  EXPECT_EQ(table.Key, "080904E4");
  std::vector<std::string> keys;
  for (const vcl::TVersionString& s : table.Strings) keys.push_back(s.Key);
  EXPECT_THAT(keys, testing::UnorderedElementsAre("CompanyName", "FileDescription", "FileVersion",
                                                  "InternalName", "LegalCopyright",
                                                  "LegalTrademarks", "OriginalFilename",
                                                  "ProductName", "ProductVersion", "Comments"));
  // Find is part of the library's interface: a program linking it finds it.
  ASSERT_NE(table.Find("FileVersion"), nullptr);
  EXPECT_EQ(*table.Find("FileVersion"), "1.0.0.0");
  // Find distinguishes case and returns null for a key that it does not have.
  EXPECT_EQ(table.Find("fileversion"), nullptr);
  // The other eight keys must be present with an empty value, which is not the same as being
  // absent.
  for (const vcl::TVersionString& s : table.Strings) {
    if (s.Key == "FileVersion" || s.Key == "ProductVersion")
      EXPECT_EQ(s.Value, "1.0.0.0") << s.Key;
    else
      EXPECT_EQ(s.Value, "") << s.Key;
  }
  ASSERT_EQ(v->Translations.size(), 1u);
  EXPECT_EQ(v->Translations[0].Language, 0x0809);
  EXPECT_EQ(v->Translations[0].CodePage, 1252);
}

TEST(ZanRegRecords, MainIconIsOne32By32ImageIn16Colours) {
  const vcl::TPackageInfo info = vcl::ReadPackageInfo(kPackage);
  ASSERT_EQ(info.Icons.size(), 1u);
  const vcl::TIconGroup& icon = info.Icons[0];
  EXPECT_EQ(icon.Name, "MAINICON");
  EXPECT_EQ(icon.Language, 0x0809);
  auto images = vcl::ReadIconImages(icon.Ico);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].Width, 32);
  EXPECT_EQ(images[0].Height, 32);
  EXPECT_EQ(images[0].BitCount, 4);
  EXPECT_EQ(images[0].ColorCount, 16);
  // The bytes are a whole .ico file: directory, bitmap with its 16-entry
  // palette, 4-bit pixels and the mask.
  EXPECT_EQ(icon.Ico.size(), 6u + 16 + 40 + 16 * 4 + 32 * 16 + 32 * 4);
}

TEST(ZanRegRecords, ReadelfShowsTheRecords) {
  // pclose as the deleter ends the pipe on each way out, the skip included. The quotes keep a path
  // with spaces in one piece.
  std::unique_ptr<FILE, int (*)(FILE*)> out(
      popen(("readelf -n -W '" + kPackage + "' 2>/dev/null").c_str(), "r"), pclose);
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, out.get())) text.append(buffer, n);
  // popen starts a shell, so it succeeds even where readelf is missing. Only the empty output
  // shows that.
  if (text.empty()) GTEST_SKIP() << "readelf is not installed";
  EXPECT_THAT(text, HasSubstr(".note.vcl40.package"));
  EXPECT_THAT(text, HasSubstr("vcl40"));
}

}  // namespace
