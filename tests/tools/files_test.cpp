// The tool's files: inputs that are no regular file are refused without
// blocking, outputs go through one replacing write that refuses to replace
// what is not a regular file, and "-" is standard output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/fixture.h"

namespace tools_test {
namespace {

class FilesTest : public ToolTest {
 protected:
  FilesTest() : form_(Write("prefs.form", kPrefsForm)) {
    // A FIFO in the test's own folder: opening it for reading would block
    // until a writer came, opening it for writing until a reader did.
    EXPECT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  }
  std::string form_;
};

TEST_F(FilesTest, InputsThatAreNoRegularFileAreRefusedWithoutBlocking) {
  const std::string fifo = Path("fifo");
  const std::string folder = dir_.path().string();
  struct Case {
    std::vector<std::string> args;
    std::string refused;  // the start of the message
  };
  const Case cases[] = {
      {{"run", fifo}, "Cannot read the form file \"" + fifo + "\": it is a FIFO"},
      {{"design", fifo, "-o", Path("out.form")},
       "Cannot read the form file \"" + fifo + "\": it is a FIFO"},
      {{"form", fifo}, "Cannot read the form file \"" + fifo + "\": it is a FIFO"},
      {{"form", folder}, "Cannot read the form file \"" + folder + "\": it is a folder"},
      {{"reg", "import", fifo}, "Cannot read the registry text \"" + fifo + "\": it is a FIFO"},
      {{"palette", fifo}, "Cannot read the package \"" + fifo + "\": it is a FIFO"},
      {{"package", fifo}, "Cannot read the package \"" + fifo + "\": it is a FIFO"},
      {{"run", form_, "--package", fifo}, "Cannot read the package \"" + fifo + "\": it is a FIFO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ToolResult r = Run(c.args);
    EXPECT_EQ(r.status, 1) << testing::PrintToString(r);
    EXPECT_EQ(r.err, "inicontrols: " + c.refused + ", not a regular file\n");
  }
  EXPECT_FALSE(std::filesystem::exists(Path("out.form")));
  EXPECT_FALSE(HiveExists());
}

// A replacing write renames a new file over the target, which would turn a
// FIFO, a device or a symbolic link into a regular file.
TEST_F(FilesTest, OutputsRefuseToReplaceWhatIsNoRegularFile) {
  namespace fs = std::filesystem;
  Write("real.txt", "kept");
  fs::create_symlink(Path("real.txt"), Path("link"));
  ASSERT_EQ(Run({"reg", "set", kPrefsKey, "S", "I", "v"}).status, 0);
  for (const std::string& target : {Path("fifo"), Path("link")}) {
    for (std::vector<std::string> args : {std::vector<std::string>{"design", form_, "-o", target},
                                          {"reg", "export", kPrefsKey, "-o", target}}) {
      SCOPED_TRACE(testing::PrintToString(args));
      ToolResult r = Run(args);
      EXPECT_EQ(r.status, 1) << testing::PrintToString(r);
      EXPECT_NE(r.err.find("\"" + target + "\": it is a"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("which a replacing write would destroy"), std::string::npos) << r.err;
    }
  }
  EXPECT_TRUE(fs::is_fifo(Path("fifo")));
  EXPECT_TRUE(fs::is_symlink(Path("link")));
  EXPECT_EQ(Read("real.txt"), "kept");
}

TEST_F(FilesTest, DashIsStandardOutput) {
  ToolResult design = Run({"design", form_, "--set", "Prefs.Caption='Out'", "-o", "-"});
  ASSERT_EQ(design.status, 0) << testing::PrintToString(design);
  EXPECT_EQ(design.out.rfind("object Prefs: TForm\n  Caption = 'Out'\n", 0), 0u) << design.out;
  EXPECT_EQ(Read("prefs.form"), kPrefsForm);
  EXPECT_FALSE(std::filesystem::exists(Path("-")));

  ASSERT_EQ(Run({"reg", "set", kPrefsKey, "S", "I", "v"}).status, 0);
  ToolResult exported = Run({"reg", "export", kPrefsKey, "-o", "-"});
  ASSERT_EQ(exported.status, 0) << testing::PrintToString(exported);
  EXPECT_EQ(exported.out, Run({"reg", "export", kPrefsKey}).out);
}

}  // namespace
}  // namespace tools_test
