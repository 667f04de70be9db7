// The quoting rule every message uses for names and texts.
#include <gtest/gtest.h>

#include <string>
#include <utility>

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

// Messages and the tool's JSON escape with one helper in two styles: each
// case shows both, so that a change for one style shows in the other.
TEST(AppendEscapedTest, EscapesEachKindOfCharacterInBothStyles) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
    const char* json;
  };
  const Case cases[] = {
      {"plain ASCII", "Width 10", "Width 10", "Width 10"},
      {"quotes and backslashes", "a\"b\\c'd", R"(a\"b\\c'd)", R"(a\"b\\c'd)"},
      {"NUL", "a\0b"s, R"(a\0b)", R"(a\u0000b)"},
      {"the short escapes", "\n\r\t", R"(\n\r\t)", R"(\n\r\t)"},
      {"backspace and form feed", "\b\f", R"(\x08\x0c)", R"(\b\f)"},
      {"other control characters and DEL", "\x01\x1b\x1f\x7f", R"(\x01\x1b\x1f\x7f)",
       R"(\u0001\u001B\u001F\u007F)"},
      {"valid UTF-8 of each length", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"C1 controls are characters", "\xC2\x85", "\xC2\x85", "\xC2\x85"},
      {"a stray continuation byte", "a\x80z", R"(a\x80z)", R"(a\uDC80z)"},
      {"a sequence cut short", "\xE2\x82!", R"(\xe2\x82!)", R"(\uDCE2\uDC82!)"},
      {"an encoded surrogate", "\xED\xA0\x80", R"(\xed\xa0\x80)", R"(\uDCED\uDCA0\uDC80)"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", R"(\xf4\x90\x80\x80)", R"(\uDCF4\uDC90\uDC80\uDC80)"},
      {"bytes no UTF-8 uses", "\xFF", R"(\xff)", R"(\uDCFF)"},
  };
  for (const Case& c : cases) {
    for (const auto& [style, expected] : {std::pair{vcl::TEscapeStyle::Message, c.message},
                                          std::pair{vcl::TEscapeStyle::Json, c.json}}) {
      std::string out = "[";
      EXPECT_EQ(vcl::AppendEscaped(out, c.text, style), c.text.size()) << c.what;
      EXPECT_EQ(out, "[" + std::string(expected)) << c.what;
    }
  }
}

TEST(AppendEscapedTest, StopsAtTheLimitBetweenCharacters) {
  struct Case {
    std::string text;
    std::size_t max_bytes;
    std::size_t stopped_at;
    const char* appended;
  };
  const Case cases[] = {
      {"abcdef", 0, 6, "abcdef"},  // no limit
      {"abcdef", 6, 6, "abcdef"},  // the whole text fits
      {"abcdef", 4, 4, "abcd"},
      {"a\nbcd", 2, 2, R"(a\n)"},         // the limit counts bytes of the text
      {"a\xC3\xA9z", 2, 3, "a\xC3\xA9"},  // a character begun is finished
      {"\xFF\xFFz", 1, 1, R"(\xff)"},     // an invalid byte is one
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(vcl::AppendEscaped(out, c.text, vcl::TEscapeStyle::Message, c.max_bytes),
              c.stopped_at)
        << c.appended;
    EXPECT_EQ(out, c.appended);
  }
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
