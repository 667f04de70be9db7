// Bad form text: every fault names the place (line:column) and says what was
// expected and what was found.
#include <gtest/gtest.h>

#include <string>

#include "vcl/vcl.h"

namespace {

struct ErrorCase {
  const char* text;
  const char* message;
};

class ParseErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParseErrors, NamePlaceAndFault) {
  try {
    vcl::ParseFormText(GetParam().text);
    FAIL() << "accepted: " << GetParam().text;
  } catch (const vcl::EReadError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseErrors,
    ::testing::Values(
        ErrorCase{"",
                  "<text>:1:1: unexpected end of file: expected 'object', 'inherited' or "
                  "'inline'"},
        ErrorCase{"thing A: TA\nend",
                  "<text>:1:1: expected 'object', 'inherited' or 'inline', found 'thing'"},
        ErrorCase{"object",
                  "<text>:1:7: unexpected end of file: expected an object name or "
                  "class name"},
        ErrorCase{"object A: 'x'\nend",
                  "<text>:1:11: expected a class name after ':', found string 'x'"},
        ErrorCase{"object A.B: TA\nend",
                  "<text>:1:8: expected an object name or class name without dots, found 'A.B'"},
        ErrorCase{"object A: TA [x]\nend",
                  "<text>:1:15: expected an order index (an integer), found 'x'"},
        ErrorCase{"object A: TA\n  Caption 'x'\nend",
                  "<text>:2:11: expected '=' after property name 'Caption', found string 'x'"},
        ErrorCase{"object A: TA\n  'x' = 1\nend",
                  "<text>:2:3: expected a property, a nested object or 'end', found string 'x'"},
        ErrorCase{"object A: TA\n  Caption =\n",
                  "<text>:3:1: unexpected end of file: expected a value"},
        ErrorCase{"object A: TA\n  object B: TB\n  end\n",
                  "<text>:4:1: unexpected end of file: object 'A' begun at line 1 has no 'end'"},
        ErrorCase{"object A: TA\nend\nend",
                  "<text>:3:1: expected end of file after the root object's 'end', found 'end'"},
        ErrorCase{"object A: TA\n  object B: TB\n  end\n  X = 1\nend",
                  "<text>:4:3: property 'X' follows a nested object: properties come before the "
                  "nested objects"},
        ErrorCase{"object A: TA\n  X = @\nend", "<text>:2:7: unexpected character '@'"},
        ErrorCase{"object A: TA\n  N = 12ab\nend", "<text>:2:7: malformed number '12ab'"},
        ErrorCase{"object A: TA\n  N = 9223372036854775808\nend",
                  "<text>:2:7: integer 9223372036854775808 is out of range (64 bits)"},
        ErrorCase{"object A: TA\n  Caption = 'abc\nend",
                  "<text>:2:13: unterminated string: a quoted string must end on the line it "
                  "begins (use #13#10 for a line break)"},
        ErrorCase{"object A: TA\n  S = 'a' + 5\nend",
                  "<text>:2:13: expected a string after '+', found integer 5"},
        ErrorCase{"object A: TA\n  S = #x\nend",
                  "<text>:2:7: expected a character code after '#', found 'x'"},
        ErrorCase{"object A: TA\n  S = 'a'#1114112\nend",
                  "<text>:2:10: character code #1114112 is out of range (at most 1114111)"},
        ErrorCase{"object A: TA\n  S = #55357'x'\nend",
                  "<text>:2:7: character code #55357 is half of a UTF-16 surrogate pair without "
                  "its other half"},
        ErrorCase{"object A: TA\n  S = [a b]\nend",
                  "<text>:2:10: expected ',' or ']' in the set, found 'b'"},
        ErrorCase{"object A: TA\n  S = [a,",
                  "<text>:2:10: unexpected end of file: set begun at line 2 has no ']'"},
        ErrorCase{"object A: TA\n  L = (\n    'a'\n",
                  "<text>:4:1: unexpected end of file: list begun at line 2 has no ')'"},
        ErrorCase{"object A: TA\n  L = ('a' = 'b')\nend",
                  "<text>:2:12: expected a value or ')' in the list, found '='"},
        ErrorCase{"object A: TA\n  C = <\n    thing\n  >\nend",
                  "<text>:3:5: expected 'item' or '>' in the collection, found 'thing'"},
        ErrorCase{"object A: TA\n  C = <\n    item\n      W = 1\n",
                  "<text>:5:1: unexpected end of file: collection item begun at line 3 has no "
                  "'end'"},
        ErrorCase{"object A: TA\n  D = {ABC}\nend",
                  "<text>:2:11: binary data has an odd number of hex digits"},
        ErrorCase{"object A: TA\n  D = {AZ}\nend",
                  "<text>:2:9: expected a hex digit or '}' in binary data, found 'Z'"},
        ErrorCase{"object A: TA\n  D = {AB",
                  "<text>:2:10: unexpected end of file: binary data has no '}'"}));

TEST(ParseErrors, NameTheSourceAndRejectTrailingText) {
  try {
    vcl::ParseFormValue("1 2", "value");
    FAIL();
  } catch (const vcl::EReadError& e) {
    EXPECT_STREQ(e.what(), "value:1:3: expected end of text after the value, found integer 2");
  }
  try {
    vcl::ParseFormText("object A: TA\n  X = ", "settings.form");
    FAIL();
  } catch (const vcl::EReadError& e) {
    EXPECT_STREQ(e.what(), "settings.form:2:7: unexpected end of file: expected a value");
  }
}

TEST(ParseErrors, HostileNestingIsRefused) {
  std::string text = "object A: TA\n  L = " + std::string(5000, '(') + "\nend";
  try {
    vcl::ParseFormText(text);
    FAIL();
  } catch (const vcl::EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("nesting deeper than"), std::string::npos) << e.what();
  }
}

}  // namespace
