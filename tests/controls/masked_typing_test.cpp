// The typing rule of a masked edit: what a line edit's text after an edit
// becomes, position by position, and where the cursor goes.
#include <gtest/gtest.h>

#include <string>

#include "vcl/editmask.h"
#include "vcl/maskedtyping.h"

namespace {

struct TypingCase {
  const char* what;
  const char* mask;
  std::string before;  // the EditText shown
  // Holds the old text with the edit already in it: ten digits typed in front of the 14 characters
  // of the empty phone mask give 24 characters here.
  std::string after;   // the line edit's text after the person's edit
  // Marks where the edit ended: 10 in the first case, just behind the ten typed digits, with the
  // old text following.
  std::size_t cursor;  // the line edit's cursor then
  std::string expected;
  // Can differ from the cursor passed in, since literals are stepped over and refused characters
  // do not advance it. A 7 typed past the end of "(41_) ___-____" lands on position 3, and the
  // cursor then passes the literals at 4 and 5 to stop at 6.
  std::size_t expected_cursor;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TypingCase; a failing case is then shown by its description instead of its members.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.what; }

class MaskedTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(MaskedTyping, MergesTheEditIntoTheMasksPositions) {
  const TypingCase& c = GetParam();
  const vcl::TEditMask mask(c.mask);
  // The merge gets all it needs as arguments, so the typing rule is tested without creating a
  // control.
  const vcl::MaskedEdit merged = vcl::MergeMaskedEdit(mask, c.before, c.after, c.cursor);
  EXPECT_EQ(merged.edit_text, c.expected);
  EXPECT_EQ(merged.cursor, c.expected_cursor);
}

// Fourteen positions counted from 0: literals at 0, 4, 5 and 9, and ten digit positions around
// them.
constexpr const char* kPhone = "(999) 000-0000;1;_";

// Removing a character must not shift the ones behind it: in "(415) 555-012" with the cursor at
// 13, position 13 turns blank, and a character after a removed one keeps its own position. String
// literals are split after a hex escape where the next character, such as b or 3, is itself a hex
// digit, because the escape would otherwise swallow it.
INSTANTIATE_TEST_SUITE_P(
    Table, MaskedTyping,
    ::testing::Values(
        TypingCase{"typing fills the input positions and steps over literals", kPhone,
                   "(___) ___-____", "4155550123(___) ___-____", 10, "(415) 555-0123", 14},
        TypingCase{"input longer than the mask loses only what does not fit", kPhone,
                   "(___) ___-____", "41555501239999(___) ___-____", 14, "(415) 555-0123", 14},
        TypingCase{"deleting everything leaves the blanks and the literals", kPhone,
                   "(415) 555-0123", "", 0, "(___) ___-____", 0},
        TypingCase{"typing with the cursor past the end starts at the first empty position", kPhone,
                   "(41_) ___-____", "(41_) ___-____7", 15, "(417) ___-____", 6},
        TypingCase{"a paste over the whole text takes its literals as they stand", kPhone,
                   "(___) ___-____", "(415) 555-0123", 14, "(415) 555-0123", 14},
        TypingCase{"a character the position refuses is dropped and the cursor stays", kPhone,
                   "(___) ___-____", "(a___) ___-____", 2, "(___) ___-____", 1},
        TypingCase{"backspace empties a position and the cursor stays there", kPhone,
                   "(415) 555-0123", "(415) 555-012", 13, "(415) 555-012_", 13},
        TypingCase{"control characters are never typed", kPhone, "(___) ___-____",
                   "(\t\x7f\xC2\x85___) ___-____", 4, "(___) ___-____", 1},
        // A character takes one position whatever its length in bytes, and
        // the cursor counts characters.
        TypingCase{"a character beyond ASCII is refused where a digit goes", kPhone,
                   "(___) ___-____", "(\xC3\xA9___) ___-____", 2, "(___) ___-____", 1},
        TypingCase{"characters beyond ASCII fill positions around a literal", "cc-cc;1;_", "__-__",
                   "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80__-__", 3,
                   "\xC3\xA9\xE2\x82\xAC-\xF0\x9F\x98\x80_", 4},
        TypingCase{"overwriting a character beyond ASCII with another", "cc-cc;1;_",
                   "a\xC3\xA9-\xE2\x82\xAC"
                   "b",
                   "a\xC3\xB6\xC3\xA9-\xE2\x82\xAC"
                   "b",
                   2,
                   "a\xC3\xB6-\xE2\x82\xAC"
                   "b",
                   3},
        TypingCase{"backspace after a character beyond ASCII empties its position", "cc-cc;1;_",
                   "ab-\xF0\x9F\x98\x80\xC3\xA9", "ab-\xC3\xA9", 3, "ab-_\xC3\xA9", 3},
        TypingCase{"a literal beyond ASCII is passed over, or typed as itself",
                   "00\xE2\x82\xAC"
                   "00;1;_",
                   "__\xE2\x82\xAC__",
                   "12\xE2\x82\xAC"
                   "3__\xE2\x82\xAC__",
                   4,
                   "12\xE2\x82\xAC"
                   "3_",
                   4},
        TypingCase{"a blank beyond ASCII is an empty position", "00;1;\xC2\xB7", "\xC2\xB7\xC2\xB7",
                   "5\xC2\xB7\xC2\xB7", 1, "5\xC2\xB7", 1},
        TypingCase{"a mask of letters upper-cases what its > asks for", ">LL;0;_", "__", "ab__", 2,
                   "AB", 2}));

}  // namespace
