// The quoting rule every message uses for names and texts.
#include <gtest/gtest.h>

#include <string>

#include "vcl/message.h"

namespace {

using namespace std::string_literals;

TEST(QuoteForMessageTest, EscapesWhatWouldBeCutOrHidden) {
  struct Case {
    std::string text;
    const char* quoted;
  };
  const Case cases[] = {
      {"Width", R"("Width")"},
      {"", R"("")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"before\0after"s, R"("before\0after")"},
      {"\n\r\t", R"("\n\r\t")"},
      {"\x01\x1f\x7f", R"("\x01\x1f\x7f")"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
       "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
      // Not UTF-8: a stray continuation byte, a lead byte cut short, an
      // overlong form, a surrogate, beyond U+10FFFF, bytes never used.
      {"\x80", R"("\x80")"},
      {"\xC3", R"("\xc3")"},
      {"\xC3x", R"("\xc3x")"},
      {"\xC0\xAF", R"("\xc0\xaf")"},
      {"\xED\xA0\x80", R"("\xed\xa0\x80")"},
      {"\xF4\x90\x80\x80", R"("\xf4\x90\x80\x80")"},
      {"\xFE\xFF", R"("\xfe\xff")"},
  };
  for (const Case& c : cases) EXPECT_EQ(vcl::QuoteForMessage(c.text), c.quoted) << c.quoted;
}

TEST(QuoteForMessageTest, ShortensOnlyWhenAskedAndNeverInsideACharacter) {
  const std::string long_text(300, 'x');
  EXPECT_EQ(vcl::QuoteForMessage(long_text), "\"" + long_text + "\"");
  EXPECT_EQ(vcl::QuoteForMessage(long_text, 10), "\"xxxxxxxxxx...\" (300 bytes)");
  EXPECT_EQ(vcl::QuoteForMessage("abcdefghij", 10), "\"abcdefghij\"");
  // "é" takes two bytes: the cut falls after the character, not inside it.
  EXPECT_EQ(vcl::QuoteForMessage("aaaaaaaaa\xC3\xA9zz", 10), "\"aaaaaaaaa\xC3\xA9...\" (13 bytes)");
}

// A step's failure inside a larger one reads as one sentence: the inner
// message with what it means after it, or the step named when the inner text
// is no message of its own (an exception of foreign code).
TEST(NestedMessageTest, KeepsOneSentence) {
  EXPECT_EQ(vcl::NestedMessage("load the package \"a.so\"", "Cannot open \"b.so\": no such file",
                               "the package \"a.so\" requires it"),
            "Cannot open \"b.so\": no such file; the package \"a.so\" requires it");
  EXPECT_EQ(vcl::NestedMessage("set \"A.B\"", "Cannot set B of TX A: no", ""),
            "Cannot set B of TX A: no");
  EXPECT_EQ(vcl::NestedMessage("initialize the unit U", "std::bad_alloc", "U did not initialize"),
            "Cannot initialize the unit U: std::bad_alloc");
  EXPECT_EQ(vcl::NestedMessage("initialize the unit U", "cannot do it", "U did not initialize"),
            "Cannot initialize the unit U: cannot do it");
}

}  // namespace
