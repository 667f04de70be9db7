// Buttons: push buttons, check boxes, radio buttons and speed buttons, with
// the rules that tie siblings together.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "vcl/vcl.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Drives the button classes directly, with no store or form file behind them. Handlers on OnClick
// count or record events, so the tests see both the state a call leaves and the notices it sends.
// Radio buttons are tested on two panels to tell siblings from strangers, and speed buttons run
// through tables of steps that compare the whole set after each one. Parents and group indexes are
// set before buttons are pressed, since they decide which other buttons react.
TEST(Button, ClickFiresOnClickAndHasNoCheckedState) {
  vcl::TButton button(nullptr);
  int clicks = 0;
  button.SetOnClick([&](vcl::TObject* sender) {
    EXPECT_EQ(sender, &button);
    ++clicks;
  });
  button.Click();
  // Disabling does not stop a Click made by code, so the count reaches 2.
  button.SetEnabled(false);
  button.Click();
  EXPECT_EQ(clicks, 2);
  vcl::TButtonControl& base = button;
  // Called through the base class, the setter is accepted but leaves a push button unchecked.
  base.SetChecked(true);
  EXPECT_FALSE(base.GetChecked());
}

// The length of states is also the number of clicks the test makes.
struct ClickCase {
  bool allow_grayed;
  std::vector<vcl::TCheckBoxState> states;  // after each click, from unchecked
};

class CheckBoxClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(CheckBoxClick, CyclesAndFiresOnClickForEachChange) {
  vcl::TCheckBox box(nullptr);
  box.SetAllowGrayed(GetParam().allow_grayed);
  std::vector<vcl::TCheckBoxState> seen;
  // The state is read inside the handler, so it must already be the new one when the event fires.
  // A lost or doubled event changes the length of seen.
  box.SetOnClick([&](vcl::TObject*) { seen.push_back(box.GetState()); });
  for (std::size_t i = 0; i < GetParam().states.size(); ++i) box.Click();
  EXPECT_EQ(seen, GetParam().states);
}

// One click more than a full round shows that the cycle starts again: with grayed allowed, the
// fourth click gives checked, as the first did.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckBoxClick,
    ::testing::Values(
        ClickCase{false, {vcl::cbChecked, vcl::cbUnchecked, vcl::cbChecked}},
        ClickCase{true, {vcl::cbChecked, vcl::cbGrayed, vcl::cbUnchecked, vcl::cbChecked}}));

TEST(CheckBox, CheckedIsExactlyTheCheckedState) {
  vcl::TCheckBox box(nullptr);
  int clicks = 0;
  box.SetOnClick([&](vcl::TObject*) { ++clicks; });
  box.SetChecked(true);
  EXPECT_EQ(box.GetState(), vcl::cbChecked);
  box.SetState(vcl::cbGrayed);  // code may gray a box that does not allow it
  EXPECT_FALSE(box.GetChecked());
  box.SetChecked(false);
  EXPECT_EQ(box.GetState(), vcl::cbUnchecked);
  // The box is already unchecked, so this adds no event. The three counted are checking, graying
  // and unchecking.
  box.SetChecked(false);
  EXPECT_EQ(clicks, 3) << "OnClick fires for changes by code, once each";
  box.SetState(vcl::cbGrayed);
  box.Click();
  EXPECT_EQ(box.GetState(), vcl::cbUnchecked) << "a click leaves grayed for unchecked";
  box.SetName("Remember");
  // The value 7 is no check box state. The setter throws with the class and name of the control,
  // and the state from before the call stays.
  EXPECT_THAT([&] { box.SetState(static_cast<vcl::TCheckBoxState>(7)); },
              ThrowsMessage<vcl::EPropertyError>(HasSubstr("TCheckBox Remember ")));
  EXPECT_EQ(box.GetState(), vcl::cbUnchecked);
}

// Two parents with radio buttons each; exclusivity stays within a parent.
class RadioButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    // The panels have no owner and are only placed on the form, while the buttons are owned by
    // form_ and placed on a panel. Parent, not owner, is what separates the two sets.
    for (vcl::TPanel* p : {&left_, &right_}) p->SetParent(&form_);
    for (int i = 0; i < 3; ++i) {
      left.push_back(new vcl::TRadioButton(&form_));
      left.back()->SetParent(&left_);
      right.push_back(new vcl::TRadioButton(&form_));
      right.back()->SetParent(&right_);
    }
  }
  std::vector<bool> Checked(const std::vector<vcl::TRadioButton*>& buttons) {
    std::vector<bool> out;
    for (auto* b : buttons) out.push_back(b->GetChecked());
    return out;
  }
  // Members are destroyed in reverse order, so the panels go before form_, which owns the buttons.
  // The two vectors hold plain pointers and free nothing.
  vcl::TForm form_{nullptr};
  vcl::TPanel left_{nullptr}, right_{nullptr};
  std::vector<vcl::TRadioButton*> left, right;
};

