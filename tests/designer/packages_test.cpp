// The palette: pages in registration order, a button with a picture per
// class, the package's icon on its page, packages that come and go.
#include <QIcon>
#include <QImage>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include "fixture.h"

namespace designer_test {
namespace {

TEST_F(DesignerTest, OnePageOfButtonsPerRegisteredPageInOrder) {
  Open();
  designer::PaletteView& palette = window().Palette();
  ASSERT_EQ(palette.count(), 2);
  EXPECT_EQ(palette.tabText(0), "Standard");
  EXPECT_EQ(palette.tabText(1), "INI Controls");
  const char* const ini[] = {"TIniSource",      "TIniEdit",       "TIniMaskEdit",   "TIniCheckbox",
                             "TIniRadioButton", "TIniRadioGroup", "TIniSpeedButton"};
  QList<QToolButton*> buttons = palette.widget(1)->findChildren<QToolButton*>();
  ASSERT_EQ(buttons.size(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(buttons[i]->text(), ini[i]);
    EXPECT_EQ(buttons[i]->toolTip(), ini[i]);
    EXPECT_FALSE(buttons[i]->icon().isNull()) << ini[i];
  }
  // Each class its own picture: the source, the edits, the buttons differ.
  auto picture = [](QToolButton* b) { return b->icon().pixmap(24, 24).toImage(); };
  EXPECT_NE(picture(buttons[0]), picture(buttons[1]));
  EXPECT_NE(picture(buttons[1]), picture(buttons[3]));
  // The package's own icon on its page, none on the framework's.
  EXPECT_FALSE(palette.tabIcon(1).isNull());
  EXPECT_TRUE(palette.tabIcon(0).isNull());
  EXPECT_EQ(palette.widget(0)->findChildren<QToolButton*>().size(), 10);
}

TEST_F(DesignerTest, UnloadingAPackageInUseIsRefusedAndOtherwiseTakesItsPage) {
  Open();
  Place("TIniEdit", QPoint(10, 10));
  const QString package = INICONTROLS_PACKAGE_FILE;
  EXPECT_FALSE(window().UnloadPackage(package));
  ASSERT_FALSE(errors_.empty());
  EXPECT_EQ(errors_.back(),
            "Cannot unload the package \"zanReg.so\": the form uses its class TIniEdit "
            "(TIniEdit IniEdit1); delete those components first");
  EXPECT_EQ(window().Palette().count(), 2);

  ClickForm(QPoint(20, 20));
  Key(Qt::Key_Delete);
  EXPECT_TRUE(window().UnloadPackage(package));
  ASSERT_EQ(window().Palette().count(), 1);
  EXPECT_EQ(window().Palette().tabText(0), "Standard");
  EXPECT_TRUE(window().PackageFiles().empty());

  EXPECT_TRUE(window().LoadPackage(package));  // and back from the menu
  EXPECT_EQ(window().Palette().count(), 2);
  EXPECT_NE(window().Palette().ButtonOf("TIniSource"), nullptr);
}

}  // namespace
}  // namespace designer_test
