// Commands that need a window run in GUI modules loaded only when chosen:
// every other command starts without Qt.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/fixture.h"

namespace tools_test {
namespace {

// The dynamic loader names every library it opens on standard error when
// LD_DEBUG=files is set, those loaded with dlopen included.
bool LoadsQt(const ToolResult& r) { return r.err.find("libQt6") != std::string::npos; }

TEST_F(ToolTest, CommandsWithoutAWindowNeverLoadQt) {
  const std::string form = Write("prefs.form", kPrefsForm);
  ASSERT_EQ(Run({"run", form}).status, 0);  // the store holds the form's values
  runner_.Set("LD_DEBUG", "files");
  const std::vector<std::vector<std::string>> commands = {
      {"--version"},
      {"--help"},
      {"run", form, "--no-write"},
      {"reg", "get", kPrefsKey, "User", "Name"},
      {"reg", "export", kPrefsKey},
      {"form", form},
      {"palette", PackagePath()},
      {"design", form, "-o", Path("copy.form")},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(testing::PrintToString(args));
    ToolResult r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(LoadsQt(r)) << r.err;
  }
#ifdef INICONTROLS_GUI_MODULES
  // The check sees a library that only the module brings.
  ToolResult show = Run({"show", "--help"});
  EXPECT_EQ(show.status, 0) << show.err;
  EXPECT_TRUE(LoadsQt(show)) << show.err;
#endif
}

#ifdef INICONTROLS_GUI_MODULES
// Qt's own talk (XDG_RUNTIME_DIR not set, propagateSizeHints) is no news to
// the user: a screenshot that works prints nothing. The help shows the
// command's own examples.
TEST_F(ToolTest, GuiCommandsAreQuietAndTheirHelpHasExamples) {
  runner_.Set("XDG_RUNTIME_DIR", std::nullopt);
  runner_.Set("DISPLAY", std::nullopt);
  runner_.Set("WAYLAND_DISPLAY", std::nullopt);
  runner_.Set("QT_QPA_PLATFORM", std::nullopt);
  const std::string form = Write("prefs.form", kPrefsForm);
  for (const char* command : {"show", "designer"}) {
    SCOPED_TRACE(command);
    ToolResult shot = Run({command, form, "--screenshot", Path(std::string(command) + ".png")});
    EXPECT_EQ(shot.status, 0) << testing::PrintToString(shot);
    EXPECT_EQ(shot.err, "");
    ToolResult help = Run({command, "--help"});
    EXPECT_NE(help.out.find("Examples:\n  inicontrols " + std::string(command)), std::string::npos)
        << help.out;
    // show reads and writes the hive; the designer never opens one.
    EXPECT_EQ(help.out.find("--hive") != std::string::npos, std::string(command) == "show")
        << help.out;
  }
}
#endif

// A copy of the tool without its modules still lists the GUI commands, and
// running one says what is missing and where it was looked for.
TEST_F(ToolTest, AGuiCommandWithoutItsModuleSaysWhereItLooked) {
  namespace fs = std::filesystem;
  const fs::path prefix = dir_ / "prefix";
  fs::create_directories(prefix / "bin");
  fs::copy_file(ToolPath(), prefix / "bin" / "inicontrols");
  ToolRunner copied((prefix / "bin" / "inicontrols").string());
  copied.Set("INICONTROLS_HIVE", hive());

  ToolResult help = copied.Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("\n  show "), std::string::npos) << help.out;

  ToolResult show = copied.Run({"show", Write("prefs.form", kPrefsForm)});
  EXPECT_EQ(show.status, 1) << testing::PrintToString(show);
  EXPECT_EQ(show.err.rfind("inicontrols: Cannot run \"show\": its module is not installed", 0), 0u)
      << show.err;
  EXPECT_NE(show.err.find('"' + (prefix / "bin" / "inicontrols-show.so").string() + '"'),
            std::string::npos)
      << show.err;
  EXPECT_NE(show.err.find((prefix / "lib" / "inicontrols" / "inicontrols-show.so").string()),
            std::string::npos)
      << show.err;
  EXPECT_FALSE(HiveExists());
}

}  // namespace
}  // namespace tools_test
