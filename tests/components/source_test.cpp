// The source component: when it opens its store, which store it keeps, and
// which objects its class tests pass on to a branch.
#include <gmock/gmock.h>

#include <filesystem>

#include "fixture.h"

namespace components_test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

using Regctrls::TIniEdit;
using Regctrls::TIniSource;

class SourceTest : public BindingTest {};

// The source is created directly and SetIniFile is never called. Its walks have no entries to
// visit, so they return without the exception that a linked control would cause.
TEST_F(SourceTest, NewSourceHasNoStoreNoListAndWalksDoNothing) {
  auto* source = new TIniSource(&form_);
  EXPECT_EQ(source->GetIniFile(), "");
  EXPECT_EQ(source->GetRegIni(), nullptr);
  EXPECT_EQ(source->GetItems(), nullptr);
  source->ReadValues();
  source->WriteValues();
  EXPECT_FALSE(std::filesystem::exists(scoped_hive_.file())) << "no store operation may happen";
}

TEST_F(SourceTest, OpensOnceUnderTheFirstNameAndKeepsIt) {
  TIniSource* source = MakeSource("Software\\First");
  // Kept to compare addresses: later assignments must leave this same object in place, not open an
  // equal one.
  vcl::TRegIniFile* store = source->GetRegIni();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetFileName(), "Software\\First");
  source->SetIniFile("Software\\Second");
  EXPECT_EQ(source->GetIniFile(), "Software\\Second");
  EXPECT_EQ(source->GetRegIni(), store);
  // An empty name would open the package's store on a fresh source, but here a store is already
  // open and stays.
  source->SetIniFile("");
  EXPECT_EQ(source->GetRegIni(), store);

  auto* edit = Make<TIniEdit>("S", "I", source);
  edit->SetText("value");
  edit->WriteValue();
  // Separate store objects read back what was written. The default "-" stands for a missing value,
  // so the second check shows that nothing went to the store named later.
  EXPECT_EQ(vcl::TRegIniFile("Software\\First").ReadString("S", "I", "-"), "value");
  EXPECT_EQ(vcl::TRegIniFile("Software\\Second").ReadString("S", "I", "-"), "-");
}

TEST_F(SourceTest, EmptyNameOpensTheStoreOfThePackageFile) {
  TIniSource* source = MakeSource("");
  ASSERT_NE(source->GetRegIni(), nullptr);
  // The components run from the package, so the package's file names the
  // store, not the test program that loaded it.
  EXPECT_EQ(source->GetRegIni()->GetFileName(), "zanReg.so");
  // The name taken from the package shows only in the store; the property keeps the empty string
  // it was given.
  EXPECT_EQ(source->GetIniFile(), "");
}

TEST_F(SourceTest, DesignModeOnlyRecordsTheName) {
  // Set on the form, yet it holds for the sources the form owns: neither name opens a store below,
  // not even the empty one, which does so at run time.
  form_.SetDesigning(true);
  for (const char* name : {"Software\\Designed", ""}) {
    auto* source = new TIniSource(&form_);
    source->SetIniFile(name);
    EXPECT_EQ(source->GetIniFile(), name);
    EXPECT_EQ(source->GetRegIni(), nullptr);
  }
  EXPECT_FALSE(std::filesystem::exists(scoped_hive_.file()));
}

// One way for a source to end up without a store, and the words its error must give for it.
struct NoStoreCase {
  const char* label;
  // Also decides whether the test assigns a file name, so that each case has a single cause.
  bool designing;
  const char* reason;
};

class TransferWithoutStore : public BindingTest,
                             public ::testing::WithParamInterface<NoStoreCase> {};

