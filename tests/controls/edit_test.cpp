// Plain edit boxes: the text, the length limit and OnChange.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loading.h"
#include "vcl/stdctrls.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

struct LimitCase {
  std::int32_t max_length;
  std::string assigned;
  std::string kept;
};

class EditLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(EditLimit, CutsLongerTextWhenAssigned) {
  vcl::TEdit edit(nullptr);
  edit.SetMaxLength(GetParam().max_length);
  edit.SetText(GetParam().assigned);
  EXPECT_EQ(edit.GetText(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditLimit,
    ::testing::Values(
        LimitCase{0, "no limit at all", "no limit at all"}, LimitCase{4, "abcdef", "abcd"},
        LimitCase{4, "abcd", "abcd"}, LimitCase{4, "ab", "ab"},
        LimitCase{1, std::string("\0x", 2), std::string(1, '\0')},
        // The limit counts characters and never
        // cuts one: 2-, 3- and 4-byte ones; it
        // counts after invalid bytes became
        // U+FFFD (a cut sequence is one).
        LimitCase{3, "\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9"}, LimitCase{1, "\xc3\xa9x", "\xc3\xa9"},
        LimitCase{2,
                  "a\xe2\x82\xac"
                  "b",
                  "a\xe2\x82\xac"},
        LimitCase{1, "\xf0\x9f\x98\x80x", "\xf0\x9f\x98\x80"},
        LimitCase{2, "\xff\xfe\xfd", "\xef\xbf\xbd\xef\xbf\xbd"},
        LimitCase{2, "\xe2\x82z\xc3", "\xef\xbf\xbdz"}, LimitCase{0, "a\xc3", "a\xef\xbf\xbd"},
        // Longer texts, a non-ASCII byte in the
        // second group of eight and in the tail.
        LimitCase{0,
                  "0123456789\xff"
                  "abcdef",
                  "0123456789\xef\xbf\xbd"
                  "abcdef"},
        LimitCase{12, "0123456789abcdef\xc3\xa9", "0123456789ab"},
        LimitCase{17, "0123456789abcdef\xc3\xa9", "0123456789abcdef\xc3\xa9"},
        LimitCase{17, "0123456789abcdef\xc3", "0123456789abcdef\xef\xbf\xbd"}));

// What a text control holds is valid UTF-8 whatever it is given, and a
// text it reports assigns back to the same: the same control, the same
// change notice.
TEST(Edit, InvalidUtf8BecomesReplacementCharactersAndReadsBackUnchanged) {
  vcl::TEdit edit(nullptr);
  int changes = 0;
  edit.SetOnChange([&](vcl::TObject*) { ++changes; });
  edit.SetText("ok\xC3(\xFF)");
  EXPECT_EQ(edit.GetText(), "ok\xEF\xBF\xBD(\xEF\xBF\xBD)");
  EXPECT_EQ(changes, 1);
  edit.SetText(edit.GetText());
  edit.SetText("ok\xC3(\xFE)");  // other invalid bytes, the same text
  EXPECT_EQ(changes, 1);
}

TEST(Edit, LimitAppliesToLaterAssignmentsAndRejectsNegatives) {
  vcl::TEdit edit(nullptr);
  edit.SetName("UserName");
  edit.SetText("longer text");
  edit.SetMaxLength(3);
  EXPECT_EQ(edit.GetText(), "longer text") << "the current text stays";
  EXPECT_THAT([&] { edit.SetMaxLength(-1); },
              ThrowsMessage<vcl::EPropertyError>(HasSubstr("TEdit UserName")));
  EXPECT_EQ(edit.GetMaxLength(), 3);
}

TEST(Edit, OnChangeFiresForEachChangeByCodeButNotWhileLoading) {
  vcl::TEdit edit(nullptr);
  std::vector<std::string> seen;
  edit.SetOnChange([&](vcl::TObject* sender) {
    EXPECT_EQ(sender, &edit);
    seen.push_back(edit.GetText());  // the new text is already there
  });
  edit.SetText("a");
  edit.SetText("a");
  edit.SetMaxLength(2);
  edit.SetText("bcd");
  edit.SetText("bc");  // cut to the same text: no change
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "bc"}));
  {
    controls_test::ScopedLoading loading{&edit};
    edit.SetText("from the form");
  }
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(edit.GetText(), "fr");
  EXPECT_FALSE(edit.GetComponentState().Contains(vcl::csLoading));
}

}  // namespace
