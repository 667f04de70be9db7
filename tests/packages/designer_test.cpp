// The designer: registering components on palette pages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vcl/component.h>
#include <vcl/designer.h>
#include <vcl/packages.h>
#include <vcl/typinfo.h>

#include "fixtures/probe.h"
#include "package_files.h"

namespace packages_test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using testing::ThrowsMessage;

// The names come out in page order, so a match with ElementsAre checks the order of registration
// as well as the set of classes.
std::vector<std::string> Names(const vcl::TPalettePage& page) {
  std::vector<std::string> names;
  for (vcl::TComponentClass cls : page.Classes) names.push_back(cls->Name());
  return names;
}
// Pages are listed in the order the palette holds them, which the tests compare with the order of
// registration.
std::vector<std::string> Pages(const vcl::TDesigner& designer) {
  std::vector<std::string> names;
  for (const vcl::TPalettePage& page : designer.Palette()) names.push_back(page.Name);
  return names;
}

// Tests that need a designer make it as a local variable, so it is already destroyed when TearDown
// runs. UnloadAll then deals with packages a test loaded without a designer or left behind when it
// failed.
class Designer : public testing::Test {
 protected:
  void TearDown() override {
    // The failure point is reset before unloading, because unloading runs the packages'
    // finalization and an armed step could fail there and disturb the cleanup.
    probe::FailIn("");
    UnloadAll();
  }
};

TEST_F(Designer, RegisteringWithoutADesignerIsRefused) {
  const vcl::TComponentClass classes[] = {&vcl::TComponent::StaticClass()};
  EXPECT_THAT([&] { vcl::RegisterComponents("Standard", classes); },
              ThrowsMessage<vcl::Exception>(
                  StartsWith("Cannot register components on the palette page \"Standard\": no "
                             "designer is active")));
  // Loading a package as an application does registers nothing, and raises nothing.
  vcl::UnloadPackage(vcl::LoadPackage(Fixture("alpha")));
}

TEST_F(Designer, OnlyOneDesignerIsActiveAtATime) {
  {
    // The inner block ends the life of this designer, so that the checks after it can see the
    // place given up.
    vcl::TDesigner designer;
    EXPECT_EQ(vcl::TDesigner::Active(), &designer);
    // A constructor that throws leaves no object and runs no destructor of its class, so the
    // refused second designer has no chance to clear the entry of the first. The next line checks
    // that.
    EXPECT_THROW(vcl::TDesigner second, vcl::Exception);
    EXPECT_EQ(vcl::TDesigner::Active(), &designer);
  }
  EXPECT_EQ(vcl::TDesigner::Active(), nullptr);
  vcl::TDesigner again;  // the place is free once more
}

TEST_F(Designer, PalettePagesAndClassesKeepRegistrationOrder) {
  vcl::TDesigner designer;
  vcl::HMODULE alpha = designer.LoadPackage(Fixture("alpha"));
  // AlphaBase registers Alpha: TAlphaButton; then AlphaForms registers
  // Alpha Extra: TAlphaPanel and Alpha: TAlphaLabel.
  EXPECT_THAT(Pages(designer), ElementsAre("Alpha", "Alpha Extra"));
  // TAlphaLabel arrives in a later call than TAlphaPanel, yet it joins the existing Alpha page
  // behind TAlphaButton instead of opening a second page of that name.
  EXPECT_THAT(Names(designer.Palette()[0]), ElementsAre("TAlphaButton", "TAlphaLabel"));
  EXPECT_THAT(Names(designer.Palette()[1]), ElementsAre("TAlphaPanel"));

  // The program's own classes join the pages; a class already there stays put.
  const vcl::TComponentClass again[] = {&vcl::TComponent::StaticClass(),
                                        designer.Palette()[0].Classes[0]};
  // The array gives TComponent first and TAlphaButton second. TAlphaButton is on the page already
  // and keeps index 0, while TComponent is appended, so the page ends as button, label,
  // TComponent.
  vcl::RegisterComponents("Alpha", again);
  EXPECT_THAT(Names(designer.Palette()[0]),
              ElementsAre("TAlphaButton", "TAlphaLabel", "TComponent"));

  // Unloading takes the package's classes off; emptied pages go.
  designer.UnloadPackage(alpha);
  // Alpha survives because the program's TComponent is still on it. Alpha Extra held nothing but
  // TAlphaPanel and goes with it.
  EXPECT_THAT(Pages(designer), ElementsAre("Alpha"));
  EXPECT_THAT(Names(designer.Palette()[0]), ElementsAre("TComponent"));
  EXPECT_FALSE(IsMapped(Fixture("alpha")));
}