TEST_P(TransferWithoutStore, RaisesNamingTheSourceAndChangesNothing) {
  form_.SetDesigning(GetParam().designing);
  auto* source = new TIniSource(&form_);
  source->SetName("Settings");
  // With a name assigned, design mode is the only thing left that keeps the store closed.
  if (GetParam().designing) source->SetIniFile(kStore);
  auto* edit = Make<TIniEdit>("S", "I", source);
  edit->SetName("UserName");
  // The blanks at both ends would reveal even a trim of the text by a failed transfer.
  edit->SetText("  keep me  ");
  // Both transfers run on the same edit, so the write also starts from text that the failed read
  // had to leave alone.
  for (auto transfer : {&TIniEdit::ReadValue, &TIniEdit::WriteValue}) {
    // A transfer without a store must not look like success.
    EXPECT_THAT([&] { (edit->*transfer)(); },
                ThrowsMessage<vcl::Exception>(
                    AllOf(HasSubstr("TIniSource Settings has no open store"),
                          HasSubstr("TIniEdit UserName"), HasSubstr(GetParam().reason))));
    EXPECT_EQ(edit->GetText(), "  keep me  ");
  }
  // The linked edit makes the walk fail, where a source with an empty list walks quietly.
  EXPECT_THROW(source->ReadValues(), vcl::Exception);
  // Objects that take no branch are still passed over quietly.
  EXPECT_NO_THROW(source->ReadValue(nullptr));
  EXPECT_NO_THROW(source->WriteValue(source));
  // The error must come before the hive is touched, so no file may appear.
  EXPECT_FALSE(std::filesystem::exists(scoped_hive_.file()));
}

