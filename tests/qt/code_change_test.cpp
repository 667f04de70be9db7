// A change made by code shows in the widget at once, with no event loop in
// between: the binding follows each control's change notices.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QWindow>

#include "fixture.h"

namespace qt_test {
namespace {

using CodeChangeTest = QtFormTest;

TEST_F(CodeChangeTest, ValuesShowAtOnce) {
  auto* edit = Add<vcl::TEdit>();
  auto* masked = Add<vcl::TMaskEdit>();
  masked->SetEditMask("00:00;1;_");
  auto* box = Add<vcl::TCheckBox>();
  auto* radio = Add<vcl::TRadioButton>();
  auto* group = Add<vcl::TRadioGroup>();
  group->GetItems().SetText("a\nb\n");
  auto* speed = Add<vcl::TSpeedButton>();
  speed->SetGroupIndex(1);
  speed->SetAllowAllUp(true);
  Bind();

  edit->SetText("from code");
  EXPECT_EQ(Widget<QLineEdit>(*edit)->text(), "from code");
  masked->SetText("12:3");
  EXPECT_EQ(Widget<QLineEdit>(*masked)->text(), "12:3_");
  masked->SetEditMask("");  // a plain box from here on, holding the old Text
  EXPECT_EQ(Widget<QLineEdit>(*masked)->text(), "12:3 ");

  box->SetState(vcl::cbGrayed);  // by code, also without AllowGrayed
  EXPECT_EQ(Widget<QCheckBox>(*box)->checkState(), Qt::PartiallyChecked);
  box->SetChecked(true);
  EXPECT_EQ(Widget<QCheckBox>(*box)->checkState(), Qt::Checked);

  radio->SetChecked(true);
  EXPECT_TRUE(Widget<QRadioButton>(*radio)->isChecked());
  speed->SetDown(true);
  EXPECT_TRUE(Widget<QToolButton>(*speed)->isChecked());

  group->SetItemIndex(1);
  QList<QRadioButton*> buttons = Widget<QGroupBox>(*group)->findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 2);
  EXPECT_TRUE(buttons[1]->isChecked());
  group->GetItems().Insert(0, "first");  // the selection moves with its item
  buttons = Widget<QGroupBox>(*group)->findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 3);
  EXPECT_EQ(buttons[0]->text(), "first");
  EXPECT_TRUE(buttons[2]->isChecked());
  group->GetItems().Clear();
  EXPECT_TRUE(Widget<QGroupBox>(*group)->findChildren<QRadioButton*>().isEmpty());
}

TEST_F(CodeChangeTest, PlaceLookAndStateShowAtOnce) {
  auto* label = Add<vcl::TLabel>();
  label->SetCaption("&Name");
  vcl::TQtForm& qt = Bind();
  QLabel* widget = Widget<QLabel>(*label);
  EXPECT_EQ(widget->text(), "Name");  // the accelerator mark is not shown

  label->SetBounds(10, 20, 80, 40);  // room for the text: an AutoSize label grows to it
  EXPECT_EQ(widget->geometry(), QRect(10, 20, 80, 40));
  label->SetEnabled(false);
  EXPECT_FALSE(widget->isEnabled());
  label->SetVisible(false);
  EXPECT_FALSE(widget->isVisible());
  label->SetVisible(true);
  EXPECT_TRUE(widget->isVisible());
  label->SetCaption("Phone && fax");
  EXPECT_EQ(widget->text(), "Phone & fax");

  form_.SetCaption("Settings");
  EXPECT_EQ(qt.Window()->windowTitle(), "Settings");
  form_.SetBounds(0, 0, 320, 200);
  EXPECT_EQ(qt.Window()->size(), QSize(320, 200));
  form_.SetVisible(false);
  EXPECT_FALSE(qt.Window()->isVisible());
}

TEST_F(CodeChangeTest, TheWindowSystemsChangesReachTheForm) {
  vcl::TQtForm& qt = Bind();
  // Through the platform, as a window manager would: the widget sees a
  // spontaneous resize.
  qt.Window()->windowHandle()->resize(333, 222);
  QCoreApplication::processEvents();
  EXPECT_EQ(form_.GetWidth(), 333);
  EXPECT_EQ(form_.GetHeight(), 222);

  qt.Window()->close();
  EXPECT_FALSE(form_.GetVisible());
}

}  // namespace
}  // namespace qt_test