TEST_F(Designer, BadRegistrationsAreRefused) {
  vcl::TDesigner designer;
  // A valid class stands before the null one, so the empty palette at the end also shows that a
  // refused call adds none of its classes, not even those ahead of the bad entry.
  const vcl::TComponentClass with_null[] = {&vcl::TComponent::StaticClass(), nullptr};
  EXPECT_THROW(vcl::RegisterComponents("Standard", with_null), vcl::EComponentError);
  const vcl::TComponentClass one[] = {&vcl::TComponent::StaticClass()};
  EXPECT_THROW(vcl::RegisterComponents("", one), vcl::EComponentError);
  EXPECT_TRUE(designer.Palette().empty());
}

// The program's own class of a name that the package alpha put on the
// palette: refused, naming alpha, and nothing of it is added.
class TAlphaButton : public vcl::TComponent {
  VCL_CLASS(TAlphaButton)
 public:
  using vcl::TComponent::TComponent;
};
// The static local is built on the first call and the same object is returned from then on.
// Classes are passed around as pointers to it, so its address has to stay the same for the whole
// run.
const vcl::TClassInfo& TAlphaButton::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TAlphaButton>("TAlphaButton", &vcl::TComponent::StaticClass()).Build();
  return info;
}

TEST_F(Designer, ASecondClassOfANameIsRefusedNamingThePackageOfTheFirst) {
  vcl::TDesigner designer;
  designer.LoadPackage(Fixture("alpha"));
  // TComponent alone would be accepted. It comes first so that a registration done class by class
  // would leave a page Mine behind, which the last check of the test rules out.
  const vcl::TComponentClass twins[] = {&vcl::TComponent::StaticClass(),
                                        &TAlphaButton::StaticClass()};
  EXPECT_THAT([&] { vcl::RegisterComponents("Mine", twins); },
              ThrowsMessage<vcl::EComponentError>(StartsWith(
                  "Cannot register the class TAlphaButton on the palette page \"Mine\": the "
                  "package \"" +
                  Fixture("alpha") + "\" put a class of that name on the page \"Alpha\" already")));
  EXPECT_THAT(Pages(designer), ElementsAre("Alpha", "Alpha Extra"));
}

TEST_F(Designer, FailingRegistrationUnloadsThePackage) {
  vcl::TDesigner designer;
  // Called for its side effect: it drops the steps recorded so far, so that the list compared at
  // the end holds this load alone.
  probe::Take();
  probe::FailIn("register AlphaForms");  // after both units put classes on the palette
  EXPECT_THAT([&] { designer.LoadPackage(Fixture("alpha")); },
              ThrowsMessage<vcl::EPackageError>(
                  StartsWith("Cannot register the unit AlphaForms of the package \"" +
                             Fixture("alpha") + "\": unit AlphaForms refuses to register")));
  EXPECT_TRUE(designer.Palette().empty());
  EXPECT_TRUE(vcl::LoadedPackages().empty());
  EXPECT_FALSE(IsMapped(Fixture("alpha")));
  // Both units are initialized before either registers. When AlphaForms then refuses, both are
  // finalized in reverse order, AlphaForms included, since its initialization had succeeded.
  EXPECT_THAT(probe::Take(),
              ElementsAre("init AlphaBase", "init AlphaForms", "register AlphaBase",
                          "register AlphaForms", "final AlphaForms", "final AlphaBase"));
}

TEST_F(Designer, DestroyingTheDesignerUnloadsItsPackages) {
  {
    // Loading beta already brings in alpha, which it requires, and alpha is then loaded once more
    // by name. That gives two entries, not three, and the destructor has to release both holds on
    // alpha before it can be unmapped.
    vcl::TDesigner designer;
    designer.LoadPackage(Fixture("beta"));
    designer.LoadPackage(Fixture("alpha"));
    EXPECT_EQ(vcl::LoadedPackages().size(), 2u);
  }
  EXPECT_TRUE(vcl::LoadedPackages().empty());
  EXPECT_FALSE(IsMapped(Fixture("alpha")));
}

}  // namespace
}  // namespace packages_test
