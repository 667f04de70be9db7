// The command line as people know it from git, gsettings and dconf: a bare
// command lists the commands, usage errors in the tool's form with the
// nearest name, typed JSON, "not set" as exit status 3; and what a failing
// step, a second class of a name and a control character in a value do.
#include <gtest/gtest.h>

#include <Regctrls/package_interface.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/fixture.h"

namespace tools_test {
namespace {

constexpr const char* kKey = "Software\\inicontrols\\CliTest";

class CliTest : public ToolTest {};

// As git does: the commands on standard output, and exit 2, for the tool
// and for a command that needs a subcommand.
TEST_F(CliTest, ABareCommandListsItsCommandsWithStatus2) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> listed;
  };
  const Case cases[] = {{{}, {"run", "reg", "lint", "version"}},
                        {{"reg"}, {"list", "get", "set", "delete", "watch"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ToolResult r = Run(c.args);
    EXPECT_EQ(r.status, 2) << testing::PrintToString(r);
    EXPECT_EQ(r.err, "");
    for (const std::string& command : c.listed)
      EXPECT_NE(r.out.find("\n  " + command + " "), std::string::npos) << command << r.out;
  }
}

// Every usage error is one line "inicontrols: ...", with the nearest
// option, component, key, section or item when one is close.
TEST_F(CliTest, UsageErrorsAndMissingNamesSayWhatIsNear) {
  const std::string form = Write("prefs.form", kPrefsForm);
  ASSERT_EQ(Run({"reg", "set", kKey, "User", "Nick", "ada"}).status, 0);
  ASSERT_EQ(Run({"reg", "set", kKey, "User\\Deep", "X", "1"}).status, 0);
  const std::string in_hive = " in the hive " + Quoted(hive());
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;  // the whole line after "inicontrols: "
  };
  const Case cases[] = {
      {{"run", form, "--jsn"},
       2,
       "Cannot run \"inicontrols run\": there is no option \"--jsn\"; did you mean \"--json\"?"},
      {{"reg", "get", kKey, "User", "Nick", "extra"},
       2,
       "Cannot run \"inicontrols reg get\": it takes no more arguments, and \"extra\" is one too "
       "many; run inicontrols reg get --help for its usage"},
      {{"explain", form, "Usrname"},
       3,
       "Cannot explain \"Usrname\" in " + Quoted(form) +
           ": the form has no bound control of that name; did you mean \"UserName\"?"},
      {{"reg", "get", "Software\\inicontrols\\CliTset", "User", "Nick"},
       3,
       "Cannot read the item \"Nick\" in section \"User\" of the key "
       "\"Software\\\\inicontrols\\\\CliTset\": there is no such key" +
           in_hive + "; did you mean " + Quoted(kKey) + "?"},
      {{"reg", "get", "Software/inicontrols/CliTest", "User", "Nick"},
       3,
       "Cannot read the item \"Nick\" in section \"User\" of the key "
       "\"Software/inicontrols/CliTest\": there is no such key" +
           in_hive + "; did you mean " + Quoted(kKey) +
           "? (key paths separate their components with '\\', not '/')"},
      {{"reg", "get", kKey, "Usr", "Nick"},
       3,
       "Cannot read the item \"Nick\" in section \"Usr\" of the key " + Quoted(kKey) +
           ": there is no such section" + in_hive + "; did you mean \"User\"?"},
      {{"reg", "get", kKey, "User", "Nik"},
       3,
       "Cannot read the item \"Nik\" in section \"User\" of the key " + Quoted(kKey) +
           ": there is no such item" + in_hive + "; did you mean \"Nick\"?"},
      {{"reg", "list", "Software\\Nowhere"},
       3,
       "Cannot list the key \"Software\\\\Nowhere\": there is no such key" + in_hive},
      {{"reg", "export", "Software\\Nowhere"},
       3,
       "Cannot export the key \"Software\\\\Nowhere\": there is no such key" + in_hive},
      {{"--hive", "", "reg", "set", kKey, "", "I", "v"},
       2,
       "Cannot use the hive \"\": --hive names no file; give a file name, or leave --hive out to "
       "use $INICONTROLS_HIVE or the default hive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ToolResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << testing::PrintToString(r);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "inicontrols: " + c.message + "\n");
  }
  EXPECT_EQ(Run({"reg", "get", kKey, "", "I"}).status, 3) << "--hive \"\" wrote somewhere";
}

// Values keep their type: the string "42" and the integer 42 differ in
// --type and in JSON, and a multi-string is a list.
TEST_F(CliTest, ValuesShowTheirTypes) {
  ASSERT_EQ(Run({"reg", "set", kKey, "", "Text", "42"}).status, 0);
  ASSERT_EQ(Run({"reg", "set", kKey, "", "Number", "42", "--integer"}).status, 0);
  ASSERT_EQ(Run({"reg", "set", kKey, "Sub", "X", "x"}).status, 0);
  ASSERT_EQ(Run({"reg", "import", "-"},
                "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\inicontrols\\CliTest]\n"
                "\"Lines\"=hex(7):61,00,62,00,00\n")
                .status,
            0);
  EXPECT_EQ(Run({"reg", "get", kKey, "", "Text"}).out, "42\n");
  EXPECT_EQ(Run({"reg", "get", kKey, "", "Number"}).out, "42\n");
  EXPECT_EQ(Run({"reg", "get", kKey, "", "Text", "--type"}).out, "string\n");
  EXPECT_EQ(Run({"reg", "get", kKey, "", "Number", "--type"}).out, "integer\n");
  EXPECT_EQ(Run({"reg", "get", kKey, "", "Number", "--json"}).out,
            "{\"key\": \"Software\\\\inicontrols\\\\CliTest\", \"section\": \"\", \"item\": "
            "\"Number\", \"type\": \"integer\", \"value\": 42}\n");

  ToolResult list = Run({"reg", "list", kKey});
  ASSERT_EQ(list.status, 0) << testing::PrintToString(list);
  EXPECT_EQ(list.out,
            "NAME    TYPE          VALUE\n"
            "Sub\\    key\n"
            "Lines   multi-string  a\n"
            "b\n"
            "Number  integer       42\n"
            "Text    string        42\n");
  EXPECT_EQ(Run({"reg", "list", kKey, "--json"}).out,
            "{\"key\": \"Software\\\\inicontrols\\\\CliTest\", \"subkeys\": [\"Sub\"], \"values\": "
            "[{\"name\": \"Lines\", \"type\": \"multi-string\", \"value\": [\"a\", \"b\"]}, "
            "{\"name\": \"Number\", \"type\": \"integer\", \"value\": 42}, {\"name\": \"Text\", "
            "\"type\": \"string\", \"value\": \"42\"}]}\n");
  ToolResult tree = Run({"reg", "export", kKey + std::string("\\Sub"), "--json"});
  EXPECT_EQ(tree.out,
            "[\n  {\"key\": \"Software\\\\inicontrols\\\\CliTest\\\\Sub\", \"values\": [{\"name\": "
            "\"X\", \"type\": \"string\", \"value\": \"x\"}]}\n]\n");
}

// reset --json gave a stored integer as the string "2".
TEST_F(CliTest, ResetAndExplainGiveStoredIntegersAsNumbers) {
  const std::string form = Write("prefs.form", kPrefsForm);
  ASSERT_EQ(Run({"run", form}).status, 0);  // Theme stores its index, 2
  EXPECT_NE(Run({"explain", form, "Theme", "--json"})
                .out.find("\"stored\": {\"type\": \"integer\", \"value\": 2}"),
            std::string::npos);
  EXPECT_NE(
      Run({"reset", form, "Theme", "--json"}).out.find("\"type\": \"integer\", \"value\": 2}"),
      std::string::npos);
}

TEST_F(CliTest, PaletteAndPackageHaveJson) {
  ToolResult palette = Run({"palette", PackagePath(), "--json"});
  ASSERT_EQ(palette.status, 0) << testing::PrintToString(palette);
  EXPECT_EQ(
      palette.out.rfind("[\n  {\"page\": \"INI Controls\", \"classes\": [\"TIniSource\", ", 0), 0u)
      << palette.out;
  ToolResult package = Run({"package", PackagePath(), "--json"});
  ASSERT_EQ(package.status, 0) << testing::PrintToString(package);
  EXPECT_EQ(package.out.rfind("{\"file\": ", 0), 0u) << package.out;
  EXPECT_NE(package.out.find("\"kind\": \"package\""), std::string::npos) << package.out;
}

// Lint says what run does with a source whose INIFile the file leaves out:
// it opens no store, and run fails.
TEST_F(CliTest, LintAndRunAgreeOnASourceWithoutIniFile) {
  const std::string form = Write("nameless.form", R"(object F: TForm
  object Store: TIniSource
  end
  object Name: TIniEdit
    Section = 'User'
    Item = 'Name'
    IniSource = Store
  end
end
)");
  ToolResult run = Run({"run", form});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("its INIFile was never assigned"), std::string::npos) << run.err;
  ToolResult lint = Run({"lint", form});
  EXPECT_EQ(lint.status, 1);
  EXPECT_EQ(lint.out,
            form +
                ":2:3: TIniSource Store: it has no INIFile, so it opens no store and reading or "
                "writing its values fails [empty-inifile]\n");
  EXPECT_EQ(lint.err,
            "inicontrols: Cannot pass lint: 1 mistake that loses settings quietly; see each line "
            "for where and why\n");
}

// The package twin has a class named TIniEdit, as zanReg has, and a unit
// whose finalization raises.
TEST_F(CliTest, APackageThatFailsIsReportedAndNothingIsWritten) {
  const std::string twin = INICONTROLS_TWIN_PACKAGE;
  ToolResult clash = Run({"palette", PackagePath(), twin});
  EXPECT_EQ(clash.status, 1) << testing::PrintToString(clash);
  EXPECT_EQ(clash.out, "");
  EXPECT_NE(clash.err.find("Cannot register the class TIniEdit on the palette page \"Twins\": "
                           "the package " +
                           Quoted(PackagePath()) +
                           " put a class of that name on the page \"INI "
                           "Controls\" already"),
            std::string::npos)
      << clash.err;

  ToolResult finalize = Run({"palette", twin});
  EXPECT_EQ(finalize.status, 1) << testing::PrintToString(finalize);
  EXPECT_EQ(finalize.out, "");
  EXPECT_NE(finalize.err.find("unit Twin cannot shut down"), std::string::npos) << finalize.err;

  ToolResult design = Run({"design", Path("new.form"), "--new", "TForm", "--package", twin});
  EXPECT_EQ(design.status, 1) << testing::PrintToString(design);
  EXPECT_NE(design.err.find("unit Twin cannot shut down"), std::string::npos) << design.err;
  EXPECT_FALSE(std::filesystem::exists(Path("new.form")));
}

// The component unit's entry points pass C++ objects, so a package that
// does not answer this tool's interface version is refused before any of
// them is called: the fixtures end the process with status 42 from each.
TEST_F(CliTest, APackageOfAnotherInterfaceVersionIsRefused) {
  const std::string needs = ", and this tool needs version " +
                            std::to_string(Regctrls::kInterfaceVersion) +
                            "; use a package built with this version of the tool\n";
  struct Case {
    std::string package;
    std::string why;
  };
  const Case cases[] = {
      {INICONTROLS_UNVERSIONED_PACKAGE,
       "it does not say which version of the component unit's interface it has (it exports no "
       "Regctrls_InterfaceVersion)"},
      {INICONTROLS_NEXT_VERSION_PACKAGE, "its component unit's interface is version " +
                                             std::to_string(Regctrls::kInterfaceVersion + 1)},
  };
  const std::string form = Write("plain.form", "object F: TForm\nend\n");
  for (const Case& c : cases)
    for (const char* command : {"run", "explain", "reset", "lint"}) {
      SCOPED_TRACE(c.package + " " + command);
      std::vector<std::string> args = {command, form};
      if (std::string(command) == "explain") args.push_back("F");
      args.insert(args.end(), {"--package", c.package});
      ToolResult r = Run(args);
      EXPECT_EQ(r.status, 1) << testing::PrintToString(r);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err,
                "inicontrols: Cannot use the package " + Quoted(c.package) + ": " + c.why + needs);
    }
  EXPECT_FALSE(HiveExists()) << "a refused package reached the hive";
}

