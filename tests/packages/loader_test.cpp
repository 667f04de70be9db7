// LoadPackage and UnloadPackage with the test packages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vcl/classes.h>
#include <vcl/packages.h>

#include "fixtures/probe.h"
#include "package_files.h"
#include "support/temp_dir.h"

namespace packages_test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;
using testing_support::TempDir;

// The packages report each step of their units to the probe, and the tests compare those reports
// as whole lists. A step left over from an earlier test would break the comparison, so each test
// starts with an empty record and no armed failure.
class Loading : public testing::Test {
 protected:
  void SetUp() override {
    // Take hands back the recorded steps and empties the record. Here the result is dropped on
    // purpose.
    probe::Take();
    probe::FailIn("");
  }
  void TearDown() override {
    // Reset first, so that a step armed by the test cannot fail again while UnloadAll finalizes
    // the packages.
    probe::FailIn("");
    UnloadAll();
  }

  // Looks the module up by its handle and returns null when it is not listed. The tests rely on
  // both outcomes: an entry while the package is loaded, null after it is unloaded.
  static const vcl::TLibModule* ModuleEntry(vcl::HMODULE module) {
    for (const vcl::TLibModule* entry : vcl::LoadedModules())
      if (entry->Instance == module) return entry;
    return nullptr;
  }
};

TEST_F(Loading, RunsUnitsInOrderAndUndoesThemInReverse) {
  vcl::HMODULE alpha = vcl::LoadPackage(Fixture("alpha"));
  EXPECT_THAT(probe::Take(), ElementsAre("init AlphaBase", "init AlphaForms"));
  vcl::UnloadPackage(alpha);
  // The earlier Take emptied the record, so this list shows the finalization alone.
  EXPECT_THAT(probe::Take(), ElementsAre("final AlphaForms", "final AlphaBase"));
  EXPECT_FALSE(IsMapped(Fixture("alpha")));
}

TEST_F(Loading, UnitTableListsTheUnitsInInitializationOrder) {
  vcl::HMODULE alpha = vcl::LoadPackage(Fixture("alpha"));
  // RTLD_NOLOAD gives a handle only if the library is already in the process, but that handle
  // still counts as a reference. Without the dlclose further down, the file would stay mapped
  // after UnloadPackage.
  void* library = dlopen(Fixture("alpha").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr);
  auto table_of =
      reinterpret_cast<vcl::TPackageInfoTableProc>(dlsym(library, "GetPackageInfoTable"));
  ASSERT_NE(table_of, nullptr);
  const vcl::TPackageInfoTable* table = table_of();
  std::vector<std::string> names;
  for (int i = 0; i < table->UnitCount; ++i) names.push_back(table->Units[i].Name);
  // The table has four units although the probe hears from two. Index 0 is SysInit and index 2 is
  // AlphaBase, which the two checks below depend on.
  EXPECT_THAT(names, ElementsAre("SysInit", "alpha", "AlphaBase", "AlphaForms"));
  EXPECT_EQ(table->Units[0].Init, nullptr);  // SysInit works at load
  EXPECT_NE(table->Units[2].Init, nullptr);
  dlclose(library);
  vcl::UnloadPackage(alpha);
}

TEST_F(Loading, ModuleIsListedWithItsClassesWhileLoaded) {
  const std::string path = Fixture("alpha");
  EXPECT_EQ(vcl::GetClass("TAlphaLabel"), nullptr);
  vcl::HMODULE alpha = vcl::LoadPackage(path);

  const vcl::TLibModule* entry = ModuleEntry(alpha);
  ASSERT_NE(entry, nullptr) << "the handle is the module's own one";
  EXPECT_EQ(entry->ResInstance, entry->Instance);  // no resource module beside it
  EXPECT_EQ(vcl::GetModuleFileName(alpha), path);
  ASSERT_NE(entry->Classes, nullptr);
  EXPECT_EQ(entry->Classes().size(), 3u);
  // The lower-case spelling finds the class, so the lookup ignores case, while Name gives back the
  // spelling used in the declaration.
  vcl::TComponentClass label = vcl::GetClass("talphalabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Name(), "TAlphaLabel");

  auto loaded = vcl::LoadedPackages();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].Module, alpha);
  EXPECT_EQ(loaded[0].Name, "alpha");
  EXPECT_EQ(loaded[0].File, path);
  EXPECT_EQ(loaded[0].LoadCount, 1);

  vcl::UnloadPackage(alpha);
  // The checks ask again by handle and by name instead of using entry and label, which belong to
  // the package that has just been unloaded.
  EXPECT_EQ(ModuleEntry(alpha), nullptr);
  EXPECT_EQ(vcl::GetClass("TAlphaLabel"), nullptr);
  EXPECT_TRUE(vcl::LoadedPackages().empty());
}

