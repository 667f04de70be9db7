// inicontrols run: values read from the store, changed by --set, written
// back, and shown again by the next run.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/fixture.h"

namespace tools_test {
namespace {

// A run's table without its last column, ORIGIN, which says where each value
// came from: the same values read again come from the store.
std::string WithoutOrigin(const std::string& table) {
  std::istringstream lines(table);
  const std::size_t origin = table.find("ORIGIN");
  std::string out, line;
  while (std::getline(lines, line)) {
    line = line.substr(0, origin);
    out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  }
  return out;
}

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
            "NAME      CLASS            SECTION     ITEM    VALUE       ORIGIN\n"
            "UserName  TIniEdit         User        Name    Ada         default\n"
            "Code      TIniMaskEdit     User        Code    X1          default\n"
            "Beep      TIniCheckbox     Options     Beep    False       default\n"
            "Metric    TIniRadioButton  Units       Metric  True        default\n"
            "Theme     TIniRadioGroup   Appearance  Theme   2 (System)  default\n"
            "Bold      TIniSpeedButton  Editor      Bold    Up          default\n");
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
  EXPECT_EQ(Cell(first.out, c.control, "ORIGIN"), "default");
  EXPECT_EQ(Cell(second.out, c.control, "ORIGIN"), "store");
  EXPECT_EQ(WithoutOrigin(second.out), WithoutOrigin(first.out));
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
                    SetCase{"Bold.Down=True", "Bold", "Down", "Editor", "Bold", "Down"}),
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
  EXPECT_EQ(
      r.out,
      "[\n"
      "  {\"name\": \"UserName\", \"class\": \"TIniEdit\", \"section\": \"User\", "
      "\"item\": \"Name\", \"value\": \"Gr\xC3\xA4 \\\"x\\\" \\\\ \\t!\", "
      "\"origin\": \"default\"},\n"
      "  {\"name\": \"Code\", \"class\": \"TIniMaskEdit\", \"section\": \"User\", "
      "\"item\": \"Code\", \"value\": \"X1\", \"origin\": \"default\"},\n"
      "  {\"name\": \"Beep\", \"class\": \"TIniCheckbox\", \"section\": \"Options\", "
      "\"item\": \"Beep\", \"value\": false, \"stored\": \"False\", \"origin\": \"default\"},\n"
      "  {\"name\": \"Metric\", \"class\": \"TIniRadioButton\", \"section\": \"Units\", "
      "\"item\": \"Metric\", \"value\": true, \"stored\": \"True\", \"origin\": \"default\"},\n"
      "  {\"name\": \"Theme\", \"class\": \"TIniRadioGroup\", \"section\": \"Appearance\", "
      "\"item\": \"Theme\", \"value\": 2, \"caption\": \"System\", "
      "\"origin\": \"default\"},\n"
      "  {\"name\": \"Bold\", \"class\": \"TIniSpeedButton\", \"section\": \"Editor\", "
      "\"item\": \"Bold\", \"value\": false, \"stored\": \"Up\", \"origin\": \"default\"}\n"
      "]\n");
}

// A stored text that is not UTF-8 is shown as the text controls hold it:
// each invalid run of bytes one U+FFFD, the valid characters beside it as
// they are, so the JSON is plain UTF-8.
TEST_F(RunTest, JsonShowsStoredBytesThatAreNoUtf8AsTheControlsHoldThem) {
  ASSERT_EQ(Reg({"set", kPrefsKey, "User", "Name", "caf\xE9 \xC3\xA4\xC3"}).status, 0);
  ASSERT_EQ(Reg({"set", kPrefsKey, "User", "Code", "\xC0\xAF\xED\xA0\x80"}).status, 0);
  ToolResult r = Run({"run", form_, "--json", "--no-write"});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  EXPECT_NE(r.out.find("\"value\": \"caf\xEF\xBF\xBD \xC3\xA4\xEF\xBF\xBD\""), std::string::npos)
      << r.out;
  // An overlong form and a surrogate's own bytes are no characters either:
  // each of their bytes begins no valid sequence.
  std::string five;
  for (int i = 0; i < 5; ++i) five += "\xEF\xBF\xBD";
  EXPECT_NE(r.out.find("\"value\": \"" + five + "\""), std::string::npos) << r.out;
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
  EXPECT_EQ(Cell(first.out, "WrapButton", "VALUE"), "Up");
  EXPECT_EQ(Cell(first.out, "Theme", "SECTION"), "Appearance");
  // Labels, group boxes and the OK button are no bound controls.
  EXPECT_EQ(Cell(first.out, "NameLabel", "CLASS"), "");
  EXPECT_EQ(Cell(first.out, "OkButton", "CLASS"), "");

  ToolResult second = Run({"run", example});
  ASSERT_EQ(second.status, 0) << testing::PrintToString(second);
  EXPECT_EQ(WithoutOrigin(second.out), WithoutOrigin(first.out));
  EXPECT_EQ(Cell(second.out, "Theme", "ORIGIN"), "store");
}

