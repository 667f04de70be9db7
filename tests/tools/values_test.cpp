// inicontrols explain and reset, and run's ORIGIN column: where each value
// comes from, and deleting stored items so that defaults come back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/fixture.h"

namespace tools_test {
namespace {

// Each test gets a freshly written form, and plants and checks stored items through the tool's own
// reg set and reg get.
class ValuesTest : public ToolTest {
 protected:
  ValuesTest() : form_(Write("prefs.form", kPrefsForm)) {}

  // A failed ASSERT_EQ returns from this helper only: the test is marked as failed, but its body
  // runs on.
  void Store(const std::string& section, const std::string& item, const std::string& value,
             bool integer = false) {
    std::vector<std::string> args = {"reg", "set", kPrefsKey, section, item, value};
    if (integer) args.push_back("--integer");
    ToolResult r = Run(args);
    ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  }
  // Any status but 0 counts as not stored; reg get gives 3 for a missing item.
  bool Stored(const std::string& section, const std::string& item) {
    return Run({"reg", "get", kPrefsKey, section, item}).status == 0;
  }

  std::string form_;
};

TEST_F(ValuesTest, RunShowsWhereEachValueCameFrom) {
  Store("User", "Name", "Grace");
  Store("Options", "Beep", "yes");       // no keyword: reads as off
  Store("Appearance", "Theme", "dark");  // no number: the default index
  // With --no-write the texts "yes" and "dark" stay in the store. A run that writes would replace
  // them with the values it shows, and the JSON run below would then find a readable "False" for
  // Beep.
  ToolResult r = Run({"run", form_, "--no-write"});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  EXPECT_EQ(Cell(r.out, "UserName", "ORIGIN"), "store");
  EXPECT_EQ(Cell(r.out, "Code", "ORIGIN"), "default");
  EXPECT_EQ(Cell(r.out, "Beep", "ORIGIN"), "unreadable");
  EXPECT_EQ(Cell(r.out, "Theme", "ORIGIN"), "unreadable");
  EXPECT_EQ(Cell(r.out, "Theme", "VALUE"), "2 (System)");

  ToolResult json = Run({"run", form_, "--no-write", "--json"});
  // Here "stored" is the keyword for the value the control now holds, False, and not the text
  // "yes" that is in the store.
  EXPECT_NE(json.out.find("\"item\": \"Beep\", \"value\": false, \"stored\": \"False\", "
                          "\"origin\": \"unreadable\""),
            std::string::npos)
      << json.out;
}

TEST_F(ValuesTest, ExplainTellsOneControlsStory) {
  Store("Appearance", "Theme", "dark");
  ToolResult r = Run({"explain", form_, "Theme"});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  // One value followed step by step: "dark" is no index, so the read gives the default 2, which
  // the control shows with its caption System. Unlike run's JSON, "stored" here is the raw text
  // from the store with its type.
  EXPECT_EQ(r.out,
            "CONTROL     TIniRadioGroup Theme\n"
            "source      Store\n"
            "store       Software\\inicontrols\\ToolTest\n"
            "section     Appearance\n"
            "item        Theme\n"
            "stored      \"dark\" (string)\n"
            "default     2\n"
            "origin      unreadable\n"
            "read gives  2\n"
            "shows       2 (System)\n");
  // Nothing is written.
  ToolResult stored = Run({"reg", "get", kPrefsKey, "Appearance", "Theme"});
  EXPECT_EQ(stored.out, "dark\n");

  // The other case, with nothing stored: "stored" is null, and the default Ada becomes both what
  // is read and what is shown.
  ToolResult json = Run({"explain", form_, "UserName", "--json"});
  ASSERT_EQ(json.status, 0) << testing::PrintToString(json);
  EXPECT_EQ(json.out,
            "{\"name\": \"UserName\", \"class\": \"TIniEdit\", \"source\": \"Store\", "
            "\"store\": \"Software\\\\inicontrols\\\\ToolTest\", \"section\": \"User\", "
            "\"item\": \"Name\", \"stored\": null, \"default\": \"Ada\", \"origin\": \"default\", "
            "\"read\": \"Ada\", \"value\": \"Ada\"}\n");
}

// Store is the form's source and not a bound control, so it is refused in the same way as Nobody.
TEST_F(ValuesTest, ExplainRefusesANameThatIsNoBoundControl) {
  for (const char* name : {"Store", "Nobody"}) {
    ToolResult r = Run({"explain", form_, name});
    EXPECT_EQ(r.status, 3) << testing::PrintToString(r);  // not there
    EXPECT_NE(r.err.find("the form has no bound control of that name"), std::string::npos) << r.err;
  }
}

// The steps depend on their order, as each works on what the last one left: six items, still six
// after the dry run, four once two are deleted by name, and none after a reset without names.
TEST_F(ValuesTest, ResetDeletesNamedOrAllItemsAndDryRunDeletesNothing) {
  ASSERT_EQ(Run({"run", form_, "--set", "UserName.Text=Grace"}).status, 0);  // stores all six

  ToolResult dry = Run({"reset", form_, "UserName", "Theme", "--dry-run"});
  ASSERT_EQ(dry.status, 0) << testing::PrintToString(dry);
  EXPECT_EQ(dry.out,
            "NAME      STORE                          SECTION     ITEM   WOULD DELETE\n"
            "UserName  Software\\inicontrols\\ToolTest  User        Name   Grace\n"
            "Theme     Software\\inicontrols\\ToolTest  Appearance  Theme  2\n");
  EXPECT_TRUE(Stored("User", "Name"));

  ToolResult named = Run({"reset", form_, "UserName", "Theme"});
  ASSERT_EQ(named.status, 0) << testing::PrintToString(named);
  // The dry run's heading, WOULD DELETE, does not contain DELETED, so this match tells a real
  // reset from a dry one.
  EXPECT_NE(named.out.find("DELETED"), std::string::npos) << named.out;
  EXPECT_FALSE(Stored("User", "Name"));
  EXPECT_FALSE(Stored("Appearance", "Theme"));
  EXPECT_TRUE(Stored("Options", "Beep"));

  ToolResult all = Run({"reset", form_, "--json"});
  ASSERT_EQ(all.status, 0) << testing::PrintToString(all);
  // UserName's item went in the step before, and reset lists only items that it found in the
  // store.
  EXPECT_EQ(all.out.find("\"UserName\""), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("{\"name\": \"Beep\", \"store\": "), std::string::npos) << all.out;
  for (const auto& [section, item] : std::vector<std::pair<std::string, std::string>>{
           {"User", "Code"}, {"Options", "Beep"}, {"Units", "Metric"}, {"Editor", "Bold"}})
    EXPECT_FALSE(Stored(section, item)) << section << "\\" << item;

  // Nothing left: success, and nothing listed.
  ToolResult again = Run({"reset", form_});
  EXPECT_EQ(again.status, 0) << testing::PrintToString(again);
  // Not even the table's heading is printed.
  EXPECT_EQ(again.out, "");
  EXPECT_EQ(Cell(Run({"run", form_, "--no-write"}).out, "UserName", "VALUE"), "Ada");
}

TEST_F(ValuesTest, ResetOfAnUnknownNameDeletesNothing) {
  // A plain run writes the defaults back, so User\Name exists and can be seen to survive the
  // refused reset.
  ASSERT_EQ(Run({"run", form_}).status, 0);
  // The valid name comes first on purpose: if reset deleted as it went along, UserName's item
  // would be gone before Nobody was refused. All names have to be checked before the first delete.
  ToolResult r = Run({"reset", form_, "UserName", "Nobody"});
  EXPECT_EQ(r.status, 3) << testing::PrintToString(r);  // not there
  EXPECT_EQ(r.err, "inicontrols: Cannot reset \"Nobody\" in \"" + form_ +
                       "\": the form has no bound control of that name; nothing was deleted\n");
  EXPECT_TRUE(Stored("User", "Name"));
}

}  // namespace
}  // namespace tools_test
