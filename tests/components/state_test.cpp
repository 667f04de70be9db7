// Check boxes, radio buttons and speed buttons keep a keyword; radio groups
// keep an index.
#include <optional>

#include "fixture.h"

namespace components_test {
namespace {

using Regctrls::TIniCheckbox;
using Regctrls::TIniRadioButton;
using Regctrls::TIniRadioGroup;
using Regctrls::TIniSpeedButton;

// Checks how check boxes, radio buttons, speed buttons and radio groups turn a stored value into a
// control state and back. The table tests store one value, put a control in some other state, read
// it and compare. The fixture tests bind several controls to one source and let it read and write
// them together, so the order of binding and the parents count. Hive() is the test's own view of
// the store, used to plant values before a read and to inspect them after a write.
struct StateCase {
  std::optional<std::string> stored;  // nullopt: the item is missing
  bool default_on;
  bool check_box_on;  // what a check box or radio button reads
  bool speed_on;      // what a speed button reads
};

class StateRead : public BindingTest, public ::testing::WithParamInterface<StateCase> {
 protected:
  // The state read into a control that shows the opposite first, so that a
  // read which forgets to call the setter is caught.
  template <class C>
  bool Read(bool expected) {
    // One test calls this three times on the same section and item, so each kind of control reads
    // the same stored value through a new control.
    auto* control = Make<C>("S", "I", source_);
    control->SetDefault(GetParam().default_on);
    // Only the branch that fits C is instantiated, so neither branch has to compile for the other
    // kind of control.
    if constexpr (std::is_same_v<C, TIniSpeedButton>) {
      // In group 0 the button could not go down, and without AllowAllUp a lone down button would
      // refuse to come up. With both set, the starting state and the read can move it either way.
      control->SetGroupIndex(1);
      control->SetAllowAllUp(true);
      control->SetDown(!expected);
      control->ReadValue();
      return control->GetDown();
    } else {
      control->SetChecked(!expected);
      control->ReadValue();
      return control->GetChecked();
    }
  }
  void SetUp() override {
    source_ = MakeSource();
    // A missing item and an empty one differ: with Default on, nullopt reads as on but "" reads as
    // off.
    if (GetParam().stored) Hive().WriteString("S", "I", *GetParam().stored);
  }
  Regctrls::TIniSource* source_ = nullptr;
};

TEST_P(StateRead, OnExactlyForTheOnKeyword) {
  const StateCase& c = GetParam();
  EXPECT_EQ(Read<TIniCheckbox>(c.check_box_on), c.check_box_on);
  EXPECT_EQ(Read<TIniRadioButton>(c.check_box_on), c.check_box_on);
  EXPECT_EQ(Read<TIniSpeedButton>(c.speed_on), c.speed_on);
}

// Each kind knows its own keyword alone: "True" checks a check box but leaves a speed button up,
// and "Down" does the reverse. The match is exact in case and spaces, so "true" and "True " are
// off. Rows with neither on keyword have Default on, so their off result must come from the stored
// text.
INSTANTIATE_TEST_SUITE_P(
    Table, StateRead,
    ::testing::Values(StateCase{"True", false, true, false}, StateCase{"Down", false, false, true},
                      StateCase{"False", true, false, false}, StateCase{"Up", true, false, false},
                      StateCase{"true", true, false, false}, StateCase{"TRUE", true, false, false},
                      StateCase{"down", true, false, false}, StateCase{" True", true, false, false},
                      StateCase{"True ", true, false, false}, StateCase{"1", true, false, false},
                      StateCase{"", true, false, false}, StateCase{"yes", true, false, false},
                      StateCase{std::nullopt, false, false, false},
                      StateCase{std::nullopt, true, true, true}));

TEST_F(BindingTest, DefaultIsHeldAsTheKeyword) {
  Regctrls::TIniSource* source = MakeSource();
  auto* check = Make<TIniCheckbox>("S", "Check", source);
  auto* speed = Make<TIniSpeedButton>("S", "Speed", source);
  check->SetDefault(true);
  speed->SetDefault(true);
  EXPECT_TRUE(check->GetDefault());
  EXPECT_TRUE(speed->GetDefault());
  // The keyword is what a read of a missing item falls back on: seen in the
  // store once the state read from it is written back.
  speed->SetGroupIndex(1);
  // Without a group the fallback "Down" could not take effect, and the write would store "Up".
  speed->SetAllowAllUp(true);
  source->ReadValues();
  source->WriteValues();
  EXPECT_EQ(Hive().ReadString("S", "Check", ""), "True");
  EXPECT_EQ(Hive().ReadString("S", "Speed", ""), "Down");
  // Going back to false shows that the getter follows the property and is not stuck on true.
  check->SetDefault(false);
  speed->SetDefault(false);
  EXPECT_FALSE(check->GetDefault());
  EXPECT_FALSE(speed->GetDefault());
}

TEST_F(BindingTest, WriteAlwaysStoresAKeywordAndNeverDeletes) {
  Regctrls::TIniSource* source = MakeSource();
  Hive().WriteString("S", "Check", "something else");
  auto* check = Make<TIniCheckbox>("S", "Check", source);
  Make<TIniRadioButton>("S", "Radio", source);
  Make<TIniSpeedButton>("S", "Speed", source);
  // "something else" is not the on keyword and the other two items are missing with Default off,
  // so all three controls end up off.
  source->ReadValues();
  source->WriteValues();
  EXPECT_EQ(Hive().ReadString("S", "Check", ""), "False");
  EXPECT_EQ(Hive().ReadString("S", "Radio", ""), "False") << "written even when equal to Default";
  EXPECT_EQ(Hive().ReadString("S", "Speed", ""), "Up");
  check->SetChecked(true);
  // No read comes between, so the value stored must be the control's present state and not the one
  // read earlier.
  source->WriteValues();
  EXPECT_EQ(Hive().ReadString("S", "Check", ""), "True");
  // A grayed check box is not checked.
  check->SetAllowGrayed(true);
  // The third state does not survive a round trip: it is stored as "False", which a later read
  // turns into unchecked.
  check->SetState(vcl::cbGrayed);
  check->WriteValue();
  EXPECT_EQ(Hive().ReadString("S", "Check", ""), "False");
  EXPECT_EQ(check->GetState(), vcl::cbGrayed) << "a write never changes the control";
}

TEST_F(BindingTest, RadioButtonsOfOneParentAreReadInListOrderLastCheckedWins) {
  Regctrls::TIniSource* source = MakeSource();
  auto* panel = new vcl::TPanel(&form_);
  Hive().WriteString("Colour", "Red", "True");
  Hive().WriteString("Colour", "Green", "False");
  Hive().WriteString("Colour", "Blue", "True");
  std::vector<TIniRadioButton*> buttons;
  for (const char* item : {"Red", "Green", "Blue"}) {
    buttons.push_back(Make<TIniRadioButton>("Colour", item, source));
    // Exclusivity comes from the shared parent, not from the shared source or section. Without the
    // panel, Red and Blue would both stay checked.
    buttons.back()->SetParent(panel);
  }
  source->ReadValues();
  EXPECT_FALSE(buttons[0]->GetChecked()) << "Blue, read last, unchecked Red";
  EXPECT_FALSE(buttons[1]->GetChecked());
  EXPECT_TRUE(buttons[2]->GetChecked());
  // Writing settles the conflict in the store: Red's "True" becomes "False", so a later read no
  // longer depends on the order.
  source->WriteValues();
  EXPECT_EQ(Hive().ReadString("Colour", "Red", ""), "False");
  EXPECT_EQ(Hive().ReadString("Colour", "Blue", ""), "True");
}

TEST_F(BindingTest, SpeedButtonsFollowTheirGroupRules) {
  Regctrls::TIniSource* source = MakeSource();
  auto* panel = new vcl::TPanel(&form_);
  Hive().WriteString("Tools", "Push", "Down");
  Hive().WriteString("Tools", "Left", "Down");
  Hive().WriteString("Tools", "Right", "Down");
  Hive().WriteString("Tools", "Toggle", "Up");
  auto* push = Make<TIniSpeedButton>("Tools", "Push", source);  // group 0: never down
  auto* left = Make<TIniSpeedButton>("Tools", "Left", source);
  auto* right = Make<TIniSpeedButton>("Tools", "Right", source);
  auto* toggle = Make<TIniSpeedButton>("Tools", "Toggle", source);
  for (auto* b : {push, left, right, toggle}) b->SetParent(panel);
  left->SetGroupIndex(1);
  right->SetGroupIndex(1);
  toggle->SetGroupIndex(2);
  toggle->SetAllowAllUp(true);
  // Toggle starts down so that its stored "Up" has something to change.
  toggle->SetDown(true);
  source->ReadValues();
  EXPECT_FALSE(push->GetDown());
  EXPECT_FALSE(left->GetDown()) << "Right went down after it and released it";
  EXPECT_TRUE(right->GetDown());
  EXPECT_FALSE(toggle->GetDown()) << "a lone toggle with AllowAllUp can go up";
  source->WriteValues();
  // What is stored is the state the control took, not the text it was given: Push read "Down",
  // refused it and writes "Up".
  EXPECT_EQ(Hive().ReadString("Tools", "Push", ""), "Up");
  EXPECT_EQ(Hive().ReadString("Tools", "Left", ""), "Up");
  EXPECT_EQ(Hive().ReadString("Tools", "Right", ""), "Down");
}

// At most one of the two stored values is set in a row; with neither, the item is missing.
struct IndexCase {
  std::optional<std::string> stored_text;  // written as a string
  std::optional<std::int32_t> stored_int;  // written as an integer
  std::int32_t default_index;
  std::int32_t shown;  // ItemIndex after the read, for a group of three
};

class RadioGroupRead : public BindingTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(RadioGroupRead, PassesTheIndexToTheGroup) {
  const IndexCase& c = GetParam();
  Regctrls::TIniSource* source = MakeSource();
  if (c.stored_int) Hive().WriteInteger("S", "Index", *c.stored_int);
  if (c.stored_text) Hive().WriteString("S", "Index", *c.stored_text);
  auto* group = Make<TIniRadioGroup>("S", "Index", source);
  for (const char* item : {"Red", "Green", "Blue"}) group->GetItems().Add(item);
  // Green is selected beforehand, so a result of -1, 0 or 2 can only come from the read.
  group->SetItemIndex(1);
  group->SetDefault(c.default_index);
  group->ReadValue();
  EXPECT_EQ(group->GetItemIndex(), c.shown);
}

// Default replaces a missing item or text that is no 32-bit integer: "two" and "99999999999" both
// give the Default of 0. An integer outside the group does not fall back: 7 with Default 1 gives
// -1, not 1.
INSTANTIATE_TEST_SUITE_P(
    Table, RadioGroupRead,
    ::testing::Values(IndexCase{std::nullopt, std::nullopt, -1, -1},
                      IndexCase{std::nullopt, std::nullopt, 2, 2},
                      IndexCase{std::nullopt, 0, -1, 0}, IndexCase{std::nullopt, 2, -1, 2},
                      IndexCase{std::nullopt, 7, 1, -1}, IndexCase{std::nullopt, -5, 1, -1},
                      IndexCase{"2", std::nullopt, -1, 2}, IndexCase{"+1", std::nullopt, -1, 1},
                      IndexCase{"two", std::nullopt, 0, 0}, IndexCase{"", std::nullopt, 2, 2},
                      IndexCase{"99999999999", std::nullopt, 0, 0}));

TEST_F(BindingTest, RadioGroupAlwaysWritesItsIndex) {
  Regctrls::TIniSource* source = MakeSource();
  auto* group = Make<TIniRadioGroup>("S", "Index", source);
  group->GetItems().Add("a");
  group->GetItems().Add("b");
  group->GetItems().Add("c");
  group->WriteValue();
  // The fallback 99 differs from both expected indexes, so an item that was not written cannot
  // pass.
  EXPECT_EQ(Hive().ReadInteger("S", "Index", 99), -1) << "no selection writes -1";
  group->SetItemIndex(2);
  group->WriteValue();
  EXPECT_EQ(Hive().ReadInteger("S", "Index", 99), 2);
  group->SetDefault(2);
  group->WriteValue();
  EXPECT_EQ(Hive().ReadInteger("S", "Index", 99), 2) << "written also when equal to Default";
  // Default is not checked against the items: a group of three keeps -12345 as it is.
  group->SetDefault(-12345);
  EXPECT_EQ(group->GetDefault(), -12345);
}

}  // namespace
}  // namespace components_test