TEST_F(RadioButtons, CheckingOneUnchecksTheOthersOfItsParentOnly) {
  // This button is checked first, so that the later changes on the left panel would show if they
  // reached across.
  right[2]->SetChecked(true);
  left[0]->SetChecked(true);
  left[1]->Click();
  EXPECT_EQ(Checked(left), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Checked(right), (std::vector<bool>{false, false, true}));
  // Other controls of the parent are left alone.
  auto* box = new vcl::TCheckBox(&form_);
  box->SetParent(&left_);
  box->SetChecked(true);
  left[2]->SetChecked(true);
  EXPECT_TRUE(box->GetChecked());
  EXPECT_EQ(Checked(left), (std::vector<bool>{false, false, true}));
}

// A radio button of a class of its own still takes part.
class TOwnRadio : public vcl::TRadioButton {
 public:
  using vcl::TRadioButton::TRadioButton;
};

// TOwnRadio adds no behaviour, only another class, so a search for siblings by exact class would
// miss it. Mixing it with check boxes and a speed button also shows that the search does not stop
// at the first control of another kind.
TEST_F(RadioButtons, ButtonsOfEveryRadioClassGoOffAmongControlsOfOtherClasses) {
  // Runs of one class and single controls, in turn, after left[0..2].
  auto* own_a = new TOwnRadio(&form_);
  auto* box_a = new vcl::TCheckBox(&form_);
  auto* box_b = new vcl::TCheckBox(&form_);
  auto* own_b = new TOwnRadio(&form_);
  auto* speed = new vcl::TSpeedButton(&form_);
  auto* plain = new vcl::TRadioButton(&form_);
  auto* own_c = new TOwnRadio(&form_);
  // The order of this list is the order of joining the panel, which puts other controls between
  // the radio buttons.
  for (vcl::TControl* c :
       std::initializer_list<vcl::TControl*>{own_a, box_a, box_b, own_b, speed, plain, own_c})
    c->SetParent(&left_);
  box_a->SetChecked(true);
  box_b->SetChecked(true);
  speed->SetGroupIndex(1);
  speed->SetDown(true);
  const std::vector<vcl::TRadioButton*> radios{left[0], left[1], left[2], own_a,
                                               own_b,   plain,   own_c};
  for (std::size_t on = 0; on < radios.size(); ++on) {
    // Each of the seven radio buttons is checked in turn, so the one to release lies directly
    // before it in the list, or nowhere in the first round.
    radios[on]->SetChecked(true);
    std::vector<bool> expected(radios.size(), false);
    expected[on] = true;
    EXPECT_EQ(Checked(radios), expected) << "after checking radio " << on;
  }
  EXPECT_TRUE(box_a->GetChecked() && box_b->GetChecked() && speed->GetDown());
}

TEST_F(RadioButtons, UncheckingNeverChecksAnotherAndFiresNothing) {
  std::vector<int> clicks(3, 0);
  // i is captured by value because it changes with the loop; clicks is shared by reference.
  for (int i = 0; i < 3; ++i) left[i]->SetOnClick([&clicks, i](vcl::TObject*) { ++clicks[i]; });
  left[0]->SetChecked(true);
  left[1]->SetChecked(true);
  left[1]->SetChecked(false);
  left[1]->Click();
  left[1]->Click();  // already checked: nothing changes
  EXPECT_EQ(Checked(left), (std::vector<bool>{false, true, false}));
  // Button 0 fired once, when checked, and not when button 1 released it. Button 1 fired for
  // SetChecked(true) and for the first Click; its unchecking and the second Click were silent.
  EXPECT_EQ(clicks, (std::vector<int>{1, 2, 0}));
}

TEST_F(RadioButtons, ButtonsWithoutParentOrMovedAwayAreAlone) {
  vcl::TRadioButton a(nullptr), b(nullptr);
  a.SetChecked(true);
  b.SetChecked(true);
  EXPECT_TRUE(a.GetChecked() && b.GetChecked());
  left[0]->SetChecked(true);
  left[0]->SetParent(&right_);
  EXPECT_TRUE(left[0]->GetChecked()) << "moving is not checking: nothing changes";
  // For a while the right panel holds a checked newcomer; the next check among its new siblings is
  // what releases it.
  right[0]->SetChecked(true);
  EXPECT_FALSE(left[0]->GetChecked());
}

// Speed buttons: a scenario of steps on buttons of two parents, each step
// followed by which buttons are down.
struct SpeedButtonSetup {
  int parent;  // 0 or 1
  std::int32_t group;
  bool allow_all_up;
};

// button is an index into the case's buttons, and down_after has one entry for each of them in the
// same order.
struct SpeedStep {
  int button;
  enum { Down, Up, Click, Group0, AllowAllUp } action;
  std::vector<bool> down_after;
};

struct SpeedCase {
  // This becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::vector<SpeedButtonSetup> buttons;
  std::vector<SpeedStep> steps;
};

