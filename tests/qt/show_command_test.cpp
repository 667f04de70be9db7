// `inicontrols show`, run as a child process: without a display it renders
// a screenshot on Qt's offscreen platform, and it says what is missing when
// a window cannot be had.
#include <QImageReader>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <vcl/registry.h>

#include <string>

#include "support/temp_dir.h"
#include "tools/tool_runner.h"

namespace qt_test {
namespace {

using tools_test::SourceDir;
using tools_test::ToolResult;
using tools_test::ToolRunner;

class ShowCommandTest : public ::testing::Test {
 protected:
  ShowCommandTest() {
    runner_.Set("INICONTROLS_HIVE", hive_.file());
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
      runner_.Set(name, std::nullopt);  // as on a machine without a desktop
  }

  std::string Form() const { return (SourceDir() / "examples" / "settings.form").string(); }

  testing_support::ScopedHive hive_;
  ToolRunner runner_;
};

// Qt's start-up chatter (here: XDG_RUNTIME_DIR not set) is not printed on
// its own.
TEST_F(ShowCommandTest, AScreenshotNeedsNoDisplayAndWritesNothing) {
  const std::string png = (hive_.dir() / "settings.png").string();
  runner_.Set("XDG_RUNTIME_DIR", std::nullopt);
  ToolResult r = runner_.Run({"show", Form(), "--screenshot", png});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  QImageReader reader(QString::fromStdString(png));
  EXPECT_EQ(reader.format(), "png");
  EXPECT_EQ(reader.read().size(), QSize(420, 372));
  EXPECT_FALSE(vcl::TRegIniFile("Software\\inicontrols\\Example").ValueExists("User", "Name"));
}

// The screenshot is written as every output of the tool: "-" is standard
// output, and a FIFO is refused instead of blocking or being replaced.
TEST_F(ShowCommandTest, AScreenshotGoesToStandardOutputOrARegularFile) {
  ToolResult out = runner_.Run({"show", Form(), "--screenshot", "-"});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out.rfind("\x89PNG\r\n", 0), 0u);

  const std::string fifo = (hive_.dir() / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ToolResult refused = runner_.Run({"show", Form(), "--screenshot", fifo});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("Cannot write the screenshot \"" + fifo + "\": it is a FIFO"),
            std::string::npos)
      << refused.err;
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(ShowCommandTest, FailuresSayWhatIsMissing) {
  testing_support::TempDir dir;
  testing_support::WriteFile(dir / "store.form",
                             "object Store: TIniSource\n  INIFile = 'Software\\x'\nend\n");
  // A form beyond every screen: its window is cut to the bound, and a
  // screenshot of that is refused before it is drawn.
  testing_support::WriteFile(dir / "huge.form",
                             "object Huge: TForm\n  Left = 2147483647\n  Width = 2147483647\n"
                             "  Height = 20000\nend\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"show", Form()}, "there is no display"},
      {{"show", (dir / "store.form").string(), "--screenshot", (dir / "s.png").string()},
       "its root TIniSource Store cannot hold controls"},
      {{"show", (dir / "huge.form").string(), "--screenshot", (dir / "s.png").string()},
       "Cannot take a screenshot of TForm Huge: it is 32767 x 20000 pixels"},
      {{"show", Form(), "--screenshot", (dir / "no" / "s.png").string()},
       "screenshot \"" + (dir / "no" / "s.png").string() + "\""},
  };
  for (const Case& c : cases) {
    ToolResult r = runner_.Run(c.args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("inicontrols: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace qt_test
