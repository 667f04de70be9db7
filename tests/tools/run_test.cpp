// inicontrols run: values read from the store, changed by --set, written
// back, and shown again by the next run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/fixture.h"

namespace tools_test {
namespace {

class RunTest : public ToolTest {
 protected:
  RunTest() : form_(Write("prefs.form", kPrefsForm)) {}

  ToolResult Reg(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"reg"};
    all.insert(all.end(), args.begin(), args.end());
    return Run(all);
  }

  std::string form_;
};

TEST_F(RunTest, FirstRunShowsDefaultsInAnAlignedTable) {
  ToolResult r = Run({"run", form_});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  EXPECT_EQ(r.out,
            "NAME      CLASS            SECTION     ITEM    VALUE\n"
            "UserName  TIniEdit         User        Name    Ada\n"
            "Code      TIniMaskEdit     User        Code    X1\n"
            "Beep      TIniCheckbox     Options     Beep    False\n"
            "Metric    TIniRadioButton  Units       Metric  True\n"
            "Theme     TIniRadioGroup   Appearance  Theme   2 (System)\n"
            "Bold      TIniSpeedButton  Editor      Bold    False\n");
  EXPECT_EQ(r.err, "");
}

// One --set per bound control class: the first run shows the new value and
// stores it as the control's keyword; the second run reads it back.
struct SetCase {
  std::string set;
  std::string control;
  std::string shown;
  std::string section;
  std::string item;
  std::string stored;
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.set; }

class RunSetTest : public RunTest, public testing::WithParamInterface<SetCase> {};

TEST_P(RunSetTest, StoresTheValueAndTheNextRunShowsIt) {
  const SetCase& c = GetParam();
  ToolResult first = Run({"run", form_, "--set", c.set});
  ASSERT_EQ(first.status, 0) << testing::PrintToString(first);
  EXPECT_EQ(Cell(first.out, c.control, "VALUE"), c.shown);

  ToolResult stored = Reg({"get", kPrefsKey, c.section, c.item});
  ASSERT_EQ(stored.status, 0) << testing::PrintToString(stored);
  EXPECT_EQ(stored.out, c.stored + "\n");

  ToolResult second = Run({"run", form_});
  ASSERT_EQ(second.status, 0) << testing::PrintToString(second);
  EXPECT_EQ(Cell(second.out, c.control, "VALUE"), c.shown);
  EXPECT_EQ(second.out, first.out);
}

INSTANTIATE_TEST_SUITE_P(
    EveryControlClass, RunSetTest,
    testing::Values(SetCase{"UserName.Text=Grace", "UserName", "Grace", "User", "Name", "Grace"},
                    SetCase{"UserName.Text='  Grace Hopper  '", "UserName", "Grace Hopper", "User",
                            "Name", "Grace Hopper"},  // stripped on write
                    SetCase{"Code.Text='Z 9'", "Code", "Z 9", "User", "Code", "Z 9"},
                    SetCase{"Beep.Checked=True", "Beep", "True", "Options", "Beep", "True"},
                    SetCase{"Metric.Checked=False", "Metric", "False", "Units", "Metric", "False"},
                    SetCase{"Theme.ItemIndex=0", "Theme", "0 (Light)", "Appearance", "Theme", "0"},
                    SetCase{"Theme.ItemIndex=-1", "Theme", "-1", "Appearance", "Theme", "-1"},
                    SetCase{"Bold.Down=True", "Bold", "True", "Editor", "Bold", "Down"}),
    [](const testing::TestParamInfo<SetCase>& info) {
      return std::to_string(info.index) + "_" + info.param.control;
    });

TEST_F(RunTest, SetsApplyInOrderAfterTheRead) {
  ASSERT_EQ(Reg({"set", kPrefsKey, "User", "Name", "Stored"}).status, 0);
  // The read happens first, so --set wins over the stored value; the last
  // --set of a property wins over earlier ones.
  ToolResult r = Run({"run", form_, "--set", "UserName.Text=One", "--set", "UserName.Text=Two"});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  EXPECT_EQ(Cell(r.out, "UserName", "VALUE"), "Two");
}

TEST_F(RunTest, NoWriteStoresNothing) {
  ToolResult r = Run(
      {"run", form_, "--set", "UserName.Text=Grace", "--set", "Beep.Checked=True", "--no-write"});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  EXPECT_EQ(Cell(r.out, "UserName", "VALUE"), "Grace");

  // Not even the hive file: opening the stores to read them creates nothing.
  EXPECT_FALSE(HiveExists());

  ToolResult again = Run({"run", form_});
  EXPECT_EQ(Cell(again.out, "UserName", "VALUE"), "Ada");
  EXPECT_EQ(Cell(again.out, "Beep", "VALUE"), "False");
}

TEST_F(RunTest, JsonListsEveryControlWithEscapedStrings) {
  ToolResult r = Run(
      {"run", form_, "--json", "--no-write", "--set", "UserName.Text='Gr\xC3\xA4 \"x\" \\ '#9'!'"});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  EXPECT_EQ(r.out,
            "[\n"
            "  {\"name\": \"UserName\", \"class\": \"TIniEdit\", \"section\": \"User\", "
            "\"item\": \"Name\", \"value\": \"Gr\xC3\xA4 \\\"x\\\" \\\\ \\t!\"},\n"
            "  {\"name\": \"Code\", \"class\": \"TIniMaskEdit\", \"section\": \"User\", "
            "\"item\": \"Code\", \"value\": \"X1\"},\n"
            "  {\"name\": \"Beep\", \"class\": \"TIniCheckbox\", \"section\": \"Options\", "
            "\"item\": \"Beep\", \"value\": \"False\"},\n"
            "  {\"name\": \"Metric\", \"class\": \"TIniRadioButton\", \"section\": \"Units\", "
            "\"item\": \"Metric\", \"value\": \"True\"},\n"
            "  {\"name\": \"Theme\", \"class\": \"TIniRadioGroup\", \"section\": \"Appearance\", "
            "\"item\": \"Theme\", \"value\": \"2 (System)\"},\n"
            "  {\"name\": \"Bold\", \"class\": \"TIniSpeedButton\", \"section\": \"Editor\", "
            "\"item\": \"Bold\", \"value\": \"False\"}\n"
            "]\n");
}

TEST_F(RunTest, JsonEscapesBytesThatAreNoUtf8) {
  // A stored value in Latin-1: not UTF-8, so each high byte is escaped.
  ASSERT_EQ(Reg({"set", kPrefsKey, "User", "Name", "caf\xE9"}).status, 0);
  ToolResult r = Run({"run", form_, "--json", "--no-write"});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  EXPECT_NE(r.out.find("\"value\": \"caf\\u00E9\""), std::string::npos) << r.out;
}

TEST_F(RunTest, ExampleSettingsFormKeepsItsValuesAcrossRuns) {
  const std::string example = (SourceDir() / "examples" / "settings.form").string();
  ToolResult first = Run({"run", example, "--set", "UserName.Text=Grace", "--set",
                          "Theme.ItemIndex=1", "--set", "WrapButton.Down=False"});
  ASSERT_EQ(first.status, 0) << testing::PrintToString(first);
  EXPECT_EQ(Cell(first.out, "UserName", "VALUE"), "Grace");
  EXPECT_EQ(Cell(first.out, "CheckUpdates", "VALUE"), "True");
  EXPECT_EQ(Cell(first.out, "Metric", "VALUE"), "True");
  EXPECT_EQ(Cell(first.out, "Theme", "VALUE"), "1 (Dark)");
  EXPECT_EQ(Cell(first.out, "WrapButton", "VALUE"), "False");
  EXPECT_EQ(Cell(first.out, "Theme", "SECTION"), "Appearance");
  // Labels, group boxes and the OK button are no bound controls.
  EXPECT_EQ(Cell(first.out, "NameLabel", "CLASS"), "");
  EXPECT_EQ(Cell(first.out, "OkButton", "CLASS"), "");

  ToolResult second = Run({"run", example});
  ASSERT_EQ(second.status, 0) << testing::PrintToString(second);
  EXPECT_EQ(second.out, first.out);
}

TEST_F(RunTest, RelativePathsAreTakenFromTheWorkingDirectory) {
  std::filesystem::copy_file(PackagePath(), dir_ / "copy.so");
  runner_.SetWorkingDirectory(dir_.path().string());
  ToolResult r = Run({"run", "prefs.form", "--package", "copy.so", "--hive", "here.sqlite"});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  EXPECT_EQ(Cell(r.out, "UserName", "VALUE"), "Ada");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "here.sqlite"));
}

TEST_F(RunTest, HiveOptionBeforeOrAfterTheSubcommandWinsOverTheEnvironment) {
  for (const bool before : {true, false}) {
    SCOPED_TRACE(before ? "before" : "after");
    const std::string other = Path(before ? "before.sqlite" : "after.sqlite");
    std::vector<std::string> args = {"run", form_, "--set", "UserName.Text=Elsewhere"};
    if (before)
      args.insert(args.begin(), {"--hive", other});
    else
      args.insert(args.end(), {"--hive", other});
    ToolResult r = Run(args);
    ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_EQ(Run({"--hive", other, "reg", "get", kPrefsKey, "User", "Name"}).out, "Elsewhere\n");
  }
  EXPECT_FALSE(HiveExists());  // the environment's hive was never opened
}

}  // namespace
}  // namespace tools_test
