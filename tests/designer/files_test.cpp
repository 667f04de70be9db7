// Files: the framework's writer, byte for byte; forms of other
// applications; files that do not load; unsaved changes.
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <filesystem>

#include "fixture.h"
#include "tools/tool_runner.h"

namespace designer_test {
namespace {

// A form of another application: its own root class, controls that no
// package provides, known controls inside one of them.
const char* const kForeign =
    "object NetOptFm: TNetOptFm\n"
    "  Left = 10\n"
    "  Top = 20\n"
    "  Width = 320\n"
    "  Height = 200\n"
    "  Caption = 'Network'\n"
    "  Color = clBtnFace\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Color = clWindowText\n"
    "  Font.Height = -11\n"
    "  Font.Name = 'Tahoma'\n"
    "  Font.Style = []\n"
    "  OldCreateOrder = False\n"
    "  PixelsPerInch = 96\n"
    "  TextHeight = 13\n"
    "  object Store: TIniSource\n"
    "    INIFile = 'Software\\Net'\n"
    "  end\n"
    "  object Tree: TTreeView\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 150\n"
    "    Height = 120\n"
    "    Indent = 19\n"
    "    Items.Data = {\n"
    "      0A0B}\n"
    "    object Proxy: TIniEdit\n"
    "      Left = 4\n"
    "      Top = 4\n"
    "      Width = 121\n"
    "      Height = 24\n"
    "      TabOrder = 0\n"
    "      Section = 'Net'\n"
    "      Item = 'Proxy'\n"
    "      IniSource = Store\n"
    "    end\n"
    "  end\n"
    "  object OkBtn: TColorBitBtn\n"
    "    Left = 200\n"
    "    Top = 160\n"
    "    Kind = bkOK\n"
    "  end\n"
    "end\n";

TEST_F(DesignerTest, ExampleFormOpenedAndSavedUnchangedIsTheSameFile) {
  const std::filesystem::path example = tools_test::SourceDir() / "examples" / "settings.form";
  Open(example.string());
  EXPECT_FALSE(window().isWindowModified());
  EXPECT_EQ(window().windowTitle(), "settings.form[*] - inicontrols designer");
  // The source, never placed, shows where it covers no caption; that
  // changes nothing in the file.
  const QRect store = window().View().RectOf(*Find("Store"));
  const QRect person = window().View().RectOf(*Find("PersonBox"));
  EXPECT_FALSE(
      store.adjusted(0, 0, 0, 14).intersects(person.adjusted(0, 0, 0, 16 - person.height())))
      << store.x() << "," << store.y();
  EXPECT_FALSE(window().isWindowModified());
  const std::string copy = (dir_ / "settings.form").string();
  ASSERT_TRUE(window().SaveFormAs(QString::fromStdString(copy)));
  EXPECT_EQ(testing_support::ReadFile(copy), testing_support::ReadFile(example));
}

TEST_F(DesignerTest, FormsOfOtherApplicationsOpenShowAndSaveBackByteForByte) {
  const std::string file = (dir_ / "netopt.form").string();
  testing_support::WriteFile(file, kForeign);
  Open(file);
  EXPECT_TRUE(errors_.empty()) << errors_.front().toStdString();
  EXPECT_EQ(window().Doc().Placeholders(),
            (std::vector<std::string>{"TNetOptFm", "TTreeView", "TColorBitBtn"}));
  // The known control inside the stand-in is live and shown.
  vcl::TComponent* proxy = Find("Proxy");
  ASSERT_NE(proxy, nullptr);
  EXPECT_NE(window().View().Widgets()->WidgetOf(*dynamic_cast<vcl::TControl*>(proxy)), nullptr);
  EXPECT_FALSE(window().View().Widgets()->Grab().isNull());

  const std::string copy = (dir_ / "copy.form").string();
  ASSERT_TRUE(window().SaveFormAs(QString::fromStdString(copy)));
  EXPECT_EQ(testing_support::ReadFile(copy), kForeign);
  // A move of the stand-in is kept, the rest of it stays as read.
  ClickForm(QPoint(150, 100));  // the tree, beside the edit
  Key(Qt::Key_Right);
  ASSERT_TRUE(window().SaveForm());
  const std::string moved = testing_support::ReadFile(copy);
  EXPECT_NE(moved.find("    Left = 9\n    Top = 8\n"), std::string::npos) << moved;
  EXPECT_NE(moved.find("    Items.Data = {\n      0A0B}\n"), std::string::npos) << moved;
}

// The form files of tests/realforms, as users have them: each opens, draws
// and saves back byte for byte.
TEST_F(DesignerTest, RealFormFilesOpenAndSaveBackByteForByte) {
  const std::filesystem::path forms = tools_test::SourceDir() / "tests" / "realforms" / "forms";
  Open();
  for (const char* name :
       {"options_dialog.form", "address_frame_host.form", "inherited_order_dialog.form",
        "main_window.form", "customer_entry.form"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(window().OpenForm(QString::fromStdString((forms / name).string())));
    Settle();
    EXPECT_TRUE(errors_.empty()) << errors_.front().toStdString();
    EXPECT_FALSE(window().View().Widgets()->Grab().isNull());
    const std::string copy = (dir_ / name).string();
    ASSERT_TRUE(window().SaveFormAs(QString::fromStdString(copy)));
    EXPECT_EQ(testing_support::ReadFile(copy), testing_support::ReadFile(forms / name));
  }
}

// A line the form gives that no property takes shows read-only, an On...
// line on the Events page, and stays as read.
TEST_F(DesignerTest, LinesNoPropertyTookShowReadOnly) {
  const std::string file = (dir_ / "kept.form").string();
  const std::string text =
      "object Kept: TForm\n"
      "  object Name: TEdit\n"
      "    Left = 8\n"
      "    Top = 8\n"
      "    Width = 121\n"
      "    Height = 21\n"
      "    TabOrder = 0\n"
      "    TextHint = 'Your name'\n"
      "    OnInvalid = NameInvalid\n"
      "  end\n"
      "end\n";
  testing_support::WriteFile(file, text);
  Open(file);
  SelectNamed({"Name"});
  designer::Inspector& inspector = window().PropertyInspector();
  EXPECT_TRUE(inspector.Rows().contains("TextHint"));
  auto* hint = qobject_cast<QLineEdit*>(inspector.EditorOf("TextHint"));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->text(), "'Your name'");
  EXPECT_TRUE(hint->isReadOnly());
  EXPECT_TRUE(inspector.Rows(/*events=*/true).contains("OnInvalid"));
  const std::string copy = (dir_ / "copy.form").string();
  ASSERT_TRUE(window().SaveFormAs(QString::fromStdString(copy)));
  EXPECT_EQ(testing_support::ReadFile(copy), text);
}

// Bounds at the ends of 32 bits are drawn within what a window can be,
// without overflowing on the way (UBSan would stop the test).
TEST_F(DesignerTest, HugeBoundsAreDrawnWithinAWindowsLimits) {
  const std::string file = (dir_ / "huge.form").string();
  testing_support::WriteFile(file,
                             "object Huge: TForm\n"
                             "  Width = 2147483647\n"
                             "  Height = 2147483647\n"
                             "  object Far: TEdit\n"
                             "    Left = 2147483647\n"
                             "    Top = -2147483648\n"
                             "    Width = 2147483647\n"
                             "    Height = 2147483647\n"
                             "  end\n"
                             "end\n");
  Open(file);
  EXPECT_TRUE(errors_.empty()) << errors_.front().toStdString();
  const QRect far = window().View().RectOf(*Find("Far"));
  EXPECT_LE(far.right(), 2 * vcl::TQtForm::kMaxCoordinate);
  EXPECT_LE(far.width(), vcl::TQtForm::kMaxCoordinate);
}

TEST_F(DesignerTest, AFileThatDoesNotLoadOpensNothingAndSaysWhere) {
  Open();
  Place("TIniEdit", QPoint(10, 10));
  const std::string before = window().Doc().Text();
  struct Case {
    std::string text;
    std::string where;  // file:line:column
  };
  const Case cases[] = {
      {"object F: TForm\n  Width = 'wide'\nend\n", ":2:11: "},
      // A property the class lacks is a kept line now; a reference to no
      // component is still an error.
      {"object F: TForm\n  object E: TIniEdit\n    IniSource = Nowhere\n  end\nend\n", ":3:17: "},
      {"object F: TForm\n  Caption = \n", ":3:1: "},
  };
  answer_ = QMessageBox::Discard;
  for (const Case& c : cases) {
    const std::string file = (dir_ / "bad.form").string();
    testing_support::WriteFile(file, c.text);
    EXPECT_FALSE(window().OpenForm(QString::fromStdString(file)));
    ASSERT_FALSE(errors_.empty()) << c.text;
    EXPECT_TRUE(errors_.back().startsWith(QString::fromStdString(file + c.where)))
        << errors_.back().toStdString();
    EXPECT_EQ(window().Doc().Text(), before);
    EXPECT_EQ(window().Doc().Path(), "");
  }
}

TEST_F(DesignerTest, UnsavedChangesShowInTheTitleAndClosingAsksFirst) {
  Open();
  EXPECT_FALSE(window().isWindowModified());
  Place("TIniEdit", QPoint(10, 10));
  EXPECT_TRUE(window().isWindowModified());

  answer_ = QMessageBox::Cancel;
  EXPECT_FALSE(window().close());
  EXPECT_EQ(questions_.size(), 1U);

  answer_ = QMessageBox::Save;
  save_as_ = QString::fromStdString((dir_ / "asked.form").string());
  EXPECT_TRUE(window().close());
  EXPECT_NE(testing_support::ReadFile(dir_ / "asked.form").find("IniEdit1"), std::string::npos);
  EXPECT_FALSE(window().isWindowModified());
  EXPECT_EQ(window().windowTitle(), "asked.form[*] - inicontrols designer");
}

}  // namespace
}  // namespace designer_test