// Traces the count: two loads give 2 and run the initialization once, the first unload brings it
// to 1 and runs nothing, and the second brings it to 0 and finalizes the units.
TEST_F(Loading, SecondLoadOnlyCounts) {
  vcl::HMODULE first = vcl::LoadPackage(Fixture("alpha"));
  vcl::HMODULE second = vcl::LoadPackage(Fixture("alpha"));
  EXPECT_EQ(first, second);
  EXPECT_THAT(probe::Take(), ElementsAre("init AlphaBase", "init AlphaForms"));
  EXPECT_EQ(vcl::LoadedPackages().at(0).LoadCount, 2);
  vcl::UnloadPackage(second);
  EXPECT_TRUE(probe::Take().empty());
  EXPECT_NE(vcl::GetClass("TAlphaButton"), nullptr);
  vcl::UnloadPackage(first);
  EXPECT_THAT(probe::Take(), ElementsAre("final AlphaForms", "final AlphaBase"));
}

TEST_F(Loading, PackageInitializedByItsProgramIsNotInitializedAgain) {
  // As a program that links the package calls its Initialize at start-up.
  void* linked = dlopen(Fixture("alpha").c_str(), RTLD_NOW | RTLD_LOCAL);
  // Initialize and Finalize are looked up through this handle, so a failed dlopen has to end the
  // test here.
  ASSERT_NE(linked, nullptr);
  auto initialize = reinterpret_cast<vcl::TPackageInitProc>(dlsym(linked, "Initialize"));
  auto finalize = reinterpret_cast<vcl::TPackageInitProc>(dlsym(linked, "Finalize"));
  initialize();
  EXPECT_EQ(probe::Take().size(), 2u);

  // The units are already initialized by the direct call above, so this load adds a hold on the
  // package but runs no unit.
  vcl::HMODULE alpha = vcl::LoadPackage(Fixture("alpha"));
  EXPECT_TRUE(probe::Take().empty());
  vcl::UnloadPackage(alpha);
  EXPECT_TRUE(probe::Take().empty()) << "the program still uses the package";
  // The program's own Finalize gives up the last hold, and only now do the units run their
  // finalization. It has to come before dlclose, because the function lives in the library being
  // closed.
  finalize();
  EXPECT_THAT(probe::Take(), ElementsAre("final AlphaForms", "final AlphaBase"));
  dlclose(linked);
}

TEST_F(Loading, FailingUnitUndoesTheUnitsBeforeItAndUnloads) {
  probe::FailIn("init AlphaForms");
  EXPECT_THAT([] { vcl::LoadPackage(Fixture("alpha")); },
              ThrowsMessage<vcl::EPackageError>(
                  AllOf(HasSubstr("Cannot initialize the unit AlphaForms: "),
                        HasSubstr("refuses to init"), HasSubstr(Fixture("alpha")))));
  // AlphaForms is recorded as it starts and then refuses. Its initialization did not complete, so
  // it gets no finalization, and just AlphaBase, which did complete, is undone.
  EXPECT_THAT(probe::Take(), ElementsAre("init AlphaBase", "init AlphaForms", "final AlphaBase"));
  EXPECT_FALSE(IsMapped(Fixture("alpha")));
  EXPECT_TRUE(vcl::LoadedPackages().empty());

  probe::FailIn("");
  vcl::UnloadPackage(vcl::LoadPackage(Fixture("alpha")));  // loads again from scratch
  // Two initializations and two finalizations: nothing of the failed attempt makes the new load
  // skip a unit.
  EXPECT_EQ(probe::Take().size(), 4u);
}

TEST_F(Loading, FailingFinalizationStillUnloads) {
  vcl::HMODULE alpha = vcl::LoadPackage(Fixture("alpha"));
  // Armed after the load, so that the package is fully initialized and the failure strikes on the
  // way out.
  probe::FailIn("final AlphaForms");
  EXPECT_THAT(
      [&] { vcl::UnloadPackage(alpha); },
      ThrowsMessage<vcl::EPackageError>(AllOf(
          HasSubstr("Cannot finalize the unit AlphaForms: "),
          HasSubstr("; the package alpha (\"" + Fixture("alpha") + "\") itself is unloaded"))));
  // AlphaForms fails first, yet AlphaBase is still finalized after it. The list begins with the
  // initialization steps because nothing has emptied the record since SetUp.
  EXPECT_THAT(probe::Take(), ElementsAre("init AlphaBase", "init AlphaForms", "final AlphaForms",
                                         "final AlphaBase"));
  EXPECT_FALSE(IsMapped(Fixture("alpha")));
}

