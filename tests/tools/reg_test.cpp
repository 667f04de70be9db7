// inicontrols reg: single values, and the hive as registry text there and
// back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/fixture.h"

namespace tools_test {
namespace {

// Drives the reg commands set, get, delete, export and import, each as a run of its own, so a
// value reaches the next step only through the hive file. That hive is the state the steps of a
// test share, which makes their order matter: it doesn't exist until the first set that succeeds.
// The exit status tells outcomes apart: 0 for done, 1 for refused or failed, 3 for a value or key
// that isn't set.
constexpr const char* kKey = "Software\\inicontrols\\RegTest";

class RegTest : public ToolTest {
 protected:
  // Takes the arguments by value because it puts "reg" in front of them; input becomes the
  // command's standard input.
  ToolResult Reg(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), "reg");
    return Run(args, input);
  }
};

TEST_F(RegTest, SetThenGetGivesTheValueBack) {
  struct Case {
    std::vector<std::string> set;  // after KEY SECTION ITEM
    std::string got;
  };
  // All cases write the same item, so each also replaces a value that may be of the other type. -7
  // must be read as a value and not as an option, the option may stand before the value, and \xE9
  // alone is not valid UTF-8 yet has to come back as the same byte. The empty text is a value that
  // is set: get prints a bare line break with status 0.
  const std::vector<Case> cases = {
      {{"plain text"}, "plain text"},
      {{"42", "--integer"}, "42"},
      {{"-7", "--integer"}, "-7"},
      {{"--integer", "2147483647"}, "2147483647"},
      {{"line one\nline \xE9"}, "line one\nline \xE9"},
      {{""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.got);
    std::vector<std::string> args = {"set", kKey, "Sec\\Sub", "Item"};
    args.insert(args.end(), c.set.begin(), c.set.end());
    ToolResult set = Reg(args);
    ASSERT_EQ(set.status, 0) << testing::PrintToString(set);
    ToolResult get = Reg({"get", kKey, "Sec\\Sub", "item"});  // names ignore case
    ASSERT_EQ(get.status, 0) << testing::PrintToString(get);
    EXPECT_EQ(get.out, c.got + "\n");
  }
}

TEST_F(RegTest, IntegerValuesExportAsDwords) {
  ASSERT_EQ(Reg({"set", kKey, "", "Count", "42", "--integer"}).status, 0);
  ASSERT_EQ(Reg({"set", kKey, "", "Name", "x"}).status, 0);
  ToolResult r = Reg({"export", kKey});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  // The empty section means the key itself, so both values stand under one heading. 42 is 2a in
  // hexadecimal, padded to eight digits.
  EXPECT_EQ(r.out,
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\inicontrols\\RegTest]\n"
            "\"Count\"=dword:0000002a\n\"Name\"=\"x\"\n\n");
}

