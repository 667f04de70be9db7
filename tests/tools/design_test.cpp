// inicontrols design: forms edited in design mode open no store, and the
// saved form loads and runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/fixture.h"

namespace tools_test {
namespace {

// Drives the design command the way a user would and judges it by its exit status, its messages
// and the form text it leaves behind. A typical test writes or names a form in the temporary
// folder, passes a chain of edits to Run, then loads the saved form again with the form or run
// command. HiveExists tells whether a store was opened, so it has to be checked before run, which
// creates the hive. Failing edits share one parameterized body that compares the form file with
// its starting text.
class DesignTest : public ToolTest {};

TEST_F(DesignTest, NewFormBuiltFromScratchRunsAndKeepsItsValues) {
  const std::string form = Path("prefs.form");
  ToolResult r = Run({"design",
                      form,
                      "--new",
                      "TForm",
                      "--add",
                      "TIniSource",
                      "Store",
                      "--set",
                      "Store.INIFile='Software\\inicontrols\\Designed'",
                      "--add",
                      "TIniEdit",
                      "UserName",
                      "--set",
                      "UserName.Section=User",
                      "--set",
                      "UserName.Item=Name",
                      "--set",
                      "UserName.Default=Bob",
                      "--set",
                      "UserName.IniSource=Store",
                      "--add",
                      "TIniCheckbox",
                      "Beep",
                      "--set",
                      "Beep.Section=Options",
                      "--set",
                      "Beep.Item=Beep",
                      "--set",
                      "Beep.IniSource=Store"});
  // ASSERT rather than EXPECT: the steps below read the saved form, so they mean nothing if it was
  // not written.
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  EXPECT_EQ(r.out, "");
  // Must stay ahead of the run command below, because that one does create the hive and the check
  // would then prove nothing.
  EXPECT_FALSE(HiveExists()) << "design mode opened a store";

  const std::string text = Read("prefs.form");
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(text.rfind("object prefs: TForm\n", 0), 0u) << text;  // named after the file
  EXPECT_NE(text.find("IniSource = Store"), std::string::npos) << text;

  // The hive is still empty here, so UserName shows its Default, Bob, while Beep is changed by the
  // --set and stored.
  ToolResult run = Run({"run", form, "--set", "Beep.Checked=True"});
  ASSERT_EQ(run.status, 0) << testing::PrintToString(run);
  EXPECT_TRUE(HiveExists());
  EXPECT_EQ(Cell(run.out, "UserName", "VALUE"), "Bob");
  EXPECT_EQ(Run({"reg", "get", "Software\\inicontrols\\Designed", "Options", "Beep"}).out,
            "True\n");
  // This second run has no --set, so True can come only from what the first run stored.
  EXPECT_EQ(Cell(Run({"run", form}).out, "Beep", "VALUE"), "True");
}

TEST_F(DesignTest, EditsAnExistingFormIntoAnotherFileAndLeavesTheOriginal) {
  const std::string original = Write("prefs.form", kPrefsForm);
  const std::string out = Path("edited.form");
  // A --parent belongs to the --add before it: Nick goes into Box, while Box, which has none, goes
  // into the form itself.
  ToolResult r = Run({"design",   original,
                      "--add",    "TGroupBox",
                      "Box",      "--add",
                      "TIniEdit", "Nick",
                      "--parent", "Box",
                      "--set",    "Nick.Section=User",
                      "--set",    "Nick.Item=Nick",
                      "--set",    "Nick.IniSource=Store",
                      "--remove", "Bold",
                      "--set",    "Prefs.Caption='Edited'",
                      "-o",       out});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  EXPECT_FALSE(HiveExists()) << "design mode opened a store";
  EXPECT_EQ(Read("prefs.form"), kPrefsForm);

  // The tree as the parser layer sees it: Nick inside Box, Bold gone.
  ToolResult tree = Run({"form", out});
  ASSERT_EQ(tree.status, 0) << testing::PrintToString(tree);
  EXPECT_NE(tree.out.find("  Caption = 'Edited'\n"), std::string::npos) << tree.out;
  // A new control gets a place below what its parent holds (the form's own
  // controls here all sit at its top, the radio group 105 high, so Box goes
  // below that), the size of its class, no wider than the parent leaves
  // room for, and the next tab order.
  EXPECT_NE(tree.out.find("  Box: TGroupBox\n    Left = 8\n    Top = 113\n    Width = 185\n"
                          "    Height = 105\n    TabOrder = 5\n    Nick: TIniEdit\n      Left = 8\n"
                          "      Top = 24\n      Width = 121\n      Height = 21\n"),
            std::string::npos)
      << tree.out;
  // Searching for the bare word is enough, since kPrefsForm has it only as the name and the Item
  // of the removed button.
  EXPECT_EQ(tree.out.find("Bold"), std::string::npos) << tree.out;

  ToolResult run = Run({"run", out, "--set", "Nick.Text=nico"});
  ASSERT_EQ(run.status, 0) << testing::PrintToString(run);
  EXPECT_EQ(Cell(run.out, "Nick", "VALUE"), "nico");
  // Cell returns an empty string when no row starts with the name, which is how a missing
  // component shows here.
  EXPECT_EQ(Cell(run.out, "Bold", "CLASS"), "");
}

// Controls added one after another stack downwards, 8 pixels apart; a --set
// of the position after the --add wins.
TEST_F(DesignTest, AddedControlsStackBelowEachOther) {
  const std::string form = Path("stack.form");
  ToolResult r = Run({"design", form, "--new", "TForm", "--add", "TIniEdit", "A", "--add",
                      "TIniCheckbox", "B", "--add", "TButton", "C", "--set", "C.Left=100"});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  const std::string text = Read("stack.form");
  // Each Top is the previous Top plus its height plus 8: A is at 8 and 21 high, so B is at 8 + 21
  // + 8 = 37; B is 17 high, so C is at 37 + 17 + 8 = 62. The --set moves C only sideways.
  for (const char* expected :
       {"object A: TIniEdit\n    Left = 8\n    Top = 8\n    Width = 121\n    Height = 21\n",
        "object B: TIniCheckbox\n    Left = 8\n    Top = 37\n    Width = 97\n    Height = 17\n",
        "object C: TButton\n    Left = 100\n    Top = 62\n    Width = 75\n    Height = 25\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in\n" << text;
}

// --new never replaces a file by accident.
TEST_F(DesignTest, NewOverAnExistingFileNeedsForce) {
  const std::string form = Write("prefs.form", kPrefsForm);
  ToolResult refused = Run({"design", form, "--new", "TForm"});
  EXPECT_EQ(refused.status, 1) << testing::PrintToString(refused);
  EXPECT_EQ(refused.err, "inicontrols: Cannot create the form \"" + form +
                             "\": the file exists; add --force to replace it, or name another "
                             "with -o\n");
  // Checked before the forced run, which does replace this text.
  EXPECT_EQ(Read("prefs.form"), kPrefsForm);

  ToolResult forced = Run({"design", form, "--new", "TForm", "--force"});
  EXPECT_EQ(forced.status, 0) << testing::PrintToString(forced);
  // The root is called prefs after the file, not Prefs as in the old text, and no old component is
  // left: --force starts afresh instead of merging.
  EXPECT_EQ(Read("prefs.form"),
            "object prefs: TForm\n  Left = 0\n  Top = 0\n  Width = 320\n  Height = 240\n"
            "  Color = clBtnFace\n  Font.Charset = DEFAULT_CHARSET\n  Font.Color = clWindowText\n"
            "  Font.Height = -11\n  Font.Name = 'MS Sans Serif'\n  Font.Style = []\n"
            "  PixelsPerInch = 96\n  TextHeight = 13\nend\n");
}

TEST_F(DesignTest, SavesBackToTheFormWithoutOutput) {
  const std::string form = Write("prefs.form", kPrefsForm);
  ToolResult r = Run({"design", form, "--set", "UserName.Default='Eve'"});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  EXPECT_NE(Read("prefs.form").find("Default = 'Eve'"), std::string::npos);
  // Nothing has been stored in this test's hive, so the value shown is the new default from the
  // saved form.
  EXPECT_EQ(Cell(Run({"run", form}).out, "UserName", "VALUE"), "Eve");
}

TEST_F(DesignTest, EditsApplyInCommandLineOrder) {
  const std::string form = Write("prefs.form", kPrefsForm);
  // Added, changed and removed again; then a --set on what is gone fails.
  ToolResult ok = Run(
      {"design", form, "--add", "TIniEdit", "Temp", "--set", "Temp.Item=X", "--remove", "Temp"});
  ASSERT_EQ(ok.status, 0) << testing::PrintToString(ok);
  EXPECT_EQ(Read("prefs.form").find("Temp"), std::string::npos);

  // If the --set options were applied before the --remove options, this would succeed; the failure
  // proves that the order given is kept.
  ToolResult late = Run({"design", form, "--remove", "Beep", "--set", "Beep.Item=X"});
  EXPECT_EQ(late.status, 1) << testing::PrintToString(late);
  EXPECT_NE(late.err.find("Beep"), std::string::npos) << late.err;
}

// The example forms are kept in the form the writer writes: saved without
// an edit, each comes back byte for byte (no noisy diff on every save).
TEST_F(DesignTest, ExampleFormsSaveBackByteForByte) {
  // Counts the forms compared, so that an empty or moved examples folder fails the test instead of
  // passing with no comparison.
  int forms = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SourceDir() / "examples")) {
    if (entry.path().extension() != ".form") continue;
    ++forms;
    SCOPED_TRACE(entry.path().string());
    // The same output name serves each form: unlike --new, -o replaces an existing regular file
    // without --force.
    const std::string out = Path("saved.form");
    ToolResult r = Run({"design", entry.path().string(), "-o", out});
    ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
    EXPECT_EQ(Read("saved.form"), testing_support::ReadFile(entry.path()));
  }
  EXPECT_GT(forms, 0) << "no example form found";
  EXPECT_FALSE(HiveExists());
}

// A failed edit writes nothing: the form file stays as it was.
struct FailedEdit {
  // Also becomes the last part of the test's name, so it must be unique among the cases and hold
  // only letters, digits or underscores.
  const char* what;
  // The edits alone; the test puts "design" and the form's path in front.
  std::vector<std::string> args;
  // A part of the error line, usually the offending name, not the whole message.
  std::string message;
};

// gtest finds this by argument-dependent lookup and uses it to print the parameter, so it must
// stay in the namespace of FailedEdit.
void PrintTo(const FailedEdit& c, std::ostream* os) { *os << c.what; }

class DesignFailureTest : public DesignTest, public testing::WithParamInterface<FailedEdit> {};

TEST_P(DesignFailureTest, ExitsWithOneAndLeavesTheFile) {
  const std::string form = Write("prefs.form", kPrefsForm);
  std::vector<std::string> args = {"design", form};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  ToolResult r = Run(args);
  EXPECT_EQ(r.status, 1) << testing::PrintToString(r);
  EXPECT_EQ(r.err.rfind("inicontrols: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  // The first newline must be the last character, which makes the message exactly one line.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "not one line: " << r.err;
  // The search starts after the 13 characters of the prefix, so the colon of "inicontrols: "
  // followed by the message's own "Cannot" does not count; only a second, nested one does.
  EXPECT_EQ(r.err.find(": Cannot ", std::string("inicontrols: ").size()), std::string::npos)
      << "a message inside a message: " << r.err;
  EXPECT_EQ(Read("prefs.form"), kPrefsForm);
  EXPECT_FALSE(HiveExists());
}

// Each case is refused with status 1, as the command line is well formed and only the edit cannot
// be done. The names refer to kPrefsForm: Beep is already taken there, and Prefs is its root.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignFailureTest,
    testing::Values(
        FailedEdit{"UnknownClass", {"--add", "TNoSuchClass", "X"}, "TNoSuchClass"},
        FailedEdit{"DuplicateName", {"--add", "TIniEdit", "Beep"}, "Beep"},
        FailedEdit{"BadName", {"--add", "TIniEdit", "9lives"}, "9lives"},
        FailedEdit{"MissingParent", {"--add", "TIniEdit", "E", "--parent", "Nowhere"}, "Nowhere"},
        FailedEdit{"RemoveMissing", {"--remove", "Ghost"}, "Ghost"},
        FailedEdit{"RemoveRoot", {"--remove", "Prefs"}, "root"},
        FailedEdit{"LinkToMissingSource", {"--set", "Beep.IniSource=NoStore"}, "NoStore"},
        FailedEdit{"UnknownProperty", {"--set", "Beep.Colour=1"}, "Colour"}),
    [](const testing::TestParamInfo<FailedEdit>& info) { return info.param.what; });

TEST_F(DesignTest, ParentWithoutAddIsAUsageError) {
  const std::string form = Write("prefs.form", kPrefsForm);
  ToolResult r = Run({"design", form, "--parent", "Prefs"});
  // Status 2, not 1: the options themselves do not fit together, whatever the form holds.
  EXPECT_EQ(r.status, 2) << testing::PrintToString(r);
  EXPECT_NE(r.err.find("--parent"), std::string::npos) << r.err;
  EXPECT_EQ(Read("prefs.form"), kPrefsForm);
}

}  // namespace
}  // namespace tools_test