INSTANTIATE_TEST_SUITE_P(Cases, TransferWithoutStore,
                         ::testing::Values(NoStoreCase{"NeverAssigned", false,
                                                       "never assigned at run time"},
                                           NoStoreCase{"Designing", true, "design mode"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SourceTest, FailedOpenRaisesAndTheNextAssignmentTriesAgain) {
  // Content that cannot be read as a hive makes the open fail.
  testing_support::WriteFile(scoped_hive_.file(), "this is not a hive");
  auto* source = new TIniSource(&form_);
  EXPECT_THROW(source->SetIniFile(kStore), vcl::ERegistryException);
  // The name is recorded even though the open failed, while the store stays null.
  EXPECT_EQ(source->GetIniFile(), kStore);
  EXPECT_EQ(source->GetRegIni(), nullptr);
  std::filesystem::remove(scoped_hive_.file());
  // This is the name the property already holds. The setter must still try to open while there is
  // no store; skipping equal names would leave the source without one for good.
  source->SetIniFile(kStore);
  EXPECT_NE(source->GetRegIni(), nullptr);
}

// Adds nothing to its base, so a source can only take it by testing for the base class, not for
// the exact class.
class TMyEdit : public TIniEdit {
 public:
  using TIniEdit::TIniEdit;
};

TEST_F(SourceTest, ClassTestsTakeDerivedClassesAndPassOverOthers) {
  TIniSource* source = MakeSource();
  Hive().WriteString("S", "I", "stored");
  // Left unlinked, so the text can only come from the direct ReadValue call on the source.
  auto* derived = Make<TMyEdit>("S", "I", nullptr);
  source->ReadValue(derived);
  EXPECT_EQ(derived->GetText(), "stored");

  auto* plain = new vcl::TEdit(&form_);
  plain->SetText("untouched");
  source->AddItem(plain);
  // The list takes any object, even the source itself; the walks pass over it and it keeps its
  // entry.
  source->AddItem(source);
  source->ReadValues();
  source->WriteValues();
  EXPECT_EQ(plain->GetText(), "untouched");
  EXPECT_EQ(Entries(*source), (std::vector<vcl::TObject*>{plain, source}));
}

// A bound control that is also another framework object, linked through the
// TObject of that other base.
class TListAndEdit : public vcl::TStringList, public TIniEdit {
 public:
  explicit TListAndEdit(vcl::TComponent* owner) : TIniEdit(owner) {}
};

// A source finds each class's branch once and keeps it for the next objects
// of that class: every object of a walk over more classes than it keeps at
// once, each class met again after the others, still takes its own branch.
TEST_F(SourceTest, ClassTestsHoldInAWalkOverManyClassesAndThroughAnyBase) {
  TIniSource* source = MakeSource();
  auto* edit = Make<TIniEdit>("S", "Edit", source);
  auto* derived = Make<TMyEdit>("S", "Derived", source);
  auto* mask = Make<Regctrls::TIniMaskEdit>("S", "Mask", source);
  auto* check = Make<Regctrls::TIniCheckbox>("S", "Check", source);
  auto* radio = Make<Regctrls::TIniRadioButton>("S", "Radio", source);
  auto* group = Make<Regctrls::TIniRadioGroup>("S", "Group", source);
  // The group needs three entries, since the first round selects index 2.
  for (const char* item : {"a", "b", "c"}) group->GetItems().Add(item);
  auto* speed = Make<Regctrls::TIniSpeedButton>("S", "Speed", source);
  // A speed button stays down only in a group with a nonzero index, and AllowAllUp lets the only
  // button of that group come up again in the second round.
  speed->SetGroupIndex(1);
  speed->SetAllowAllUp(true);
  auto* both = new TListAndEdit(&form_);  // owned by the form
  both->SetSection("S");
  both->SetItem("Both");
  // This pointer leads to the string list's side of the object, so the source has to find the
  // bound edit from there.
  vcl::TObject* list_part = static_cast<vcl::TStringList*>(both);
  source->AddItem(list_part);
  auto* plain_edit = new vcl::TEdit(&form_);
  auto* plain_check = new vcl::TCheckBox(&form_);
  vcl::TStringList not_a_component;
  for (vcl::TObject* other :
       {static_cast<vcl::TObject*>(plain_edit), static_cast<vcl::TObject*>(plain_check),
        static_cast<vcl::TObject*>(&not_a_component), static_cast<vcl::TObject*>(source)})
    source->AddItem(other);
  source->AddItem(edit);  // each class met again after all the others
  source->AddItem(speed);

  // The second round reverses the first: True becomes False, index 2 becomes 1, Down becomes Up.
  // An object skipped in that round would still show its old state and fail.
  for (int round = 0; round < 2; ++round) {
    const bool on = round == 0;
    const std::string text = on ? "first" : "second";
    for (const char* item : {"Edit", "Derived", "Mask", "Both"})
      Hive().WriteString("S", item, text + " " + item);
    Hive().WriteString("S", "Check", on ? "True" : "False");
    Hive().WriteString("S", "Radio", on ? "True" : "False");
    Hive().WriteString("S", "Group", on ? "2" : "1");
    Hive().WriteString("S", "Speed", on ? "Down" : "Up");
    source->ReadValues();
    EXPECT_EQ(edit->GetText(), text + " Edit");
    EXPECT_EQ(derived->GetText(), text + " Derived");
    EXPECT_EQ(mask->GetText(), text + " Mask");
    EXPECT_EQ(static_cast<TIniEdit*>(both)->GetText(), text + " Both");
    EXPECT_EQ(check->GetChecked(), on);
    EXPECT_EQ(radio->GetChecked(), on);
    EXPECT_EQ(group->GetItemIndex(), on ? 2 : 1);
    EXPECT_EQ(speed->GetDown(), on);
    EXPECT_EQ(plain_edit->GetText(), "");
    EXPECT_FALSE(plain_check->GetChecked());
  }
  // Being passed over also means that no walk put a string into the list.
  EXPECT_EQ(not_a_component.GetCount(), 0);
  // A local object, taken out here by hand, so the list checked below no longer holds it.
  source->RemoveItem(&not_a_component);
  delete both;  // leaves the list, though linked through its other base
  // Fourteen entries were linked; without the string list and the deleted control twelve remain,
  // with edit and speed still there twice.
  EXPECT_EQ(Entries(*source),
            (std::vector<vcl::TObject*>{edit, derived, mask, check, radio, group, speed, plain_edit,
                                        plain_check, source, edit, speed}));
}

TEST_F(SourceTest, ReadValueUsesThisSourcesStoreWithTheControlsOwnAddress) {
  TIniSource* mine = MakeSource("Software\\Mine");
  TIniSource* other = MakeSource("Software\\Other");
  vcl::TRegIniFile("Software\\Mine").WriteString("S", "I", "from mine");
  auto* edit = Make<TIniEdit>("S", "I", other);
  // Section and item come from the control, the store from the source that is called. The edit's
  // own source has no such value, so "from mine" proves which store was read.
  mine->ReadValue(edit);
  EXPECT_EQ(edit->GetText(), "from mine");
  // Without any source of its own, the control still gives its section and item to the one that
  // reads it.
  auto* unlinked = Make<TIniEdit>("S", "I", nullptr);
  mine->ReadValue(unlinked);
  EXPECT_EQ(unlinked->GetText(), "from mine");
}

}  // namespace
}  // namespace components_test