// Exit status 3 and which part is missing, checked from the hive down, so
// that a script can tell "not set" from "broken".
TEST_F(RegTest, GetOfSomethingMissingSaysWhichWithStatus3) {
  struct Case {
    std::vector<std::string> args;  // after "get"
    std::string missing;
  };
  // Ordered by how far the lookup gets: no hive, then no key, no section and no item.
  const Case cases[] = {
      {{kKey, "Sec", "Item"}, "the hive \"" + hive() + "\" does not exist"},
      {{"Software\\Nowhere", "Sec", "Item"}, "there is no such key"},
      {{kKey, "NoSec", "Item"}, "there is no such section"},
      {{kKey, "Sec", "Missing"}, "there is no such item"},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    // The first case needs the hive to be absent, and a set would create it. The later ones need
    // Sec and Item to exist, so that only the part they name is missing.
    if (!first) {
      ASSERT_EQ(Reg({"set", kKey, "Sec", "Item", "1"}).status, 0);
    }
    first = false;
    std::vector<std::string> args = {"get"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ToolResult r = Reg(args);
    EXPECT_EQ(r.status, 3) << testing::PrintToString(r);
    EXPECT_EQ(r.out, "");
    // The hive is named once: the first case's reason already holds its path, and the other
    // reasons get it appended.
    EXPECT_EQ(
        r.err,
        "inicontrols: Cannot read the item " + Quoted(c.args[2]) + " in section " +
            Quoted(c.args[1]) + " of the key " + Quoted(c.args[0]) + ": " + c.missing +
            (c.missing.find("hive") == std::string::npos ? " in the hive \"" + hive() + "\"" : "") +
            "\n");
  }
}

TEST_F(RegTest, KeysUnderAnotherRootAreRefused) {
  // Long and short root names, in either case, with and without a path below them.
  for (const char* key : {"HKEY_LOCAL_MACHINE\\Software\\X", "hklm\\Software", "HKEY_CLASSES_ROOT",
                          "HKU\\S-1-5-18"}) {
    SCOPED_TRACE(key);
    for (std::vector<std::string> args : {std::vector<std::string>{"get", key, "S", "I"},
                                          {"set", key, "S", "I", "v"},
                                          {"delete", key, "S", "I"},
                                          {"export", key}}) {
      ToolResult r = Reg(args);
      EXPECT_EQ(r.status, 1) << testing::PrintToString(r);
      EXPECT_NE(r.err.find(Quoted(key) + ": it is not under HKEY_CURRENT_USER"), std::string::npos)
          << r.err;
    }
  }
  // Even the refused set left no hive behind.
  EXPECT_FALSE(HiveExists());
  // The current user's root may be named.
  ASSERT_EQ(Reg({"set", "HKCU\\Software\\X", "S", "I", "v"}).status, 0);
  // Written under the short root name and read under the long one: both lead to the same key.
  EXPECT_EQ(Reg({"get", "HKEY_CURRENT_USER\\Software\\X", "S", "I"}).out, "v\n");
}

TEST_F(RegTest, DeleteRemovesAnItemOrWithoutItemTheWholeSection) {
  ASSERT_EQ(Reg({"set", kKey, "Keep", "A", "1"}).status, 0);
  ASSERT_EQ(Reg({"set", kKey, "Gone", "B", "2"}).status, 0);
  ASSERT_EQ(Reg({"set", kKey, "Gone\\Deeper", "C", "3"}).status, 0);

  EXPECT_EQ(Reg({"delete", kKey, "Keep", "A"}).status, 0);
  EXPECT_EQ(Reg({"get", kKey, "Keep", "A"}).status, 3);

  // A section with subkeys goes only with --recursive --force; without
  // them the message says what would go.
  ToolResult guarded = Reg({"delete", kKey, "Gone"});
  EXPECT_EQ(guarded.status, 1);
  // The count includes the section itself: Gone and Gone\Deeper are the 2 keys, B and C the 2
  // values.
  EXPECT_EQ(guarded.err,
            "inicontrols: Cannot erase section \"Gone\" of the key " + Quoted(kKey) +
                ": it has 1 subkey (\"Deeper\"); it would delete 2 keys and 2 values; add "
                "--recursive --force to erase it with everything below it\n");
  // --recursive alone isn't enough, and the message then asks only for the option still lacking.
  ToolResult unforced = Reg({"delete", kKey, "Gone", "-r"});
  EXPECT_EQ(unforced.status, 1);
  EXPECT_EQ(unforced.err,
            "inicontrols: Cannot erase section \"Gone\" of the key " + Quoted(kKey) +
                " with everything below it: it has 1 subkey (\"Deeper\"); it would delete 2 keys "
                "and 2 values; add --force (-f) to do so\n");
  // Still readable, so neither refused delete removed the part below the section.
  EXPECT_EQ(Reg({"get", kKey, "Gone\\Deeper", "C"}).out, "3\n");
  EXPECT_EQ(Reg({"delete", kKey, "Gone", "--recursive", "--force"}).status, 0);
  EXPECT_EQ(Reg({"get", kKey, "Gone\\Deeper", "C"}).status, 3);

  ToolResult exported = Reg({"export", kKey});
  EXPECT_EQ(exported.out.find("Gone"), std::string::npos) << exported.out;
  // A was the only value in Keep, yet its heading is still exported: deleting an item leaves the
  // emptied section in place.
  EXPECT_NE(exported.out.find("[HKEY_CURRENT_USER\\Software\\inicontrols\\RegTest\\Keep]"),
            std::string::npos)
      << exported.out;

  // Deleting what is not there succeeds: a reset does not care whether the
  // value was ever set.
  for (std::vector<std::string> args : {std::vector<std::string>{"delete", kKey, "Keep", "A"},
                                        {"delete", kKey, "Gone"},
                                        {"delete", "Software\\Nowhere", "S", "I"}}) {
    ToolResult again = Reg(args);
    EXPECT_EQ(again.status, 0) << testing::PrintToString(again);
    EXPECT_EQ(again.err, "");
  }
}

// The root holds every application's settings: no spelling of it is erased,
// not even with --recursive.
TEST_F(RegTest, TheRootIsNeverErased) {
  ASSERT_EQ(Reg({"set", kKey, "S", "I", "kept"}).status, 0);
  // The root spelled as an empty key, a lone backslash and its long and short names; a section
  // that is empty or just a backslash adds nothing to the path.
  for (std::vector<std::string> args : {std::vector<std::string>{"delete", "", ""},
                                        {"delete", "\\", "", "--recursive"},
                                        {"delete", "HKEY_CURRENT_USER", ""},
                                        {"delete", "HKCU\\", "\\", "-r"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    ToolResult r = Reg(args);
    EXPECT_EQ(r.status, 1) << testing::PrintToString(r);
    EXPECT_NE(r.err.find(": it is the root, which holds every application's settings"),
              std::string::npos)
        << r.err;
  }
  EXPECT_EQ(Reg({"get", kKey, "S", "I"}).out, "kept\n");
}

TEST_F(RegTest, ExportAndImportRoundTripEveryValueExactly) {
  // Empty section and empty item: the unnamed value of the key itself.
  ASSERT_EQ(Reg({"set", kKey, "", "", "unnamed"}).status, 0);
  ASSERT_EQ(Reg({"set", kKey, "Text", "Quote", "a \"b\" \\ c"}).status, 0);
  // A control character, a CR LF pair and a byte that is never valid in UTF-8, none of which may
  // be changed or dropped on the way through the text.
  ASSERT_EQ(Reg({"set", kKey, "Text", "Control", "ctl\x01?\r\n\xFF"}).status, 0);
  ASSERT_EQ(Reg({"set", kKey, "Text", "Lines", "one\ntwo\t\xC3\xA4"}).status, 0);
  // The smallest 32-bit integer, where a slip in the sign would show.
  ASSERT_EQ(Reg({"set", kKey, "Numbers", "Min", "-2147483648", "--integer"}).status, 0);

  ToolResult exported = Reg({"export", kKey, "-o", Path("saved.reg")});
  ASSERT_EQ(exported.status, 0) << testing::PrintToString(exported);
  EXPECT_EQ(exported.out, "");
  const std::string saved = Read("saved.reg");
  ASSERT_EQ(saved.rfind("REGEDIT4\n", 0), 0u) << saved;

  ASSERT_EQ(Reg({"delete", kKey, "", "--recursive", "-f"}).status, 0);  // the whole store key
  // Shows that the import below starts from nothing and can't pass on values left over.
  EXPECT_EQ(Reg({"export", kKey}).status, 3);                           // gone: not set

  ToolResult imported = Reg({"import", Path("saved.reg")});
  ASSERT_EQ(imported.status, 0) << testing::PrintToString(imported);
  // Comparing the whole text also requires that two exports of the same values put them in the
  // same order.
  EXPECT_EQ(Reg({"export", kKey}).out, saved);

  // From standard input too.
  ASSERT_EQ(Reg({"delete", kKey, "", "-rf"}).status, 0);
  ASSERT_EQ(Reg({"import", "-"}, saved).status, 0);
  EXPECT_EQ(Reg({"export", kKey}).out, saved);
}

TEST_F(RegTest, ABadImportNamesTheLineAndChangesNothing) {
  ASSERT_EQ(Reg({"set", kKey, "", "Before", "kept"}).status, 0);
  const std::string bad = Write("bad.reg",
                                "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\inicontrols\\RegTest]\n"
                                "\"Before\"=\"changed\"\n\"Broken\"=what\n");
  ToolResult r = Reg({"import", bad});
  EXPECT_EQ(r.status, 1) << testing::PrintToString(r);
  EXPECT_NE(r.err.find("bad.reg"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find('5'), std::string::npos) << "no line number: " << r.err;
  EXPECT_EQ(Reg({"get", kKey, "", "Before"}).out, "kept\n");
}

TEST_F(RegTest, AFailedExportLeavesNoPartialFile) {
  Write("saved.reg", "old contents");
  // Makes the hive exist, so that the export fails for want of the key and not of the hive.
  ASSERT_EQ(Reg({"set", kKey, "", "Before", "kept"}).status, 0);
  ToolResult r = Reg({"export", "Software\\Missing", "-o", Path("saved.reg")});
  EXPECT_EQ(r.status, 3) << testing::PrintToString(r);  // the key is not set
  EXPECT_EQ(Read("saved.reg"), "old contents");
  // Looks for names that contain ".saved.reg"; the target itself has no leading dot and doesn't
  // match.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
    EXPECT_EQ(entry.path().filename().string().find(".saved.reg"), std::string::npos)
        << "temporary file left: " << entry.path();
}

TEST_F(RegTest, HiveComesFromTheOptionOrTheEnvironment) {
  const std::string other = Path("other.sqlite");
  ASSERT_EQ(Reg({"--hive", other, "set", kKey, "", "Where", "option"}).status, 0);
  // Written second and to the same item, so if the option were ignored, this value would replace
  // the first and the next check would fail.
  ASSERT_EQ(Reg({"set", kKey, "", "Where", "environment"}).status, 0);
  // Uses Run because --hive stands before reg here; above it stood after, and both places must
  // work.
  EXPECT_EQ(Run({"--hive", other, "reg", "get", kKey, "", "Where"}).out, "option\n");
  EXPECT_EQ(Reg({"get", kKey, "", "Where"}).out, "environment\n");
}

TEST_F(RegTest, KeysMayStartWithTheRootName) {
  ASSERT_EQ(Reg({"set", std::string("HKEY_CURRENT_USER\\") + kKey, "", "A", "1"}).status, 0);
  // The root name is only a prefix: what was set under the long one is found under the short one
  // and with none.
  EXPECT_EQ(Reg({"get", std::string("HKCU\\") + kKey, "", "A"}).out, "1\n");
  EXPECT_EQ(Reg({"get", kKey, "", "A"}).out, "1\n");
}

}  // namespace
}  // namespace tools_test
