// The example settings form as a person uses it: what they enter in the
// widgets reaches the hive through WriteValues, and its screenshot is the
// form's size.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <Regctrls.h>

#include <memory>
#include <string>

#include "fixture.h"
#include "support/temp_dir.h"

namespace qt_test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// The test reads this key back after WriteValues, so it has to be the one that the form's Store
// writes to.
constexpr const char* kStore = "Software\\inicontrols\\Example";

class ExampleFormTest : public ::testing::Test {
 protected:
  // The order matters: the form is loaded, its store fills the controls, and only then are the
  // widgets bound, so they start out with the stored or default values.
  ExampleFormTest() {
    form_ = vcl::ReadFormFile(std::string(INICONTROLS_SOURCE_DIR) + "/examples/settings.form");
    store_ = dynamic_cast<Regctrls::TIniSource*>(form_->FindComponent("Store"));
    store_->ReadValues();
    qt_ = std::make_unique<vcl::TQtForm>(dynamic_cast<vcl::TForm&>(*form_));
  }

  template <class W>
  W* Widget(const char* name) {
    // A missing name, a component that is not a control and a widget of another type all end in
    // null. The failure is recorded with the name, and null is still returned.
    auto* control = dynamic_cast<vcl::TControl*>(form_->FindComponent(name));
    auto* widget = control != nullptr ? dynamic_cast<W*>(qt_->WidgetOf(*control)) : nullptr;
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  testing_support::ScopedHive hive_;  // before the form: its store opens as it loads
  std::unique_ptr<vcl::TComponent> form_;
  // Owned by form_, so it is never deleted here.
  Regctrls::TIniSource* store_ = nullptr;
  std::unique_ptr<vcl::TQtForm> qt_;  // goes before the form
};

TEST_F(ExampleFormTest, WhatAPersonEntersIsStored) {
  qt_->Show();
  QLineEdit* name = Widget<QLineEdit>("UserName");
  EXPECT_EQ(name->text(), "Ada Lovelace");  // the default, read before binding
  // With the old text selected, the first key replaces it.
  name->selectAll();
  QTest::keyClicks(name, "Grace Hopper");
  QLineEdit* phone = Widget<QLineEdit>("Phone");
  phone->selectAll();
  // Only digits are typed. The mask supplies the punctuation, so "4155550123" is stored as "(415)
  // 555-0123".
  QTest::keyClicks(phone, "4155550123");
  Click(Widget<QCheckBox>("StartMinimized"));
  Click(Widget<QRadioButton>("Imperial"));
  // The second button has item index 1, the number read back for Theme below.
  Click(Widget<QGroupBox>("Theme")->findChildren<QRadioButton*>().at(1));
  QTest::mouseClick(Widget<QToolButton>("BoldButton"), Qt::LeftButton);
  QTest::mouseClick(Widget<QToolButton>("WrapButton"), Qt::LeftButton);

  store_->WriteValues();
  vcl::TRegIniFile hive(kStore);
  // The defaults "?" and -9 are values the form would not write, so a missing entry cannot pass
  // for a stored one.
  EXPECT_EQ(hive.ReadString("User", "Name", "?"), "Grace Hopper");
  EXPECT_EQ(hive.ReadString("User", "Phone", "?"), "(415) 555-0123");
  EXPECT_EQ(hive.ReadString("Options", "StartMinimized", "?"), "True");
  EXPECT_EQ(hive.ReadString("Options", "CheckUpdates", "?"), "True");
  // Metric was not clicked: choosing Imperial unchecked it through the model.
  EXPECT_EQ(hive.ReadString("Units", "Metric", "?"), "False");
  EXPECT_EQ(hive.ReadString("Units", "Imperial", "?"), "True");
  EXPECT_EQ(hive.ReadInteger("Appearance", "Theme", -9), 1);
  EXPECT_EQ(hive.ReadString("Editor", "Bold", "?"), "Down");
  // One click each leaves Bold down and WordWrap up, so the two buttons start in opposite states.
  EXPECT_EQ(hive.ReadString("Editor", "WordWrap", "?"), "Up");
}

TEST_F(ExampleFormTest, AScreenshotIsAPngOfTheFormsSize) {
  testing_support::TempDir dir;
  const std::string file = (dir / "settings.png").string();
  qt_->SaveScreenshot(file);  // never shown: rendered off screen
  QImageReader reader(QString::fromStdString(file));
  EXPECT_EQ(reader.format(), "png");
  EXPECT_EQ(reader.read().size(), QSize(420, 372));
  EXPECT_FALSE(qt_->Window()->isVisible());

  // The folder "missing" is never created, so saving must fail, and the message has to name both
  // the file and the form.
  const std::string nowhere = (dir / "missing" / "settings.png").string();
  EXPECT_THAT([&] { qt_->SaveScreenshot(nowhere); },
              ThrowsMessage<vcl::EQtError>(AllOf(HasSubstr(nowhere), HasSubstr("SettingsForm"))));
}

}  // namespace
}  // namespace qt_test