TEST_F(Loading, RequiredPackageIsLoadedFirstAndReleasedAfter) {
  vcl::HMODULE beta = vcl::LoadPackage(Fixture("beta"));
  EXPECT_THAT(probe::Take(), ElementsAre("init AlphaBase", "init AlphaForms", "init BetaUnit"));
  auto loaded = vcl::LoadedPackages();
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].Name, "alpha");
  // LoadCount counts direct calls of LoadPackage and Dependents the loaded packages that require
  // this one. Nobody asked for alpha by name, so it stands at 0 and 1, and the attempt to unload
  // it directly is refused.
  EXPECT_EQ(loaded[0].LoadCount, 0);
  EXPECT_EQ(loaded[0].Dependents, 1);
  EXPECT_THAT([&] { vcl::UnloadPackage(loaded[0].Module); },
              ThrowsMessage<vcl::EPackageError>(
                  HasSubstr("only because another loaded package requires it")));

  vcl::UnloadPackage(beta);
  // Unloading beta takes away alpha's one dependent. With its load count at 0 as well, alpha
  // follows, after the unit that relied on it.
  EXPECT_THAT(probe::Take(), ElementsAre("final BetaUnit", "final AlphaForms", "final AlphaBase"));
  EXPECT_TRUE(vcl::LoadedPackages().empty());
}

TEST_F(Loading, RequiredPackageLoadedBeforeIsShared) {
  vcl::HMODULE alpha = vcl::LoadPackage(Fixture("alpha"));
  vcl::HMODULE beta = vcl::LoadPackage(Fixture("beta"));
  // This takes alpha's own load count from 1 to 0, but the hold of beta keeps its classes
  // registered until beta goes too.
  vcl::UnloadPackage(alpha);  // beta still holds it
  EXPECT_NE(vcl::GetClass("TAlphaPanel"), nullptr);
  vcl::UnloadPackage(beta);
  EXPECT_EQ(vcl::GetClass("TAlphaPanel"), nullptr);
}

TEST_F(Loading, MissingRequiredPackageIsNamedAndNothingStaysLoaded) {
  TempDir dir;
  // Just beta is copied into the fresh folder, so the package it requires is not beside it. The
  // message has to give both file names that were tried, with and without the lib prefix.
  const std::string beta = CopyFixture("beta", dir.path(), "beta.so");
  EXPECT_THAT([&] { vcl::LoadPackage(beta); },
              ThrowsMessage<vcl::EPackageError>(
                  AllOf(HasSubstr("Cannot load the package \"" + beta + "\": "),
                        HasSubstr("requires the package alpha"),
                        HasSubstr("\"" + (dir / "alpha.so").string() + "\""),
                        HasSubstr("\"" + (dir / "libalpha.so").string() + "\""))));
  EXPECT_FALSE(IsMapped(beta));
  EXPECT_TRUE(probe::Take().empty());
}

TEST_F(Loading, PackagesThatRequireEachOtherAreRefusedAndNothingStaysLoaded) {
  // Either end of the cycle: the refusal names the chain, and neither file
  // stays mapped (nor initialized: their units would tell the probe).
  for (const char* first : {"cycle_a", "cycle_b"}) {
    EXPECT_THAT([&] { vcl::LoadPackage(Fixture(first)); },
                ThrowsMessage<vcl::EPackageError>(
                    AllOf(HasSubstr("requires itself through the packages"),
                          HasSubstr(Fixture("cycle_a")), HasSubstr(Fixture("cycle_b")))))
        << first;
    EXPECT_FALSE(IsMapped(Fixture("cycle_a"))) << first;
    EXPECT_FALSE(IsMapped(Fixture("cycle_b"))) << first;
  }
  EXPECT_TRUE(vcl::LoadedPackages().empty());
}

TEST_F(Loading, RequiredPackageIsFoundWithLibPrefix) {
  TempDir dir;
  const std::string beta = CopyFixture("beta", dir.path(), "beta.so");
  CopyFixture("alpha", dir.path(), "libalpha.so");
  vcl::HMODULE module = vcl::LoadPackage(beta);
  // Required packages come before the ones that need them, so index 0 is alpha, and its File shows
  // which of the two possible names was found.
  EXPECT_EQ(vcl::LoadedPackages().at(0).File, (dir / "libalpha.so").string());
  vcl::UnloadPackage(module);
  EXPECT_FALSE(IsMapped((dir / "libalpha.so").string()));
}

