// Clicks on check boxes, radio buttons, radio groups, speed buttons and
// buttons go to the control, whose rules decide; the widgets show the result.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <vector>

#include "fixture.h"

namespace qt_test {
namespace {

using ButtonTest = QtFormTest;

TEST_F(ButtonTest, ACheckBoxCyclesAsTheModelSays) {
  struct Case {
    bool allow_grayed;
    std::vector<vcl::TCheckBoxState> after_each_click;
  };
  const Case cases[] = {
      {false, {vcl::cbChecked, vcl::cbUnchecked}},
      {true, {vcl::cbChecked, vcl::cbGrayed, vcl::cbUnchecked}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allow_grayed ? "AllowGrayed" : "two states");
    auto* box = Add<vcl::TCheckBox>();
    box->SetAllowGrayed(c.allow_grayed);
    int clicks = 0;
    box->SetOnClick([&](vcl::TObject*) { ++clicks; });
    Bind();
    QCheckBox* widget = Widget<QCheckBox>(*box);
    EXPECT_EQ(widget->isTristate(), c.allow_grayed);
    const Qt::CheckState shown[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    for (vcl::TCheckBoxState expected : c.after_each_click) {
      Click(widget);
      EXPECT_EQ(box->GetState(), expected);
      EXPECT_EQ(widget->checkState(), shown[expected]);
    }
    EXPECT_EQ(clicks, static_cast<int>(c.after_each_click.size()));
    qt_.reset();
    delete box;
  }
}

TEST_F(ButtonTest, RadioButtonsOfOneParentExcludeEachOtherThroughTheModel) {
  auto* box = Add<vcl::TGroupBox>();
  box->SetBounds(0, 0, 200, 120);
  auto* first = Add<vcl::TRadioButton>(box, 20);
  auto* second = Add<vcl::TRadioButton>(box, 50);
  auto* elsewhere = Add<vcl::TRadioButton>(nullptr, 150);  // another parent
  first->SetChecked(true);
  elsewhere->SetChecked(true);
  Bind();

  Click(Widget<QRadioButton>(*second));
  EXPECT_TRUE(second->GetChecked());
  EXPECT_FALSE(first->GetChecked());
  EXPECT_TRUE(elsewhere->GetChecked());
  EXPECT_FALSE(Widget<QRadioButton>(*first)->isChecked());
  EXPECT_TRUE(Widget<QRadioButton>(*elsewhere)->isChecked());

  // Qt would uncheck a button without exclusion on a second click; the
  // model keeps it checked.
  Click(Widget<QRadioButton>(*second));
  EXPECT_TRUE(second->GetChecked());
  EXPECT_TRUE(Widget<QRadioButton>(*second)->isChecked());

  // Code may leave none checked; Qt's own exclusion would keep one.
  second->SetChecked(false);
  EXPECT_FALSE(Widget<QRadioButton>(*second)->isChecked());
}

TEST_F(ButtonTest, ARadioGroupsButtonSelectsItsItem) {
  auto* group = Add<vcl::TRadioGroup>();
  group->SetBounds(0, 0, 300, 100);
  group->GetItems().SetText("Light\nDark\nSystem\n");
  group->SetColumns(2);
  std::vector<int> clicked;
  group->SetOnClick([&](vcl::TObject*) { clicked.push_back(group->GetItemIndex()); });
  Bind();
  QList<QRadioButton*> buttons = Widget<QGroupBox>(*group)->findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 3);

  Click(buttons[2]);
  Click(buttons[2]);  // again: still selected, no new click
  Click(buttons[0]);
  EXPECT_EQ(clicked, (std::vector<int>{2, 0}));
  EXPECT_TRUE(buttons[0]->isChecked());
  EXPECT_FALSE(buttons[2]->isChecked());
  group->SetItemIndex(-1);  // none: Qt's own exclusion would keep one
  EXPECT_FALSE(buttons[0]->isChecked());
  // Two columns, filled top to bottom: Light and Dark left, System right.
  EXPECT_EQ(buttons[0]->x(), buttons[1]->x());
  EXPECT_GT(buttons[2]->x(), buttons[0]->x());
}

TEST_F(ButtonTest, SpeedButtonsFollowTheirGroupsRules) {
  auto* a = Add<vcl::TSpeedButton>(nullptr, 0);
  auto* b = Add<vcl::TSpeedButton>(nullptr, 30);
  auto* toggle = Add<vcl::TSpeedButton>(nullptr, 60);
  auto* push = Add<vcl::TSpeedButton>(nullptr, 90);
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  toggle->SetGroupIndex(2);
  toggle->SetAllowAllUp(true);
  int pushes = 0;
  push->SetOnClick([&](vcl::TObject*) { ++pushes; });
  Bind();
  auto down = [&](vcl::TSpeedButton* button) {
    EXPECT_EQ(Widget<QToolButton>(*button)->isChecked(), button->GetDown());
    return button->GetDown();
  };

  QTest::mouseClick(Widget<QToolButton>(*a), Qt::LeftButton);
  QTest::mouseClick(Widget<QToolButton>(*a), Qt::LeftButton);  // no AllowAllUp: stays down
  EXPECT_TRUE(down(a));
  QTest::mouseClick(Widget<QToolButton>(*b), Qt::LeftButton);
  EXPECT_TRUE(down(b));
  EXPECT_FALSE(down(a));

  QTest::mouseClick(Widget<QToolButton>(*toggle), Qt::LeftButton);
  EXPECT_TRUE(down(toggle));
  QTest::mouseClick(Widget<QToolButton>(*toggle), Qt::LeftButton);
  EXPECT_FALSE(down(toggle));

  QTest::mouseClick(Widget<QToolButton>(*push), Qt::LeftButton);
  EXPECT_EQ(pushes, 1);
  EXPECT_FALSE(down(push));
  EXPECT_FALSE(Widget<QToolButton>(*push)->isCheckable());
}

TEST_F(ButtonTest, AButtonsClickFiresOnClick) {
  auto* button = Add<vcl::TButton>();
  int clicks = 0;
  button->SetOnClick([&](vcl::TObject*) { ++clicks; });
  Bind();
  QTest::mouseClick(Widget<QPushButton>(*button), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

// A button with a modal result ends the dialog the form is: its click closes
// the window (the form's Visible turns false), after OnClick; one without
// leaves it open.
TEST_F(ButtonTest, AButtonWithAModalResultClosesTheWindow) {
  auto* apply = Add<vcl::TButton>();
  auto* ok = Add<vcl::TButton>();
  ok->SetModalResult(vcl::mrOk);
  int clicks = 0;
  ok->SetOnClick([&](vcl::TObject*) { ++clicks; });
  Bind();
  QTest::mouseClick(Widget<QPushButton>(*apply), Qt::LeftButton);
  EXPECT_TRUE(qt_->Window()->isVisible());
  QTest::mouseClick(Widget<QPushButton>(*ok), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(qt_->Window()->isVisible());
  EXPECT_FALSE(form_.GetVisible());
}

}  // namespace
}  // namespace qt_test
