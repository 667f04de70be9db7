// Making a settings form from nothing: the palette, clicks and drags on the
// form, the inspector, a saved file that the tool then runs.
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <vcl/registry.h>
#include <vcl/stdctrls.h>
#include <vcl/typinfo.h>

#include <filesystem>

#include "fixture.h"
#include "tools/tool_runner.h"

namespace designer_test {
namespace {

// The source is placed before the controls because each control's IniSource can only name a source
// the form already has. The test then follows the form through three stages: the properties typed
// in the inspector, the text that is saved, and the values a separate run of the tool stores from
// it.
TEST_F(DesignerTest, ASourceAndThreeBoundControlsMadeByClicksAreSavedAndRun) {
  Open();
  Place("TIniSource", QPoint(340, 10));
  Inspect("INIFile", "Software\\Designed");
  struct Bound {
    const char* cls;
    const char* name;
    QPoint at;
    const char* item;
  };
  const Bound bound[] = {
      {"TIniEdit", "IniEdit1", {10, 10}, "Name"},
      {"TIniCheckbox", "IniCheckbox1", {10, 50}, "Tips"},
      {"TIniRadioButton", "IniRadioButton1", {10, 80}, "Metric"},
  };
  for (const Bound& b : bound) {
    // Inspect is not told which component to edit, so each pass relies on Place leaving its new
    // component selected. The pointer check comes first, so that a failed placement stops the test
    // here and the values are not typed into something else.
    Place(b.cls, b.at);
    ASSERT_NE(Find(b.name), nullptr) << b.cls;
    Inspect("Section", "User");
    Inspect("Item", b.item);
    // Only the form's sources are offered.
    EXPECT_EQ(Choices("IniSource"), QStringList({"", "IniSource1"}));
    Inspect("IniSource", "IniSource1");
  }
  // The message after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(errors_.empty()) << errors_.front().toStdString();
  const std::string file = (dir_ / "made.form").string();
  ASSERT_TRUE(window().SaveFormAs(QString::fromStdString(file)));
  // The whole text is compared, so an extra, missing or reordered line fails as well. Left and Top
  // are the clicked points, and the sizes are the defaults a click gives. TabOrder counts only the
  // three controls, 0 to 2; the source, placed first, takes no number and has no size.
  EXPECT_EQ(testing_support::ReadFile(file),
            "object Form1: TForm\n"
            "  Left = 200\n"
            "  Top = 120\n"
            "  Width = 400\n"
            "  Height = 300\n"
            "  Caption = 'Form1'\n"
            "  Color = clBtnFace\n"
            "  Font.Charset = DEFAULT_CHARSET\n"
            "  Font.Color = clWindowText\n"
            "  Font.Height = -11\n"
            "  Font.Name = 'MS Sans Serif'\n"
            "  Font.Style = []\n"
            "  PixelsPerInch = 96\n"
            "  TextHeight = 13\n"
            "  object IniSource1: TIniSource\n"
            "    INIFile = 'Software\\Designed'\n"
            "    Left = 340\n"
            "    Top = 10\n"
            "  end\n"
            "  object IniEdit1: TIniEdit\n"
            "    Left = 10\n"
            "    Top = 10\n"
            "    Width = 121\n"
            "    Height = 24\n"
            "    TabOrder = 0\n"
            "    Section = 'User'\n"
            "    Item = 'Name'\n"
            "    IniSource = IniSource1\n"
            "  end\n"
            "  object IniCheckbox1: TIniCheckbox\n"
            "    Left = 10\n"
            "    Top = 50\n"
            "    Width = 120\n"
            "    Height = 20\n"
            "    Caption = 'IniCheckbox1'\n"
            "    TabOrder = 1\n"
            "    Section = 'User'\n"
            "    Item = 'Tips'\n"
            "    Default = False\n"
            "    IniSource = IniSource1\n"
            "  end\n"
            "  object IniRadioButton1: TIniRadioButton\n"
            "    Left = 10\n"
            "    Top = 80\n"
            "    Width = 120\n"
            "    Height = 20\n"
            "    Caption = 'IniRadioButton1'\n"
            "    TabOrder = 2\n"
            "    Section = 'User'\n"
            "    Item = 'Metric'\n"
            "    Default = False\n"
            "    IniSource = IniSource1\n"
            "  end\n"
            "end\n");
  // This has to come before the run below, which stores values and would make the check
  // meaningless.
  EXPECT_FALSE(std::filesystem::exists(hive_.file())) << "the designer opened a store";

  // An application loads the file and stores through it.
  tools_test::ToolRunner runner;
  // The tool gets the path of this test's own hive file, so what it stores can be read back below.
  runner.Set("INICONTROLS_HIVE", hive_.file());
  // Only the edit and the check box are given values; the radio button is loaded with the form but
  // its item is not checked afterwards.
  tools_test::ToolResult r = runner.Run({"run", file, "--set", "IniEdit1.Text=Grace",
                                         "--set", "IniCheckbox1.Checked=True", "--package",
                                         INICONTROLS_PACKAGE_FILE});
  ASSERT_EQ(r.status, 0) << r.err;
  // Opened only after the tool has finished, under the same path that was typed as INIFile. The
  // default "?" differs from both expected values, so an item that was never written cannot pass.
  vcl::TRegIniFile store("Software\\Designed");
  EXPECT_EQ(store.ReadString("User", "Name", "?"), "Grace");
  EXPECT_EQ(store.ReadString("User", "Tips", "?"), "True");
}

TEST_F(DesignerTest, PlacedControlsGoIntoTheContainerUnderTheMouseWithUniqueNames) {
  Open();
  // The two corners give the size checked below: 220 - 20 = 200 wide and 160 - 20 = 140 high.
  PlaceByDrag("TGroupBox", QPoint(20, 20), QPoint(220, 160));
  auto* box = dynamic_cast<vcl::TGroupBox*>(Find("GroupBox1"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetWidth(), 200);
  EXPECT_EQ(box->GetHeight(), 140);
  PlaceByDrag("TIniEdit", QPoint(30, 50), QPoint(130, 74));  // inside the box
  // x = 250 lies to the right of the box, which ends at 220, so this edit belongs to the form
  // itself.
  Place("TIniEdit", QPoint(250, 30));                         // beside it
  // dynamic_cast gives null both for a name that was not found and for a component that is no
  // control, so the one assertion after the casts covers both.
  auto* inside = dynamic_cast<vcl::TControl*>(Find("IniEdit1"));
  auto* beside = dynamic_cast<vcl::TControl*>(Find("IniEdit2"));
  ASSERT_TRUE(inside && beside);
  EXPECT_EQ(inside->GetParent(), box);
  // The drag began at (30, 50) on the form and the box stands at (20, 20), which leaves (10, 30)
  // inside it.
  EXPECT_EQ(inside->GetLeft(), 10);  // in the box's own coordinates
  EXPECT_EQ(inside->GetTop(), 30);
  EXPECT_EQ(inside->GetWidth(), 100);
  EXPECT_EQ(beside->GetParent(), &window().Doc().Root());
  EXPECT_EQ(beside->GetWidth(), 121);  // a click gives the default size
  // Placing ends with the new component selected and the palette back to
  // selecting.
  EXPECT_EQ(window().Doc().Selection(), std::vector<vcl::TComponent*>{beside});
  EXPECT_EQ(window().Palette().Chosen(), nullptr);
}

TEST_F(DesignerTest, ClicksSelectAndTypingEditsNothingOnTheForm) {
  Open();
  Place("TIniCheckbox", QPoint(10, 10));
  // The edit starts at y = 40, below the check box, so the later clicks at (14, 18) and (20, 50)
  // each hit one control only. Placing it last also leaves it selected, so the first click has to
  // move the selection.
  Place("TIniEdit", QPoint(10, 40));
  auto* box = dynamic_cast<vcl::TCheckBox*>(Find("IniCheckbox1"));
  ASSERT_NE(box, nullptr);
  ClickForm(QPoint(14, 18));  // on the box's indicator
  // The component's state and the widget's are checked separately, because a click that reached
  // the Qt check box could change one without the other.
  EXPECT_FALSE(box->GetChecked());
  EXPECT_EQ(window().Doc().Selection(), std::vector<vcl::TComponent*>{box});
  auto* widget = dynamic_cast<QCheckBox*>(window().View().Widgets()->WidgetOf(*box));
  ASSERT_NE(widget, nullptr);
  EXPECT_FALSE(widget->isChecked());

  ClickForm(QPoint(20, 50));  // the edit
  // The keys go to the form's surface while the edit is selected, which is where typing would
  // reach it if the designer let it through.
  QTest::keyClicks(window().View().SurfaceWidget(), "typed");
  Settle();
  EXPECT_EQ(vcl::GetPropValue(*Find("IniEdit1"), "Text"), vcl::TValue(std::string()));
  // With add set, the click extends the selection: the edit chosen above stays and the check box
  // joins it, making two.
  ClickForm(QPoint(14, 18), /*add=*/true);
  EXPECT_EQ(window().Doc().Selection().size(), 2U);
  EXPECT_FALSE(std::filesystem::exists(hive_.file())) << "the designer opened a store";
}

}  // namespace
}  // namespace designer_test
