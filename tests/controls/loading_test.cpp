// Loaded(): what controls keep while a form loads and how they settle
// afterwards, with csLoading set as the form reader sets it.
#include <gtest/gtest.h>

#include <vector>

#include "loading.h"
#include "vcl/vcl.h"

namespace {

using controls_test::ScopedLoading;

TEST(RadioGroupLoading, ItemIndexBeforeItemsIsAppliedByLoaded) {
  // The group ends up with three items, so 0 to 2 are valid: 2 and 0 survive the load, while 3,
  // one past the end, and -7 settle at -1.
  struct Case {
    std::int32_t streamed;
    std::int32_t loaded;
  };
  for (Case c : {Case{2, 2}, Case{0, 0}, Case{3, -1}, Case{-7, -1}}) {
    vcl::TRadioGroup group(nullptr);
    int clicks = 0;
    group.SetOnClick([&](vcl::TObject*) { ++clicks; });
    {
      // The end of this scope finishes the load, so the checks below see the group after Loaded();
      // group is declared outside and is still alive then.
      ScopedLoading loading{&group};
      group.SetItemIndex(c.streamed);  // the file gives ItemIndex first
      EXPECT_EQ(group.GetItemIndex(), c.streamed) << "kept as read";
      group.GetItems().SetText("Red\nGreen\nBlue");
    }
    EXPECT_EQ(group.GetItemIndex(), c.loaded) << c.streamed;
    EXPECT_EQ(clicks, 0) << "no event for what the form says";
    EXPECT_FALSE(group.GetComponentState().Contains(vcl::csLoading));
    // Removes item 2, the last one. Where 2 was selected, the index has to drop to -1 at once,
    // without another Loaded().
    group.GetItems().Delete(group.GetItems().GetCount() - 1);
    if (c.loaded == 2) {
      EXPECT_EQ(group.GetItemIndex(), -1) << "rules apply again";
    }
  }
}

TEST(SpeedButtonLoading, StreamedDownSurvivesAndLoadedSettlesTheGroup) {
  vcl::TPanel panel(nullptr);
  std::vector<vcl::TSpeedButton*> b;
  for (int i = 0; i < 4; ++i) {
    b.push_back(new vcl::TSpeedButton(&panel));
    b.back()->SetParent(&panel);
  }
  {
    ScopedLoading loading{b[0], b[1], b[2], b[3]};
    // Written order: AllowAllUp, Down, GroupIndex. Down arrives while the
    // button still has group 0, and before AllowAllUp is known to be false.
    b[0]->SetDown(true);
    b[0]->SetGroupIndex(1);
    b[1]->SetGroupIndex(1);
    b[2]->SetDown(true);  // a push button that the file says is down
    // Only b[3] sets this, before it joins group 1, so b[1] shows whether the value has spread to
    // the rest of the group.
    b[3]->SetAllowAllUp(true);
    b[3]->SetGroupIndex(1);
    EXPECT_TRUE(b[0]->GetDown());
    EXPECT_FALSE(b[1]->GetAllowAllUp()) << "not spread while loading";
  }
  EXPECT_TRUE(b[0]->GetDown());
  EXPECT_FALSE(b[2]->GetDown()) << "group 0 is never down";
  // Pressing b[1] must release b[0], which shows that the two share one exclusive group after the
  // load.
  b[1]->SetDown(true);
  EXPECT_FALSE(b[0]->GetDown());
}

TEST(SpeedButtonLoading, TwoStreamedDownInOneGroupKeepTheFirst) {
  vcl::TPanel panel(nullptr);
  vcl::TSpeedButton a(nullptr), b(nullptr);
  a.SetParent(&panel);
  b.SetParent(&panel);
  {
    // Both buttons stay down until this scope ends; Loaded() then runs for a before b, and a is
    // the one that keeps its state.
    ScopedLoading loading{&a, &b};
    for (vcl::TSpeedButton* x : {&a, &b}) {
      x->SetDown(true);
      x->SetGroupIndex(3);
    }
    EXPECT_TRUE(a.GetDown() && b.GetDown());
  }
  EXPECT_TRUE(a.GetDown());
  EXPECT_FALSE(b.GetDown());
}

TEST(ControlLoading, EventsWaitButStateIsTaken) {
  vcl::TForm form(nullptr);
  auto* radio = new vcl::TRadioButton(&form);
  auto* other = new vcl::TRadioButton(&form);
  auto* mask = new vcl::TMaskEdit(&form);
  radio->SetParent(&form);
  other->SetParent(&form);
  // Checked outside the load and before the handlers are attached. Checking radio must still turn
  // this one off, although radio itself is loading.
  other->SetChecked(true);
  int events = 0;
  radio->SetOnClick([&](vcl::TObject*) { ++events; });
  mask->SetOnChange([&](vcl::TObject*) { ++events; });
  {
    ScopedLoading loading{radio, mask};
    radio->SetChecked(true);
    mask->SetText("(555) 123-4567");
    mask->SetEditMask("(999) 000-0000;1;_");
  }
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(radio->GetChecked());
  EXPECT_FALSE(other->GetChecked());
  EXPECT_EQ(mask->GetText(), "(555) 123-4567");
  // Unchecks radio first so that Click() has a change to make; the two calls together must raise
  // exactly one event.
  radio->SetChecked(false);
  radio->Click();
  EXPECT_EQ(events, 1);
}

}  // namespace