namespace designer_test {
namespace {

// A script that asks for a screenshot gets an error and status 1 for a form
// that does not open, never a dialog that waits (with no screen, for ever)
// nor a picture of an empty form in its place.
TEST_F(DesignerTest, AScreenshotOfAFormThatDoesNotOpenFailsWithoutADialog) {
  const std::string broken = (dir_ / "broken.form").string();
  testing_support::WriteFile(broken, "object F: TForm\n  Width = 'wide'\nend\n");
  struct Case {
    std::string form;
    std::string said;  // the start of the message
  };
  const Case cases[] = {
      {(dir_ / "nosuch.form").string(), "nosuch.form"},
      {broken, broken + ":2:11: "},
  };
  tools_test::ToolRunner tool;
  tool.Set("INICONTROLS_HIVE", (dir_ / "hive.sqlite").string());
  tool.Set("QT_QPA_PLATFORM", "offscreen");
  for (const Case& c : cases) {
    const std::string shot = (dir_ / "a.png").string();
    const tools_test::ToolResult result = tool.Run({"designer", c.form, "--screenshot", shot});
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(shot)) << c.form;
  }
  // A form that opens still makes its picture.
  const std::filesystem::path example = tools_test::SourceDir() / "examples" / "settings.form";
  const std::string shot = (dir_ / "ok.png").string();
  const tools_test::ToolResult result =
      tool.Run({"designer", example.string(), "--screenshot", shot});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_FALSE(QImage(QString::fromStdString(shot)).isNull());
}

}  // namespace
}  // namespace designer_test
