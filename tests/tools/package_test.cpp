// inicontrols palette and package: what the designer offers, and what the
// package declares about itself.
#include <gtest/gtest.h>

#include <string>

#include "tools/fixture.h"

namespace tools_test {
namespace {

// Runs the palette and package commands on the built package and checks what they print. The
// palette is compared as a whole, so a class added, dropped or moved fails the test, while the
// package's description is checked piece by piece. The icon goes to a file of the test's folder
// and is read back, and a file that can't be loaded must fail in both commands.
class PackageTest : public ToolTest {};

TEST_F(PackageTest, PaletteListsTheSevenClassesInRegistrationOrder) {
  ToolResult r = Run({"palette", PackagePath()});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  EXPECT_EQ(r.out,
            "INI Controls\n"
            "  TIniSource\n"
            "  TIniEdit\n"
            "  TIniMaskEdit\n"
            "  TIniCheckbox\n"
            "  TIniRadioButton\n"
            "  TIniRadioGroup\n"
            "  TIniSpeedButton\n");
  EXPECT_FALSE(HiveExists()) << "loading the package opened a store";
}

TEST_F(PackageTest, PackageShowsDescriptionUnitsVersionAndIcon) {
  ToolResult r = Run({"package", PackagePath()});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  // Each piece is searched for separately, so the order of the pieces is free, but lines within
  // one piece must follow each other directly.
  for (const char* expected :
       {"Kind: package\n", "Requires:\n  vcl40\n",
        "Contains:\n  zanReg (main unit, package unit)\n  Regctrls\n  SysInit\n",
        "  file version: 1.0.0.0\n", "  product version: 1.0.0.0\n", "  strings 080904E4:\n",
        "    FileVersion = '1.0.0.0'\n", "  MAINICON (language 0809",
        "    32x32, 16 colours (4 bits per pixel)\n"})
    EXPECT_NE(r.out.find(expected), std::string::npos) << "missing: " << expected << "\n" << r.out;
}

TEST_F(PackageTest, IconOptionWritesTheIcoFile) {
  const std::string ico = Path("zanReg.ico");
  ToolResult r = Run({"package", PackagePath(), "--icon", ico});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  const std::string bytes = Read("zanReg.ico");
  // An .ico file: reserved 0, type 1, one image.
  ASSERT_GE(bytes.size(), 6u);
  // The length 6 is needed: the literal begins with a zero byte, and without a length the string
  // would be empty. The bytes are three little-endian 16-bit numbers: 0, 1, 1.
  EXPECT_EQ(bytes.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
}

TEST_F(PackageTest, AFileThatIsNoPackageIsReported) {
  const std::string bogus = Write("bogus.so", "not a shared object");
  for (const char* command : {"package", "palette"}) {
    ToolResult r = Run({command, bogus});
    // The message must name the file as well as fail.
    EXPECT_EQ(r.status, 1) << command << testing::PrintToString(r);
    EXPECT_NE(r.err.find("bogus.so"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace tools_test