// On a terminal a stored escape sequence is shown escaped, as ls shows a
// file name; through a pipe, and in JSON, every byte is kept.
TEST_F(CliTest, ControlCharactersAreEscapedOnATerminalOnly) {
  const std::string value = "red\x1b]0;owned\x07\tx";
  ASSERT_EQ(Run({"reg", "set", kPrefsKey, "User", "Name", value}).status, 0);
  const std::string form = Write("prefs.form", kPrefsForm);
  EXPECT_EQ(Run({"reg", "get", kPrefsKey, "User", "Name"}).out, value + "\n");
  EXPECT_EQ(Cell(Run({"run", form, "--no-write"}).out, "UserName", "CLASS").size(), 8u);
  EXPECT_NE(Run({"run", form, "--no-write", "--json"}).out.find("red\\u001B]0;owned\\u0007\\tx"),
            std::string::npos);

  ToolRunner terminal = runner_;
  terminal.SetStdoutTerminal(true);
  const std::string shown = "red\\x1B]0;owned\\x07\\tx";
  EXPECT_EQ(terminal.Run({"reg", "get", kPrefsKey, "User", "Name"}).out, shown + "\n");
  ToolResult run = terminal.Run({"run", form, "--no-write"});
  EXPECT_EQ(run.status, 0) << testing::PrintToString(run);
  EXPECT_EQ(Cell(run.out, "UserName", "VALUE"), shown);
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tools_test
