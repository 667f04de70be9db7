// Language resource modules: which files are looked for, and that a
// package's start-up unit loads the right one and releases it again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <vcl/module.h>
#include <vcl/packages.h>
#include <vcl/sysinit.h>

#include "package_files.h"
#include "support/temp_dir.h"

namespace packages_test {
namespace {

using testing::ElementsAreArray;
using testing_support::TempDir;
using testing_support::WriteFile;

// Sets LC_ALL, LC_MESSAGES and LANG (empty: unset) for its lifetime.
class ScopedLocale {
 public:
  // Each argument must point to a string, since its first character is read to tell a value from
  // an unset variable. The tests therefore pass "" and never null.
  ScopedLocale(const char* all, const char* messages, const char* lang) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    const char* values[] = {all, messages, lang};
    for (int i = 0; i < 3; ++i)
      environment_.Set(names[i],
                       *values[i] != '\0' ? std::optional<std::string>(values[i]) : std::nullopt);
  }

 private:
  testing_support::ScopedEnvironment environment_;
};

// The first non-empty variable decides alone, and the result runs from the most specific name to
// the least. For "en_GB.UTF-8" the part from the dot on is dropped, which leaves ".en_GB" and then
// ".en". "POSIX" in LC_ALL gives no names even though LANG holds en_GB, so there is no falling
// through to the next variable.
TEST(ResourceModule, CandidatesFollowTheUsersLanguage) {
  struct Case {
    const char *all, *messages, *lang;
    std::vector<std::string> suffixes;
  };
  const Case cases[] = {
      {"", "", "en_GB.UTF-8", {".en_GB", ".en"}},
      {"", "", "pt_BR.ISO-8859-1@variant", {".pt_BR", ".pt"}},
      {"de_DE@euro", "fr_FR", "en_GB", {".de_DE", ".de"}},  // LC_ALL first
      {"", "fr", "en_GB", {".fr"}},                         // then LC_MESSAGES
      {"", "", "C.UTF-8", {}},
      {"POSIX", "", "en_GB", {}},
      {"", "", "", {}},
      {"", "", "../../etc/x", {}},  // never a path
  };
  for (const Case& c : cases) {
    ScopedLocale locale(c.all, c.messages, c.lang);
    std::vector<std::string> expected;
    // ElementsAreArray compares the order too, so a list with the right names in the wrong order
    // fails. A case without suffixes expects an empty list.
    for (const std::string& suffix : c.suffixes) expected.push_back("/p/zanReg.so" + suffix);
    EXPECT_THAT(vcl::ResourceModuleCandidates("/p/zanReg.so"), ElementsAreArray(expected))
        << "LC_ALL=" << c.all << " LC_MESSAGES=" << c.messages << " LANG=" << c.lang;
  }
}

class PackageResources : public testing::Test {
 protected:
  // The package gets a folder of its own, so the only language modules beside it are those that a
  // test puts there.
  void SetUp() override { package_ = CopyFixture("alpha", dir_.path(), "alpha.so"); }
  // TearDown runs before the members are destroyed, so the packages are unloaded while the folder
  // still exists.
  void TearDown() override { UnloadAll(); }

  // The ResInstance of the package's entry in the module list.
  static vcl::HMODULE ResInstanceOf(vcl::HMODULE module) {
    for (const vcl::TLibModule* entry : vcl::LoadedModules())
      if (entry->Instance == module) return entry->ResInstance;
    // ASSERT macros need a void function, so the failure is only recorded here and the caller goes
    // on with null.
    ADD_FAILURE() << "the package is not in the module list";
    return nullptr;
  }

  TempDir dir_;
  std::string package_;
};

TEST_F(PackageResources, LanguageModuleIsLoadedWithThePackageAndReleasedWithIt) {
  const std::string language = CopyFixture("plain", dir_.path(), "alpha.so.en");
  // The locale has to be in place when LoadPackage runs, because the language module is chosen
  // during that call.
  ScopedLocale locale("", "", "en_GB.UTF-8");
  vcl::HMODULE alpha = vcl::LoadPackage(package_);
  vcl::HMODULE resources = ResInstanceOf(alpha);
  // A package without a language module has itself as ResInstance, so equality here would mean
  // that alpha.so.en was not picked up.
  ASSERT_NE(resources, alpha);
  EXPECT_EQ(vcl::GetModuleFileName(resources), language);
  vcl::UnloadPackage(alpha);
  EXPECT_FALSE(IsMapped(language));
}

TEST_F(PackageResources, TerritoryBeatsLanguageAndUnloadableFilesArePassedOver) {
  CopyFixture("plain", dir_.path(), "alpha.so.en");
  const std::string british = CopyFixture("plain", dir_.path(), "alpha.so.en_GB");
  {
    ScopedLocale locale("", "", "en_GB.UTF-8");
    vcl::HMODULE alpha = vcl::LoadPackage(package_);
    EXPECT_EQ(vcl::GetModuleFileName(ResInstanceOf(alpha)), british);
    vcl::UnloadPackage(alpha);
  }
  // The first load has ended by now, so the file is no longer in use when its contents are
  // replaced. The name still matches en_GB, but the loader cannot open it and has to go on to
  // alpha.so.en.
  WriteFile(british, "not a shared object");
  ScopedLocale locale("", "", "en_GB.UTF-8");
  vcl::HMODULE alpha = vcl::LoadPackage(package_);
  EXPECT_EQ(vcl::GetModuleFileName(ResInstanceOf(alpha)), (dir_ / "alpha.so.en").string());
  vcl::UnloadPackage(alpha);
}

TEST_F(PackageResources, WithoutALanguageModuleThePackageIsItsOwn) {
  // A module for another language lies beside the package, so the test shows that the name is
  // matched and not just that the folder is empty.
  CopyFixture("plain", dir_.path(), "alpha.so.de");
  ScopedLocale locale("", "", "en_GB.UTF-8");
  vcl::HMODULE alpha = vcl::LoadPackage(package_);
  EXPECT_EQ(ResInstanceOf(alpha), alpha);
  EXPECT_FALSE(IsMapped((dir_ / "alpha.so.de").string()));
  vcl::UnloadPackage(alpha);
}

}  // namespace
}  // namespace packages_test
