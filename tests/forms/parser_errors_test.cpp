// Bad form text: every fault names the place (line:column) and says what was
// expected and what was found.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "vcl/vcl.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::ThrowsMessage;

// The place is matched as a prefix together with the fixed words after it, so a column that is off
// by one fails. The reason is matched as a substring, so a row gives only the part that matters.
struct ErrorCase {
  const char* text;
  const char* where;  // "<text>:line:column"
  const char* why;    // key words of the reason
};

// GoogleTest finds this overload by argument type and uses it to describe the parameter; a failing
// row then shows its place and reason instead of raw pointers.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.where << " " << c.why; }

// The plain tests below can share this suite name, because the parameterised ones are registered
// under Table/ParseErrors.
class ParseErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParseErrors, NamePlaceAndFault) {
  const ErrorCase& c = GetParam();
  // Both the exception type and its message must match. The text is added to the output because
  // the place makes sense only beside it.
  EXPECT_THAT([&] { vcl::ParseFormText(c.text); },
              ThrowsMessage<vcl::EReadError>(AllOf(
                  StartsWith(std::string(c.where) + ": Cannot read the form: "), HasSubstr(c.why))))
      << c.text;
}

// Lines and columns count from 1. Text that ends too early is reported just past its last
// character: "object" has six, hence 1:7, and after a final line break the place is column 1 of
// the next line. A missing closer is reported there too, with the line of its opener in the
// reason. An unfinished string is reported at its opening quote instead. 9223372036854775808 is
// one more than a signed 64-bit integer holds, and 1114111 is the last Unicode code point. Reasons
// that contain a bracket followed by a quote need the R"m( delimiter, since that pair would end a
// plain raw string.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseErrors,
    ::testing::Values(
        ErrorCase{"", "<text>:1:1",
                  R"(expected "object", "inherited" or "inline", found the end of the text)"},
        ErrorCase{"thing A: TA\nend", "<text>:1:1", R"(or "inline", found "thing")"},
        ErrorCase{"object", "<text>:1:7",
                  "expected an object name or class name, found the end of the text"},
        ErrorCase{"object A: 'x'\nend", "<text>:1:11",
                  R"(expected a class name after ":", found string "x")"},
        ErrorCase{"object A.B: TA\nend", "<text>:1:8", R"(without dots, found "A.B")"},
        ErrorCase{"object A: TA [x]\nend", "<text>:1:15",
                  R"(expected an order index (an integer), found "x")"},
        ErrorCase{"object A: TA\n  Caption 'x'\nend", "<text>:2:11",
                  R"(expected "=" after the property name Caption, found string "x")"},
        ErrorCase{"object A: TA\n  'x' = 1\nend", "<text>:2:3",
                  R"(expected a property, a nested object or "end", found string "x")"},
        ErrorCase{"object A: TA\n  Caption =\n", "<text>:3:1",
                  "expected a value, found the end of the text"},
        ErrorCase{"object A: TA\n  object B: TB\n  end\n", "<text>:4:1",
                  R"(the object TA A begun at line 1 has no "end")"},
        ErrorCase{"object A: TA\nend\nend", "<text>:3:1",
                  R"(expected the end of the text after the root object's "end", found "end")"},
        ErrorCase{"object A: TA\n  object B: TB\n  end\n  X = 1\nend", "<text>:4:3",
                  "the property X follows a nested object"},
        ErrorCase{"object A: TA\n  X = @\nend", "<text>:2:7", R"(unexpected character "@")"},
        // Text that cannot be read right after a name or a keyword.
        ErrorCase{"object A: TA\n  Caption @\nend", "<text>:2:11", R"(unexpected character "@")"},
        ErrorCase{"object A: TA\nend 'abc\n", "<text>:2:5",
                  "the string does not end on the line it begins; write #13#10"},
        ErrorCase{"object A: TA\n  X = \x01\nend", "<text>:2:7", R"(unexpected character "\x01")"},
        ErrorCase{"object A: TA\n  N = 12ab\nend", "<text>:2:7", R"(malformed number "12ab")"},
        ErrorCase{"object A: TA\n  N = 9223372036854775808\nend", "<text>:2:7",
                  "9223372036854775808 does not fit in 64 bits"},
        ErrorCase{"object A: TA\n  Caption = 'abc\nend", "<text>:2:13",
                  "the string does not end on the line it begins; write #13#10"},
        ErrorCase{"object A: TA\n  S = 'a' + 5\nend", "<text>:2:13",
                  R"(expected a string after "+", found integer 5)"},
        ErrorCase{"object A: TA\n  S = #x\nend", "<text>:2:7",
                  R"(expected a character code after "#", found "x")"},
        ErrorCase{"object A: TA\n  S = 'a'#1114112\nend", "<text>:2:10",
                  "#1114112 is out of range (at most 1114111)"},
        ErrorCase{"object A: TA\n  S = #55357'x'\nend", "<text>:2:7",
                  "#55357 is half of a UTF-16 surrogate pair"},
        ErrorCase{"object A: TA\n  S = [a b]\nend", "<text>:2:10",
                  R"(expected "," or "]" in the set, found "b")"},
        ErrorCase{"object A: TA\n  S = [a,", "<text>:2:10",
                  R"(the set begun at line 2 has no "]")"},
        ErrorCase{"object A: TA\n  L = (\n    'a'\n", "<text>:4:1",
                  R"m(the list begun at line 2 has no ")")m"},
        ErrorCase{"object A: TA\n  L = ('a' = 'b')\nend", "<text>:2:12",
                  R"m(expected a value or ")" in the list, found "=")m"},
        ErrorCase{"object A: TA\n  C = <\n    thing\n  >\nend", "<text>:3:5",
                  R"(expected "item" or ">" in the collection, found "thing")"},
        ErrorCase{"object A: TA\n  C = <\n    item\n      W = 1\n", "<text>:5:1",
                  R"(the collection item begun at line 3 has no "end")"},
        ErrorCase{"object A: TA\n  D = {ABC}\nend", "<text>:2:11", "an odd number of hex digits"},
        ErrorCase{"object A: TA\n  D = {AZ}\nend", "<text>:2:9",
                  R"(expected a hex digit or "}" in the binary data, found "Z")"},
        ErrorCase{"object A: TA\n  D = {AB", "<text>:2:10",
                  R"(the binary data has no "}" before the end of the text)"}));

