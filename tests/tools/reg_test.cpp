// inicontrols reg: single values, and the hive as registry text there and
// back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/fixture.h"

namespace tools_test {
namespace {

constexpr const char* kKey = "Software\\inicontrols\\RegTest";

class RegTest : public ToolTest {
 protected:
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
  EXPECT_EQ(r.out,
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\inicontrols\\RegTest]\n"
            "\"Count\"=dword:0000002a\n\"Name\"=\"x\"\n\n");
}

TEST_F(RegTest, GetOfAMissingItemNamesKeySectionAndItem) {
  ASSERT_EQ(Reg({"set", kKey, "Sec", "Other", "1"}).status, 0);
  for (const std::string& key : {std::string(kKey), std::string("Software\\Nowhere")}) {
    ToolResult r = Reg({"get", key, "Sec", "Missing"});
    EXPECT_EQ(r.status, 1) << testing::PrintToString(r);
    EXPECT_EQ(r.out, "");
    for (const std::string& part : {key, std::string("Sec"), std::string("Missing")})
      EXPECT_NE(r.err.find(part), std::string::npos) << part << " not in " << r.err;
  }
}

TEST_F(RegTest, DeleteRemovesAnItemOrWithoutItemTheWholeSection) {
  ASSERT_EQ(Reg({"set", kKey, "Keep", "A", "1"}).status, 0);
  ASSERT_EQ(Reg({"set", kKey, "Gone", "B", "2"}).status, 0);
  ASSERT_EQ(Reg({"set", kKey, "Gone\\Deeper", "C", "3"}).status, 0);

  EXPECT_EQ(Reg({"delete", kKey, "Keep", "A"}).status, 0);
  EXPECT_EQ(Reg({"get", kKey, "Keep", "A"}).status, 1);
  EXPECT_EQ(Reg({"delete", kKey, "Gone"}).status, 0);
  EXPECT_EQ(Reg({"get", kKey, "Gone\\Deeper", "C"}).status, 1);

  ToolResult exported = Reg({"export", kKey});
  EXPECT_EQ(exported.out.find("Gone"), std::string::npos) << exported.out;
  EXPECT_NE(exported.out.find("[HKEY_CURRENT_USER\\Software\\inicontrols\\RegTest\\Keep]"),
            std::string::npos)
      << exported.out;

  // Deleting what is not there is a failure that says so.
  ToolResult again = Reg({"delete", kKey, "Keep", "A"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("'A'"), std::string::npos) << again.err;
  EXPECT_EQ(Reg({"delete", kKey, "Gone"}).status, 1);
}

TEST_F(RegTest, ExportAndImportRoundTripEveryValueExactly) {
  ASSERT_EQ(Reg({"set", kKey, "", "", "unnamed"}).status, 0);
  ASSERT_EQ(Reg({"set", kKey, "Text", "Quote", "a \"b\" \\ c"}).status, 0);
  ASSERT_EQ(Reg({"set", kKey, "Text", "Control", "ctl\x01?\r\n\xFF"}).status, 0);
  ASSERT_EQ(Reg({"set", kKey, "Text", "Lines", "one\ntwo\t\xC3\xA4"}).status, 0);
  ASSERT_EQ(Reg({"set", kKey, "Numbers", "Min", "-2147483648", "--integer"}).status, 0);

  ToolResult exported = Reg({"export", kKey, "-o", Path("saved.reg")});
  ASSERT_EQ(exported.status, 0) << testing::PrintToString(exported);
  EXPECT_EQ(exported.out, "");
  const std::string saved = Read("saved.reg");
  ASSERT_EQ(saved.rfind("REGEDIT4\n", 0), 0u) << saved;

  ASSERT_EQ(Reg({"delete", kKey, ""}).status, 0);  // the whole store key
  EXPECT_EQ(Reg({"export", kKey}).status, 1);      // gone

  ToolResult imported = Reg({"import", Path("saved.reg")});
  ASSERT_EQ(imported.status, 0) << testing::PrintToString(imported);
  EXPECT_EQ(Reg({"export", kKey}).out, saved);

  // From standard input too.
  ASSERT_EQ(Reg({"delete", kKey, ""}).status, 0);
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
  ToolResult r = Reg({"export", "Software\\Missing", "-o", Path("saved.reg")});
  EXPECT_EQ(r.status, 1) << testing::PrintToString(r);
  EXPECT_EQ(Read("saved.reg"), "old contents");
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
    EXPECT_EQ(entry.path().filename().string().find(".saved.reg"), std::string::npos)
        << "temporary file left: " << entry.path();
}

TEST_F(RegTest, HiveComesFromTheOptionOrTheEnvironment) {
  const std::string other = Path("other.sqlite");
  ASSERT_EQ(Reg({"--hive", other, "set", kKey, "", "Where", "option"}).status, 0);
  ASSERT_EQ(Reg({"set", kKey, "", "Where", "environment"}).status, 0);
  EXPECT_EQ(Run({"--hive", other, "reg", "get", kKey, "", "Where"}).out, "option\n");
  EXPECT_EQ(Reg({"get", kKey, "", "Where"}).out, "environment\n");
}

TEST_F(RegTest, KeysMayStartWithTheRootName) {
  ASSERT_EQ(Reg({"set", std::string("HKEY_CURRENT_USER\\") + kKey, "", "A", "1"}).status, 0);
  EXPECT_EQ(Reg({"get", std::string("HKCU\\") + kKey, "", "A"}).out, "1\n");
  EXPECT_EQ(Reg({"get", kKey, "", "A"}).out, "1\n");
}

}  // namespace
}  // namespace tools_test
