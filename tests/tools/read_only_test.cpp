// Commands that only read never create the hive file nor its folder, even
// when the hive they are pointed at does not exist yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/fixture.h"

namespace tools_test {
namespace {

TEST_F(ToolTest, CommandsThatOnlyReadCreateNoHive) {
  namespace fs = std::filesystem;
  const std::string form = Write("prefs.form", kPrefsForm);
  const std::vector<std::vector<std::string>> commands = {
      {"run", form, "--no-write"},
      {"run", form, "--no-write", "--set", "UserName.Text=Grace"},
      {"reg", "get", kPrefsKey, "User", "Name"},
      {"reg", "export"},
      {"reg", "export", kPrefsKey},
      {"reg", "delete", kPrefsKey, "User", "Name"},
      {"reg", "delete", kPrefsKey, "User"},
      {"form", form},
      {"palette", PackagePath()},
      {"package", PackagePath()},
      {"design", form, "-o", Path("copy.form")},
  };
  int n = 0;
  for (const auto& args : commands) {
    SCOPED_TRACE(testing::PrintToString(args));
    const fs::path config = dir_ / ("config" + std::to_string(++n));
    runner_.Set("INICONTROLS_HIVE", (config / "inicontrols" / "hive.sqlite").string());
    ToolResult r = Run(args);
    EXPECT_FALSE(fs::exists(config)) << testing::PrintToString(r);
  }
  // A command that writes creates both.
  const fs::path config = dir_ / "config";
  runner_.Set("INICONTROLS_HIVE", (config / "inicontrols" / "hive.sqlite").string());
  ASSERT_EQ(Run({"run", form}).status, 0);
  EXPECT_TRUE(fs::exists(config / "inicontrols" / "hive.sqlite"));
}

}  // namespace
}  // namespace tools_test
