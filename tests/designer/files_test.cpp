// Files: the framework's writer, byte for byte; forms of other
// applications; files that do not load; unsaved changes.
#include <QImage>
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

// The copy goes to the test's own directory under the same file name, so the example is never
// written and both files can be compared whole.
TEST_F(DesignerTest, ExampleFormOpenedAndSavedUnchangedIsTheSameFile) {
  const std::filesystem::path example = tools_test::SourceDir() / "examples" / "settings.form";
  Open(example.string());
  EXPECT_FALSE(window().isWindowModified());
  EXPECT_EQ(window().windowTitle(), "settings.form[*] - inicontrols designer");
  const std::string copy = (dir_ / "settings.form").string();
  ASSERT_TRUE(window().SaveFormAs(QString::fromStdString(copy)));
  EXPECT_EQ(testing_support::ReadFile(copy), testing_support::ReadFile(example));
}

TEST_F(DesignerTest, FormsOfOtherApplicationsOpenShowAndSaveBackByteForByte) {
  const std::string file = (dir_ / "netopt.form").string();
  testing_support::WriteFile(file, kForeign);
  Open(file);
  // The streamed message is evaluated only when the check fails, so front() is not reached while
  // errors_ is empty.
  EXPECT_TRUE(errors_.empty()) << errors_.front().toStdString();
  // The classes come in file order, the root first. TIniSource and TIniEdit are absent because the
  // package provides them, even for Proxy, which sits inside a placeholder.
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
  // On the form the tree spans 8 to 158 across and 8 to 128 down, the edit 12 to 133 and 12 to 36,
  // so the click at (150, 100) hits the tree alone. The key moves it one pixel: Left goes from 8
  // to 9, Top stays 8.
  Key(Qt::Key_Right);
  // SaveForm takes no name and writes where SaveFormAs last did, so it is the copy that is read
  // again.
  ASSERT_TRUE(window().SaveForm());
  const std::string moved = testing_support::ReadFile(copy);
  EXPECT_NE(moved.find("    Left = 9\n    Top = 8\n"), std::string::npos) << moved;
  EXPECT_NE(moved.find("    Items.Data = {\n      0A0B}\n"), std::string::npos) << moved;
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
  // The placed edit is an unsaved change; Discard lets each OpenForm get past the question and
  // reach the load itself.
  answer_ = QMessageBox::Discard;
  for (const Case& c : cases) {
    const std::string file = (dir_ / "bad.form").string();
    testing_support::WriteFile(file, c.text);
    EXPECT_FALSE(window().OpenForm(QString::fromStdString(file)));
    ASSERT_FALSE(errors_.empty()) << c.text;
    // errors_ is not cleared between cases and the file name stays the same, but the three
    // positions differ, so a message left by the case before cannot pass for this one.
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
  // The form has no path yet, so saving on close asks the save_file prompt, which answers with
  // save_as_.
  save_as_ = QString::fromStdString((dir_ / "asked.form").string());
  EXPECT_TRUE(window().close());
  EXPECT_NE(testing_support::ReadFile(dir_ / "asked.form").find("IniEdit1"), std::string::npos);
  // The closed window still belongs to window_, so its state can be read.
  EXPECT_FALSE(window().isWindowModified());
  EXPECT_EQ(window().windowTitle(), "asked.form[*] - inicontrols designer");
}

}  // namespace
}  // namespace designer_test