// A --set whose value the control does not keep fails saying what the
// control holds and why, and no --set of the run is stored.
TEST_F(RunTest, SetsThatDoNotStickAreRefusedAndNothingIsWritten) {
  const std::string example = (SourceDir() / "examples" / "settings.form").string();
  struct Case {
    std::string set;
    std::string message;
  };
  const Case cases[] = {
      {"Theme.ItemIndex=7",
       "Cannot set \"Theme.ItemIndex\" to \"7\": TIniRadioGroup Theme keeps \"-1\", since it has "
       "3 items, so ItemIndex is -1 (none) to 2"},
      {"Phone.Text=abc",
       "Cannot set \"Phone.Text\" to \"abc\": TIniMaskEdit Phone keeps \"(___) ___-____\", since "
       "its EditMask \"(999) 000-0000;1;_\" does not take every character typed"},
      {"Phone.Text=41555501234",
       "Cannot set \"Phone.Text\" to \"41555501234\": TIniMaskEdit Phone keeps \"(415) "
       "555-0123\", since its EditMask"},
      {"Phone.Text=415",
       "Cannot accept the text \"(415) ___-____\" in TIniMaskEdit Phone: position 7 needs a "
       "digit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    ToolResult r = Run({"run", example, "--set", "UserName.Text=Grace", "--set", c.set});
    EXPECT_EQ(r.status, 1) << testing::PrintToString(r);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("inicontrols: " + c.message, 0), 0u) << r.err;
    EXPECT_EQ(Reg({"get", "Software\\inicontrols\\Example", "User", "Name"}).status, 3);
  }
}

// A masked edit's Text is typed into its mask, as a person types it: digits
// fill the input positions, literals are passed over or typed over.
TEST_F(RunTest, AMaskedEditTakesTextAsTyped) {
  const std::string example = (SourceDir() / "examples" / "settings.form").string();
  for (const std::string typed : {"4155550123", "(415) 555-0123", "415 555 0123"}) {
    SCOPED_TRACE(typed);
    ToolResult r = Run({"run", example, "--set", "Phone.Text=" + typed});
    ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
    EXPECT_EQ(Cell(r.out, "Phone", "VALUE"), "(415) 555-0123");
    EXPECT_EQ(Reg({"get", "Software\\inicontrols\\Example", "User", "Phone"}).out,
              "(415) 555-0123\n");
  }
}

// A form with a control that is not bound (Title), one linked to the
// source (Name) and one linked to none (Loose).
constexpr const char* kLooseForm = R"(object F: TForm
  object Store: TIniSource
    INIFile = 'Software\inicontrols\ToolTest'
  end
  object Title: TLabel
    Caption = 'Name'
  end
  object Name: TIniEdit
    Section = 'User'
    Item = 'Name'
    IniSource = Store
  end
  object Loose: TIniCheckbox
    Section = 'User'
    Item = 'Loose'
  end
end
)";

