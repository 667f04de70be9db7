// Exit status and messages: 1 with one line "inicontrols: ..." when the work
// fails, 2 with CLI11's message on a usage error, 0 for --help and --version.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/fixture.h"

namespace tools_test {
namespace {

// Forms that fail to load, each with where and why.
constexpr const char* kSyntaxError = "object F: TForm\n  Caption = 'x'\n  Left = = 3\nend\n";
constexpr const char* kUnknownClass =
    "object F: TForm\n  object Store: TIniSource\n  end\n  object W: TNoSuchWidget\n"
    "    object E: TIniEdit\n      Enabled = 12\n    end\n  end\nend\n";

struct ErrorCase {
  // Used as the suffix of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* what;
  std::vector<std::string> args;  // "@name" stands for the path of a file of the test
  // 1 when the work itself fails, 2 when the command line is wrong.
  int status;
  // Each part goes through Expand as well, so "@syntax.form:3:" becomes the full path followed by
  // ":3:".
  std::vector<std::string> message;  // parts stderr must hold
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

// The forms are written in the constructor, once for each case, because each test has a temporary
// folder of its own. ToolTest is the first base, so that folder exists by then.
class ErrorTest : public ToolTest, public testing::WithParamInterface<ErrorCase> {
 protected:
  ErrorTest() {
    Write("prefs.form", kPrefsForm);
    Write("syntax.form", kSyntaxError);
    Write("unknown.form", kUnknownClass);
  }
  std::vector<std::string> Expand(const std::vector<std::string>& args) const {
    std::vector<std::string> out;
    // Only a leading @ counts, and Path merely joins text to the folder, so the name need not
    // exist: "@missing.form" gives a path with no file, and a suffix such as ":3:" is carried
    // along.
    for (const std::string& a : args) out.push_back(a.rfind('@', 0) == 0 ? Path(a.substr(1)) : a);
    return out;
  }
};

TEST_P(ErrorTest, ExitStatusAndMessage) {
  const ErrorCase& c = GetParam();
  ToolResult r = Run(Expand(c.args));
  EXPECT_EQ(r.status, c.status) << testing::PrintToString(r);
  // Errors go to stderr alone, so output piped elsewhere never receives part of a message.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("inicontrols: ", 0), 0u) << r.err;
  for (const std::string& part : c.message)
    EXPECT_NE(r.err.find(Expand({part})[0]), std::string::npos)
        << "'" << part << "' not in: " << r.err;
  // The one-line rule holds for failed work only; a usage error may take more lines.
  if (c.status == 1) {
    EXPECT_EQ(r.err.rfind("inicontrols: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "not one line: " << r.err;
  }
}

// A --set that lacks its dot or its equals sign is a usage error with status 2, while a
// well-formed one naming an unknown component, property or value fails with 1 once the form is
// known. 2147483648 is one more than the largest signed 32-bit integer, 2147483647, so it marks
// the first value --integer must refuse.
INSTANTIATE_TEST_SUITE_P(
    Failures, ErrorTest,
    testing::Values(
        ErrorCase{"MissingForm", {"run", "@missing.form"}, 1, {"@missing.form"}},
        ErrorCase{"SyntaxErrorWithFileAndLine", {"run", "@syntax.form"}, 1, {"@syntax.form:3:"}},
        ErrorCase{"FormCommandSyntaxError", {"form", "@syntax.form"}, 1, {"@syntax.form:3:"}},
        ErrorCase{"DesignSyntaxError", {"design", "@syntax.form"}, 1, {"@syntax.form:3:"}},
        // A class no package has is a placeholder; a bad value is still refused.
        ErrorCase{"BadValue",
                  {"design", "@unknown.form"},
                  1,
                  {"@unknown.form:6:17: Cannot set Enabled of TIniEdit E"}},
        ErrorCase{"SetOnMissingComponent",
                  {"run", "@prefs.form", "--set", "Nobody.Text=x"},
                  1,
                  {"Nobody"}},
        ErrorCase{"SetOfUnknownProperty",
                  {"run", "@prefs.form", "--set", "Beep.Colour=red"},
                  1,
                  {"Colour"}},
        ErrorCase{"SetOfBadValue",
                  {"run", "@prefs.form", "--set", "Theme.ItemIndex=many"},
                  1,
                  {"ItemIndex", "many"}},
        ErrorCase{"SetWithoutProperty", {"run", "@prefs.form", "--set", "Beep=True"}, 2, {"--set"}},
        ErrorCase{"SetWithoutValue", {"run", "@prefs.form", "--set", "Beep.Checked"}, 2, {"--set"}},
        ErrorCase{"MissingPackageOption",
                  {"run", "@prefs.form", "--package", "@none/zanReg.so"},
                  1,
                  {"@none/zanReg.so"}},
        ErrorCase{"MissingPackageFile", {"package", "@none.so"}, 1, {"@none.so"}},
        ErrorCase{"MissingPalettePackage", {"palette", "@none.so"}, 1, {"@none.so"}},
        ErrorCase{"UnknownSubcommand", {"walk"}, 2, {"\"inicontrols walk\""}},
        ErrorCase{"UnknownOption", {"run", "@prefs.form", "--fast"}, 2, {"--fast"}},
        ErrorCase{"RunWithoutForm", {"run"}, 2, {"FORM"}},
        ErrorCase{"RegGetWithoutItem", {"reg", "get", "Software", "Sec"}, 2, {"ITEM"}},
        ErrorCase{"RegSetIntegerThatIsNone",
                  {"reg", "set", "Software", "Sec", "Item", "twelve", "--integer"},
                  2,
                  {"twelve"}},
        ErrorCase{"RegSetIntegerOutOfRange",
                  {"reg", "set", "Software", "Sec", "Item", "2147483648", "--integer"},
                  2,
                  {"2147483648"}},
        ErrorCase{"RegImportMissingFile", {"reg", "import", "@none.reg"}, 1, {"@none.reg"}}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.what; });

// A name that is one slip from a real one gets the real one suggested, as
// git suggests a command: subcommands, components, properties and classes.
TEST_F(ToolTest, MisspeltNamesGetASuggestion) {
  const std::string form = Write("prefs.form", kPrefsForm);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;  // the whole line after "inicontrols: "
  };
  // The cases with status 2 misspell a command, those with status 1 a name inside a form or a
  // class. "frobnicate" is close to no command, so its message points to --help instead of
  // suggesting one. The "gett" case puts --hive first to show that the option does not end up in
  // the quoted command.
  const Case cases[] = {
      {{"runn", form},
       2,
       "Cannot run \"inicontrols runn\": there is no such command; did you mean \"run\"?"},
      {{"--hive", hive(), "reg", "gett", "K", "S", "I"},
       2,
       "Cannot run \"inicontrols reg gett\": there is no such command; did you mean \"get\"?"},
      {{"frobnicate"},
       2,
       "Cannot run \"inicontrols frobnicate\": there is no such command; run inicontrols --help "
       "for "
       "the list"},
      {{"help", "rn"},
       2,
       "Cannot show the help of \"inicontrols rn\": there is no such command; did you mean "
       "\"run\"?"},
      {{"run", form, "--set", "UserNme.Text=x"},
       1,
       "Cannot set \"UserNme.Text\" to \"x\": the form \"Prefs\" has no component \"UserNme\"; did "
       "you mean \"UserName\"?"},
      {{"run", form, "--set", "Beep.Chekced=True"},
       1,
       "Cannot set \"Beep.Chekced\" to \"True\": TIniCheckbox Beep has no published property "
       "\"Chekced\"; did you mean \"Checked\"?"},
      {{"design", Path("new.form"), "--new", "TFrom"},
       1,
       "Cannot create a root of class \"TFrom\": there is no such class in the framework or a "
       "loaded package; did you "
       "mean "
       "\"TForm\"?"},
      {{"design", form, "--add", "TIniEdti", "E", "-o", Path("out.form")},
       1,
       "Cannot add \"E\" of class \"TIniEdti\": there is no such class in the framework or a "
       "loaded package; did "
       "you mean \"TIniEdit\"?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ToolResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << testing::PrintToString(r);
    // The whole of stderr is compared, so any change of wording in the tool has to be made here
    // too.
    EXPECT_EQ(r.err, "inicontrols: " + c.message + "\n");
  }
  // Covers the run cases as well: a --set that names something unknown fails without leaving a
  // hive behind.
  EXPECT_FALSE(HiveExists());
}

// `help COMMAND...` prints what `COMMAND... --help` prints.
TEST_F(ToolTest, HelpCommandPrintsTheHelpOfACommand) {
  // The empty entry compares a bare "help" with a bare "--help"; the last one covers a nested
  // command.
  const std::vector<std::vector<std::string>> commands = {{}, {"run"}, {"reg"}, {"reg", "get"}};
  for (const auto& words : commands) {
    SCOPED_TRACE(testing::PrintToString(words));
    std::vector<std::string> help = {"help"};
    help.insert(help.end(), words.begin(), words.end());
    std::vector<std::string> flag = words;
    flag.push_back("--help");
    ToolResult by_command = Run(help);
    EXPECT_EQ(by_command.status, 0) << by_command.err;
    EXPECT_EQ(by_command.out, Run(flag).out);
    // Without this, two empty outputs would count as equal above.
    EXPECT_NE(by_command.out.find("Usage:"), std::string::npos) << by_command.out;
  }
}

TEST_F(ToolTest, PackageFromTheEnvironmentMustExist) {
  // Changes the environment of this test's own runner_, so other tests are not affected.
  runner_.Set("INICONTROLS_PACKAGE", Path("gone/zanReg.so"));
  ToolResult r = Run({"run", Write("prefs.form", kPrefsForm)});
  EXPECT_EQ(r.status, 1) << testing::PrintToString(r);
  // The message must name the variable as well as the path, since nothing on the command line
  // tells the user where that path came from.
  EXPECT_NE(r.err.find("INICONTROLS_PACKAGE"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(Path("gone/zanReg.so")), std::string::npos) << r.err;
}

// A copy of the tool in a prefix of its own finds the package only where an
// install puts it, and says where it looked otherwise.
TEST_F(ToolTest, PackageIsFoundBesideTheToolInAnInstallPrefix) {
  namespace fs = std::filesystem;
  const fs::path prefix = dir_ / "prefix";
  fs::create_directories(prefix / "bin");
  fs::copy_file(ToolPath(), prefix / "bin" / "inicontrols");
  // runner_ starts the tool from its build location, so the copy needs a runner of its own, and
  // the hive setting that ToolTest gives to runner_ has to be repeated for it.
  ToolRunner copied((prefix / "bin" / "inicontrols").string());
  copied.Set("INICONTROLS_HIVE", hive());
  const std::string form = Write("prefs.form", kPrefsForm);

  // Run before the package is copied into lib, so both places searched are empty and both must
  // appear in the message.
  ToolResult missing = copied.Run({"run", form});
  EXPECT_EQ(missing.status, 1) << testing::PrintToString(missing);
  EXPECT_NE(missing.err.find((prefix / "package" / "zanReg.so").string()), std::string::npos)
      << missing.err;
  EXPECT_NE(missing.err.find((prefix / "lib" / "zanReg.so").string()), std::string::npos)
      << missing.err;
  // A missing package is reported before any store is opened.
  EXPECT_FALSE(HiveExists());

  fs::create_directories(prefix / "lib");
  fs::copy_file(PackagePath(), prefix / "lib" / "zanReg.so");
  // The same command as before; the only change is the file in lib, so that folder alone is
  // enough.
  ToolResult found = copied.Run({"run", form});
  EXPECT_EQ(found.status, 0) << testing::PrintToString(found);
  // Ada is the default in kPrefsForm, shown because this hive holds no value yet.
  EXPECT_EQ(Cell(found.out, "UserName", "VALUE"), "Ada");
}

TEST_F(ToolTest, VersionAndHelp) {
  for (const char* asked : {"--version", "-V", "version"}) {
    ToolResult version = Run({asked});
    EXPECT_EQ(version.status, 0) << asked;
    // Compared in full, so this line has to change together with the tool's version.
    EXPECT_EQ(version.out, "inicontrols 1.0.0\n") << asked;
  }

  const std::vector<std::vector<std::string>> helps = {{"--help"},
                                                       {"run", "--help"},
                                                       {"design", "--help"},
                                                       {"form", "--help"},
                                                       {"palette", "--help"},
                                                       {"package", "--help"},
                                                       {"reg", "--help"},
                                                       {"reg", "export", "--help"},
                                                       {"reg", "import", "--help"},
                                                       {"reg", "get", "--help"},
                                                       {"reg", "set", "--help"},
                                                       {"reg", "delete", "--help"},
                                                       {"reg", "list", "--help"}};
  // --hive is offered by the commands that open a hive, and by no other.
  const std::vector<std::string> without_hive = {"design", "form", "palette", "package"};
  for (const auto& args : helps) {
    SCOPED_TRACE(testing::PrintToString(args));
    ToolResult r = Run(args);
    EXPECT_EQ(r.status, 0) << testing::PrintToString(r);
    EXPECT_NE(r.out.find("Examples:"), std::string::npos) << r.out;
    // Only the first word is looked up, so all reg commands count as opening a hive, and so does
    // the plain --help, which is not in the list and must therefore mention --hive.
    const bool opens_hive =
        std::find(without_hive.begin(), without_hive.end(), args[0]) == without_hive.end();
    // Comparing two booleans checks both directions: the option must appear where it works and be
    // absent where it does not.
    EXPECT_EQ(r.out.find("--hive") != std::string::npos, opens_hive) << r.out;
  }
  // Each reg command's help shows its own examples only.
  for (const char* command : {"get", "set", "list", "delete"}) {
    ToolResult r = Run({"reg", command, "--help"});
    const std::string examples = r.out.substr(r.out.find("Examples:"));
    std::istringstream lines(examples);
    std::string line;
    // Drops the "Examples:" heading, so that the loop below sees only the example lines.
    std::getline(lines, line);
    // The examples end at the first empty line or at the end of the text. The expected start ends
    // in a space, so for "get" a line must begin with "  inicontrols reg get " and a longer
    // command name would not match.
    while (std::getline(lines, line) && !line.empty())
      EXPECT_EQ(line.rfind(std::string("  inicontrols reg ") + command + " ", 0), 0u)
          << command << ": " << line;
  }
}

}  // namespace
}  // namespace tools_test
