/*
 * Checks the byte helpers for ASCII classes, case folding and hex digits against tables of
 * expected answers. Each row of the first table sends one byte through the whole set of
 * classifiers, so that a range that is off by one at either end shows up. The second table writes
 * bytes as two hex digits in both cases and reads the lower-case pair back, which ties the writing
 * and the reading helpers together.
 */
#include <gtest/gtest.h>

#include <string>

#include "vcl/ascii.h"

namespace {

// The bytes at each end of the ranges, '_', and bytes above 0x7F that a
// locale could call letters (Latin-1 'Ä', 'ä', 'ÿ').
TEST(Ascii, ClassesAndCaseFoldingAtTheEndsOfEachRange) {
  struct Case {
    char c;
    bool letter, digit, ident_start, ident_char;
    char lower, upper;
    // -1 stands for a byte that is no hex digit, and the IsHexDigit answer is derived from it: 'F'
    // gives 15, 'G' gives -1.
    int hex;
  };
  const Case cases[] = {
      {'@', false, false, false, false, '@', '@', -1},
      {'A', true, false, true, true, 'a', 'A', 10},
      {'F', true, false, true, true, 'f', 'F', 15},
      {'G', true, false, true, true, 'g', 'G', -1},
      {'Z', true, false, true, true, 'z', 'Z', -1},
      {'[', false, false, false, false, '[', '[', -1},
      {'`', false, false, false, false, '`', '`', -1},
      {'a', true, false, true, true, 'a', 'A', 10},
      {'f', true, false, true, true, 'f', 'F', 15},
      {'g', true, false, true, true, 'g', 'G', -1},
      {'z', true, false, true, true, 'z', 'Z', -1},
      {'{', false, false, false, false, '{', '{', -1},
      {'/', false, false, false, false, '/', '/', -1},
      {'0', false, true, false, true, '0', '0', 0},
      {'9', false, true, false, true, '9', '9', 9},
      {':', false, false, false, false, ':', ':', -1},
      {'_', false, false, true, true, '_', '_', -1},
      {'\0', false, false, false, false, '\0', '\0', -1},
      {'\xC4', false, false, false, false, '\xC4', '\xC4', -1},
      {'\xE4', false, false, false, false, '\xE4', '\xE4', -1},
      {'\xFF', false, false, false, false, '\xFF', '\xFF', -1},
  };
  for (const Case& c : cases) {
    // Goes through unsigned char because plain char may be signed: '\xC4' is then shown as 196,
    // not -60.
    SCOPED_TRACE(testing::Message()
                 << "byte " << static_cast<int>(static_cast<unsigned char>(c.c)));
    EXPECT_EQ(vcl::IsAsciiLetter(c.c), c.letter);
    EXPECT_EQ(vcl::IsAsciiDigit(c.c), c.digit);
    EXPECT_EQ(vcl::IsIdentStart(c.c), c.ident_start);
    EXPECT_EQ(vcl::IsIdentChar(c.c), c.ident_char);
    EXPECT_EQ(vcl::AsciiLower(c.c), c.lower);
    EXPECT_EQ(vcl::AsciiUpper(c.c), c.upper);
    EXPECT_EQ(vcl::HexDigitValue(c.c), c.hex);
    EXPECT_EQ(vcl::IsHexDigit(c.c), c.hex >= 0);
  }
}

TEST(Ascii, HexBytesInBothCases) {
  struct Case {
    unsigned char byte;
    const char* lower;
    const char* upper;
  };
  const Case cases[] = {
      {0x00, "00", "00"}, {0x09, "09", "09"}, {0x0A, "0a", "0A"},
      {0xA5, "a5", "A5"}, {0xF0, "f0", "F0"}, {0xFF, "ff", "FF"},
  };
  for (const Case& c : cases) {
    // Starts with a character in place, so the two digits land at positions 1 and 2, where they
    // are read back below.
    std::string lower = "x";
    std::string upper;
    vcl::AppendHexByte(lower, c.byte);
    vcl::AppendHexByte(upper, c.byte, vcl::THexCase::Upper);
    EXPECT_EQ(lower, std::string("x") + c.lower) << "appends after what is there";
    EXPECT_EQ(upper, c.upper);
    // For 0xA5 this is 10 * 16 + 5 = 165.
    EXPECT_EQ(vcl::HexDigitValue(lower[1]) * 16 + vcl::HexDigitValue(lower[2]), c.byte);
  }
  // 0x1C has the low four bits 12, hence 'c'.
  EXPECT_EQ(vcl::HexDigit(0x1C), 'c') << "only the low four bits count";
}

}  // namespace