// A --set that WriteValues will not save works, but says so.
TEST_F(RunTest, SetsThatAreNotSavedWarn) {
  const std::string form = Write("loose.form", kLooseForm);
  struct Case {
    std::string set;
    std::string warning;  // empty: none
  };
  const Case cases[] = {
      {"Title.Caption=Full name",
       "TLabel Title is not a bound control, and nothing of it is stored"},
      {"Name.Left=20", "TIniEdit Name stores only its Text"},
      {"Loose.Checked=True", "TIniCheckbox Loose has no IniSource"},
      {"Name.Text=Grace", ""},
      {"Name.Section=Person", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    ToolResult r = Run({"run", form, "--set", c.set});
    ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
    EXPECT_EQ(r.err, c.warning.empty() ? ""
                                       : "inicontrols: warning: --set \"" + c.set +
                                             "\" is not saved: " + c.warning + "\n");
    // Nothing is stored, so nothing is said, with --no-write.
    EXPECT_EQ(Run({"run", form, "--set", c.set, "--no-write"}).err, "");
  }
}

// A control linked to no source has no origin: null in JSON, "-" in the
// table, never an empty string that reads as a value.
TEST_F(RunTest, AControlWithoutASourceHasNoOrigin) {
  const std::string form = Write("loose.form", kLooseForm);
  ToolResult table = Run({"run", form, "--no-write"});
  ASSERT_EQ(table.status, 0) << testing::PrintToString(table);
  EXPECT_EQ(table.out,
            "NAME   CLASS         SECTION  ITEM   VALUE  ORIGIN\n"
            "Name   TIniEdit      User     Name          default\n"
            "Loose  TIniCheckbox  User     Loose  False  -\n");
  ToolResult json = Run({"run", form, "--no-write", "--json"});
  ASSERT_EQ(json.status, 0) << testing::PrintToString(json);
  EXPECT_EQ(json.out,
            "[\n"
            "  {\"name\": \"Name\", \"class\": \"TIniEdit\", \"section\": \"User\", "
            "\"item\": \"Name\", \"value\": \"\", \"origin\": \"default\"},\n"
            "  {\"name\": \"Loose\", \"class\": \"TIniCheckbox\", \"section\": \"User\", "
            "\"item\": \"Loose\", \"value\": false, \"stored\": \"False\", \"origin\": null}\n"
            "]\n");
}

// An empty INIFile works, but stores under a key that every form without a
// name shares; the warning names it.
TEST_F(RunTest, AnEmptyIniFileWarnsNamingTheKeyItUses) {
  const std::string form = Write("empty.form", R"(object F: TForm
  object Store: TIniSource
    INIFile = ''
  end
  object Name: TIniEdit
    Section = 'User'
    Item = 'Name'
    IniSource = Store
  end
end
)");
  ToolResult r = Run({"run", form, "--set", "Name.Text=Grace"});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  EXPECT_EQ(r.err.rfind("inicontrols: warning: TIniSource Store has an empty INIFile, so its "
                        "values are stored under the key \"zanReg.so\", which every form without "
                        "an INIFile shares",
                        0),
            0u)
      << r.err;
  EXPECT_EQ(Reg({"get", "zanReg.so", "User", "Name"}).out, "Grace\n");
}

// Forms of other applications name their own form class and controls that
// no package here has: run takes them as placeholders and says which.
TEST_F(RunTest, FormsFromElsewhereRunWithPlaceholders) {
  const std::string form = Write("other.form", R"(object NetOptFm: TNetOptFm
  Caption = 'Network'
  object Store: TIniSource
    INIFile = 'Software\inicontrols\ToolTest'
  end
  object Proxy: TIniEdit
    Section = 'Net'
    Item = 'Proxy'
    Default = 'none'
    IniSource = Store
  end
  object Ok: TColorBitBtn
    Kind = bkOK
  end
end
)");
  ToolResult r = Run({"run", form});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  EXPECT_EQ(Cell(r.out, "Proxy", "VALUE"), "none");
  EXPECT_EQ(r.err,
            "inicontrols: warning: \"" + form +
                "\" uses classes that no loaded package has: TNetOptFm, TColorBitBtn; taken as "
                "placeholders, which keep their properties but do nothing\n");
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
