// Turning any bytes into valid UTF-8 the way Unicode recommends: each
// maximal invalid subsequence becomes one U+FFFD.
#include <gtest/gtest.h>

#include <string>

#include "vcl/sysutils.h"

namespace {

using namespace std::string_literals;

constexpr const char* kFFFD = "\xEF\xBF\xBD";

TEST(ReplaceInvalidUtf8Test, EachMaximalInvalidSubsequenceBecomesOneReplacement) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string valid;
  };
  const std::string r = kFFFD;
  const Case cases[] = {
      {"valid text is kept", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
       "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"NUL is a character", "a\0b"s, "a\0b"s},
      {"a stray continuation byte", "a\x80z", "a" + r + "z"},
      {"two stray continuation bytes are two", "\x80\xBF", r + r},
      {"a lead byte cut short by the end", "ab\xE2\x82", "ab" + r},
      {"a lead byte cut short by ASCII", "\xF0\x9F\x98z", r + "z"},
      {"a cut sequence before a whole one", "\xE2\x82\xC3\xA9", r + "\xC3\xA9"},
      {"an overlong two-byte form", "\xC0\xAF", r + r},
      {"an overlong three-byte form", "\xE0\x80\x80", r + r + r},
      {"a surrogate", "\xED\xA0\x80", r + r + r},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"bytes that no UTF-8 uses", "\xFE\xFF", r + r},
      {"the replacement character itself is valid", r, r},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vcl::ReplaceInvalidUtf8(c.bytes), c.valid) << c.what;
    EXPECT_EQ(vcl::FindInvalidUtf8(vcl::ReplaceInvalidUtf8(c.bytes)), std::string::npos) << c.what;
  }
}

}  // namespace