TEST(ParseErrors, NameTheSourceAndRejectTrailingText) {
  // A single value must use up the whole text. After 1 and a blank, the leftover 2 stands at
  // column 3. The message speaks of a value here, not of a form.
  EXPECT_THAT([] { vcl::ParseFormValue("1 2", "value"); },
              ThrowsMessage<vcl::EReadError>(
                  StartsWith("value:1:3: Cannot read the value: expected the end of the text "
                             "after the value, found integer 2")));
  // The text ends after the blank behind "=", so the missing value is reported at column 7, under
  // the given source name.
  EXPECT_THAT(
      [] { vcl::ParseFormText("object A: TA\n  X = ", "settings.form"); },
      ThrowsMessage<vcl::EReadError>(StartsWith("settings.form:2:7: Cannot read the form: ")));
}

TEST(ParseErrors, HostileNestingIsRefused) {
  // None of the 5000 brackets is closed, yet the message must be about depth: the parser has to
  // stop at its limit on the way in, before it meets the missing closers. Without a limit, a
  // parser that calls itself for each level could run out of stack instead of throwing EReadError.
  std::string text = "object A: TA\n  L = " + std::string(5000, '(') + "\nend";
  EXPECT_THAT([&] { vcl::ParseFormText(text); },
              ThrowsMessage<vcl::EReadError>(HasSubstr("nests deeper than 200 levels")));
}

}  // namespace
