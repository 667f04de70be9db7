// Turning any bytes into valid UTF-8 the way Unicode recommends: each
// maximal invalid subsequence becomes one U+FFFD.
#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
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

// Every area that turns a code into text (form files' #codes, registry
// text in UTF-16, case changes) encodes it here, and reads one back here.
TEST(Utf8CodeTest, EncodesEachLengthAndReplacesWhatIsNoCharacter) {
  struct Case {
    char32_t code;
    std::string utf8;
  };
  const std::string r = kFFFD;
  const Case cases[] = {
      {0x00, "\0"s},
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},        // the first of two bytes
      {0xE9, "\xC3\xA9"},        // é
      {0x7FF, "\xDF\xBF"},       // the last of two bytes
      {0x800, "\xE0\xA0\x80"},   // the first of three
      {0x20AC, "\xE2\x82\xAC"},  // €
      {0xD7FF, "\xED\x9F\xBF"},  // just below the surrogates
      {0xD800, r},               // a high surrogate is no character
      {0xDBFF, r},
      {0xDC00, r},  // nor is a low one
      {0xDFFF, r},
      {0xE000, "\xEE\x80\x80"},        // just above them
      {0xFFFD, r},                     // the replacement character itself
      {0xFFFF, "\xEF\xBF\xBF"},        // the last of three
      {0x10000, "\xF0\x90\x80\x80"},   // the first of four
      {0x1F600, "\xF0\x9F\x98\x80"},   // 😀
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},  // the last character
      {0x110000, r},                   // beyond Unicode
      {0x7FFFFFFF, r},
      {0xFFFFFFFF, r},
  };
  for (const Case& c : cases) {
    const auto code = static_cast<std::uint32_t>(c.code);
    std::string out = "<";
    vcl::AppendUtf8(out, c.code);
    EXPECT_EQ(out, "<" + c.utf8) << std::hex << code;
    EXPECT_EQ(vcl::FindInvalidUtf8(out), std::string::npos) << std::hex << code;
    // What was a character reads back as itself, whatever else as U+FFFD.
    const bool character = code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    EXPECT_EQ(vcl::DecodeUtf8(c.utf8), character ? c.code : U'\uFFFD') << std::hex << code;
  }
}

TEST(Utf8CodeTest, DecodesOnlyOneWholeCharacter) {
  const std::string not_one[] = {
      "",                  // no character
      "ab",                // two
      "\xC3\xA9x",         // one and a byte more
      "\xC3",              // cut short
      "\x80",              // a continuation byte alone
      "\xC0\xAF",          // an overlong '/'
      "\xED\xA0\x80",      // an encoded surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
  };
  for (const std::string& bytes : not_one)
    EXPECT_EQ(vcl::DecodeUtf8(bytes), U'\uFFFD') << vcl::ReplaceInvalidUtf8(bytes);
}

}  // namespace