// A bare file name is the file in the current folder, whose description
// was read, not a library the dynamic loader would search its path for.
TEST_F(Loading, BareFileNameLoadsTheFileInTheCurrentFolder) {
  TempDir dir;
  CopyFixture("alpha", dir.path(), "alpha.so");
  // Taken before the change of folder, since it is what the destructor of Back returns to.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // Locals are destroyed in reverse order, so back restores the folder before dir is destroyed,
  // also when LoadPackage throws. Declaring it ahead of dir would leave the process standing in
  // the temporary folder while that folder's object goes.
  struct Back {
    std::filesystem::path to;
    ~Back() { std::filesystem::current_path(to); }
  } back{before};
  vcl::HMODULE module = vcl::LoadPackage("alpha.so");
  EXPECT_THAT(probe::Take(), ElementsAre("init AlphaBase", "init AlphaForms"));
  // Asked with the full path, so that the check is about the copy in this folder and not about
  // another file called alpha.so.
  EXPECT_TRUE(IsMapped((dir / "alpha.so").string()));
  vcl::UnloadPackage(module);
  EXPECT_FALSE(IsMapped((dir / "alpha.so").string()));
}

TEST_F(Loading, FailingRequiredPackageFailsTheLoad) {
  // The failure is armed in alpha although the test loads beta, so the error has to pass through
  // the load of the required package.
  probe::FailIn("init AlphaBase");
  // The failure of the required package, then what it means for the one asked for.
  EXPECT_THAT([] { vcl::LoadPackage(Fixture("beta")); },
              ThrowsMessage<vcl::EPackageError>(testing::StartsWith(
                  "Cannot initialize the unit AlphaBase: unit AlphaBase refuses to init; the "
                  "package \"" +
                  Fixture("alpha") + "\" is not loaded; the package \"" + Fixture("beta") +
                  "\" requires it")));
  EXPECT_TRUE(vcl::LoadedPackages().empty());
  EXPECT_FALSE(IsMapped(Fixture("beta")));
}

TEST_F(Loading, UnitOfAnotherLoadedPackageIsRefused) {
  // The clash package has a unit alphabase, which differs from alpha's AlphaBase in case alone.
  // The refusal therefore also shows that unit names are compared without regard to case.
  vcl::HMODULE alpha = vcl::LoadPackage(Fixture("alpha"));
  EXPECT_THAT([] { vcl::LoadPackage(Fixture("clash")); },
              ThrowsMessage<vcl::EPackageError>(
                  AllOf(HasSubstr(Fixture("clash")), HasSubstr("unit alphabase"),
                        HasSubstr("package alpha (\"" + Fixture("alpha") + "\")"))));
  EXPECT_FALSE(IsMapped(Fixture("clash")));
  vcl::UnloadPackage(alpha);

  // Alone it loads; it has no class table.
  vcl::HMODULE clash = vcl::LoadPackage(Fixture("clash"));
  const vcl::TLibModule* entry = ModuleEntry(clash);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Classes, nullptr);
  vcl::UnloadPackage(clash);
}

TEST_F(Loading, FilesThatAreNoPackageLoadNothing) {
  // Each path is paired with a part of the message that tells its case from the others: a shared
  // object without a description, a library that says it is no package, and a file that does not
  // exist.
  const std::pair<std::string, const char*> cases[] = {
      {Fixture("plain"), "no package description"},
      {Fixture("notpkg"), "no package but a library"},
      {Fixture("missing"), "cannot be opened"},
  };
  for (const auto& [path, reason] : cases) {
    const std::string& file = path;  // clang 14 captures no structured binding
    EXPECT_THAT([&] { vcl::LoadPackage(file); },
                ThrowsMessage<vcl::EPackageError>(AllOf(HasSubstr(path), HasSubstr(reason))));
    EXPECT_FALSE(IsMapped(path)) << path;
  }
  EXPECT_TRUE(vcl::LoadedPackages().empty());
}

TEST_F(Loading, UnloadingWhatWasNotLoadedIsRefused) {
  // Its address serves as a handle that no load has returned.
  int not_a_package = 0;
  EXPECT_THAT([&] { vcl::UnloadPackage(&not_a_package); },
              ThrowsMessage<vcl::EPackageError>(HasSubstr("no package loaded with LoadPackage")));
  vcl::HMODULE alpha = vcl::LoadPackage(Fixture("alpha"));
  vcl::UnloadPackage(alpha);
  // A handle whose last load has been released is refused just like one that was never given out.
  EXPECT_THAT([&] { vcl::UnloadPackage(alpha); },
              ThrowsMessage<vcl::EPackageError>(HasSubstr("no package loaded")));
}

}  // namespace
}  // namespace packages_test
