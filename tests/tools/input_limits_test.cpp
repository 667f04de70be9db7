// Inputs are held to the byte limits of vcl/fileio.h, files and standard
// input alike: a form file to 64 MiB, registry text to 256 MiB.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tools/fixture.h"
#include "vcl/fileio.h"

namespace tools_test {
namespace {

class InputLimitsTest : public ToolTest {};

struct LimitCase {
  std::vector<std::string> args;  // "IN" stands for the input
  std::string what;
  std::size_t limit;
};

const LimitCase kCases[] = {
    {{"run", "IN"}, "form file", vcl::kMaxFormFileBytes},
    {{"form", "IN"}, "form file", vcl::kMaxFormFileBytes},
    {{"lint", "IN"}, "form file", vcl::kMaxFormFileBytes},
    {{"design", "IN", "-o", "OUT"}, "form file", vcl::kMaxFormFileBytes},
    {{"reg", "import", "IN"}, "registry text", vcl::kMaxRegistryTextBytes},
};

std::string TooLarge(const LimitCase& c) {
  return "it is larger than the " + std::to_string(c.limit) + " bytes that a " + c.what +
         " may hold\n";
}

std::vector<std::string> Args(const LimitCase& c, const std::string& in, const std::string& out) {
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(a == "IN" ? in : a == "OUT" ? out : a);
  return args;
}

// A file one byte over the limit (sparse: it takes no room on disk).
TEST_F(InputLimitsTest, FilesOverTheirKindsLimitAreRefused) {
  for (const LimitCase& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const std::string big = Path("big");
    Write("big", "");
    ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(c.limit + 1)), 0);
    const ToolResult r = Run(Args(c, big, Path("out.form")));
    EXPECT_EQ(r.status, 1) << testing::PrintToString(r);
    EXPECT_EQ(r.err,
              "inicontrols: Cannot read the " + c.what + " " + Quoted(big) + ": " + TooLarge(c));
  }
  EXPECT_FALSE(HiveExists());
}

// Standard input that never ends stops at the same limit with the same
// reason, instead of growing until memory runs out.
TEST_F(InputLimitsTest, StandardInputIsHeldToTheSameLimit) {
  ToolRunner shell("/bin/sh");
  shell.Set("INICONTROLS_HIVE", hive());
  for (const LimitCase& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::string command = "exec \"$0\"";
    for (const std::string& a : Args(c, "-", Path("out.form"))) command += " '" + a + "'";
    const ToolResult r = shell.Run({"-c", command + " < /dev/zero", ToolPath()});
    EXPECT_EQ(r.status, 1) << testing::PrintToString(r);
    EXPECT_EQ(r.err,
              "inicontrols: Cannot read the " + c.what + " \"-\" (standard input): " + TooLarge(c));
  }
  EXPECT_FALSE(HiveExists());
}

}  // namespace
}  // namespace tools_test
