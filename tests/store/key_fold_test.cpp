// The folding that lint and every other reader outside the store use to
// tell whether two names are one key: it must agree with the store.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "vcl/keyfold.h"
#include "vcl/registry.h"

namespace {

using vcl::TRegIniFile;

class KeyFoldTest : public ::testing::Test {
 protected:
  testing_support::ScopedHive hive_;
};

TEST_F(KeyFoldTest, FoldedPathsAreEqualExactlyWhenTheStoreFindsOneKey) {
  struct Case {
    const char* written;
    const char* read;
    const char* folded;  // FoldKeyPath(written)
    bool same;
  };
  const Case cases[] = {
      {"Window", "WINDOW", "window", true},
      {"Software\\Acme", "software\\ACME", "software\\acme", true},
      {"\\Sub\\\\Deep\\", "sub\\deep", "sub\\deep", true},  // empty components go
      {"a_1-Z.x", "A_1-z.X", "a_1-z.x", true},              // only letters fold
      {"Sub\\Deep", "SubDeep", "sub\\deep", false},         // '\' divides
      {"Sub Deep", "sub deep", "sub deep", true},
      {"Sub Deep", "sub  deep", "sub deep", false},             // spaces are kept
      {"\xC3\x84rger", "\xC3\xA4rger", "\xC3\x84rger", false},  // Ä, ä: no fold above ASCII
      {"\xC3\xA4RGER", "\xC3\xA4rger", "\xC3\xA4rger", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(vcl::FoldKeyPath(c.written), c.folded);
    EXPECT_EQ(vcl::FoldKeyPath(c.written) == vcl::FoldKeyPath(c.read), c.same);
    // Each case in a store of its own, so that no other case's keys answer.
    TRegIniFile store("Software\\KeyFold\\" + std::to_string(n++));
    store.WriteString(c.written, "Item", "x");
    EXPECT_EQ(store.SectionExists(c.read), c.same) << c.read;
  }
}

TEST(KeyFoldNameTest, KeepsEveryByteButAsciiCapitals) {
  EXPECT_EQ(vcl::FoldName(""), "");
  EXPECT_EQ(vcl::FoldName("AZaz09@[`{\\"), "azaz09@[`{\\");
  const std::string bytes("\0\x7F\x80\xC3\x84\xFF", 6);
  EXPECT_EQ(vcl::FoldName(bytes), bytes);
  std::string out = "Keep ";
  vcl::AppendFoldedName(out, "MORE");
  EXPECT_EQ(out, "Keep more");
}

}  // namespace