class SpeedButtonGroups : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedButtonGroups, FollowTheGroupRules) {
  vcl::TForm form(nullptr);
  vcl::TPanel* parents[] = {new vcl::TPanel(&form), new vcl::TPanel(&form)};
  std::vector<vcl::TSpeedButton*> buttons;
  for (const SpeedButtonSetup& setup : GetParam().buttons) {
    auto* b = new vcl::TSpeedButton(&form);
    b->SetParent(parents[setup.parent]);
    b->SetGroupIndex(setup.group);
    // AllowAllUp spreads to the group's other buttons on the same parent, so a case gives all
    // buttons of one such group the same value.
    b->SetAllowAllUp(setup.allow_all_up);
    buttons.push_back(b);
  }
  int step_no = 0;
  for (const SpeedStep& step : GetParam().steps) {
    vcl::TSpeedButton* b = buttons[static_cast<std::size_t>(step.button)];
    switch (step.action) {
      case SpeedStep::Down:
        b->SetDown(true);
        break;
      case SpeedStep::Up:
        b->SetDown(false);
        break;
      case SpeedStep::Click:
        b->Click();
        break;
      case SpeedStep::Group0:
        b->SetGroupIndex(0);
        break;
      case SpeedStep::AllowAllUp:
        b->SetAllowAllUp(true);
        break;
    }
    // All buttons are compared, not just the one acted on, so a sibling wrongly released or left
    // down shows too.
    std::vector<bool> down;
    for (auto* x : buttons) down.push_back(x->GetDown());
    EXPECT_EQ(down, step.down_after) << "after step " << step_no;
    ++step_no;
  }
}

using S = SpeedStep;
// Without AllowAllUp, neither Up nor Click raises a group's down button; only pressing another one
// does. In AllowAllUpSpreadsThroughTheGroup, button 1 refuses to go up until the property is set
// on button 0, then obeys. Button 2 has the same group index on the other panel and still refuses.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, SpeedButtonGroups,
    ::testing::Values(SpeedCase{"PushButtonNeverDown",
                                {{0, 0, true}},
                                {{0, S::Down, {false}}, {0, S::Click, {false}}}},
                      SpeedCase{"GroupKeepsOneDown",
                                {{0, 1, false}, {0, 1, false}, {0, 1, false}},
                                {{0, S::Down, {true, false, false}},
                                 {1, S::Down, {false, true, false}},
                                 {1, S::Up, {false, true, false}},
                                 {1, S::Click, {false, true, false}},
                                 {2, S::Click, {false, false, true}}}},
                      SpeedCase{"AllowAllUpLetsTheLastGoUp",
                                {{0, 1, true}, {0, 1, true}},
                                {{0, S::Click, {true, false}},
                                 {0, S::Click, {false, false}},
                                 {1, S::Down, {false, true}},
                                 {1, S::Up, {false, false}}}},
                      SpeedCase{"OtherGroupsAndParentsDoNotInterfere",
                                {{0, 1, false}, {0, 2, false}, {1, 1, false}},
                                {{0, S::Down, {true, false, false}},
                                 {1, S::Down, {true, true, false}},
                                 {2, S::Down, {true, true, true}}}},
                      SpeedCase{"AllowAllUpSpreadsThroughTheGroup",
                                {{0, 1, false}, {0, 1, false}, {1, 1, false}},
                                {{1, S::Down, {false, true, false}},
                                 {1, S::Up, {false, true, false}},
                                 {0, S::AllowAllUp, {false, true, false}},
                                 {1, S::Up, {false, false, false}},
                                 {2, S::Down, {false, false, true}},
                                 {2, S::Up, {false, false, true}}}},  // other parent: not spread
                      SpeedCase{"LeavingForGroupZeroGoesUp",
                                {{0, 1, false}},
                                {{0, S::Down, {true}}, {0, S::Group0, {false}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpeedButton, JoiningAGroupDownReleasesItsButtonAndClickAlwaysFires) {
  vcl::TPanel panel(nullptr);
  vcl::TSpeedButton a(nullptr), b(nullptr);
  a.SetParent(&panel);
  b.SetParent(&panel);
  a.SetGroupIndex(1);
  a.SetDown(true);
  b.SetGroupIndex(2);
  b.SetDown(true);
  // Both buttons are down, which two groups allow. On joining group 1 the newcomer stays down and
  // the button already there is released.
  b.SetGroupIndex(1);
  EXPECT_FALSE(a.GetDown());
  EXPECT_TRUE(b.GetDown());
  int clicks = 0;
  b.SetOnClick([&](vcl::TObject*) { ++clicks; });
  b.SetDown(false);  // ignored: no AllowAllUp
  b.Click();         // stays down, still a click
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b.GetDown());
  b.SetName("Bold");
  // A negative group index is refused, and the message names the class and the control.
  EXPECT_THAT([&] { b.SetGroupIndex(-1); },
              ThrowsMessage<vcl::EPropertyError>(HasSubstr("TSpeedButton Bold ")));
}

}  // namespace
