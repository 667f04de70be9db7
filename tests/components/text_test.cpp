// Edit boxes and masked edit boxes: the text read and write.
#include <optional>

#include "fixture.h"

namespace components_test {
namespace {

using Regctrls::StripSpaces;
using Regctrls::TIniEdit;
using Regctrls::TIniMaskEdit;

TEST(StripSpaces, RemovesOnlyLeadingAndTrailingSpaces) {
  const std::pair<std::string, std::string> cases[] = {
      {"  abc  ", "abc"},
      {"abc", "abc"},
      {"a  b", "a  b"},
      {" ", ""},
      {"     ", ""},
      {"", ""},
      {"\tabc", "\tabc"},
      {"abc\t", "abc\t"},
      {" \tabc\t ", "\tabc\t"},
      {" a\nb ", "a\nb"},
      {std::string(" \0 ", 3), std::string("\0", 1)},
      {" \xe9 ", "\xe9"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(StripSpaces(in), out) << '"' << in << '"';
}

struct WriteCase {
  const char* mask;  // nullptr: a plain edit box
  std::string shown;
  std::string shown_after;
  std::optional<std::string> stored;  // nullopt: the item does not exist
};

class TextWrite : public BindingTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(TextWrite, StripsPutsBackAndStoresOrDeletes) {
  const WriteCase& c = GetParam();
  Regctrls::TIniSource* source = MakeSource();
  Hive().WriteString("S", "I", "old value");
  if (c.mask == nullptr) {
    auto* edit = Make<TIniEdit>("S", "I", source);
    edit->SetText(c.shown);
    edit->WriteValue();
    EXPECT_EQ(edit->GetText(), c.shown_after);
  } else {
    auto* edit = Make<TIniMaskEdit>("S", "I", source);
    edit->SetEditMask(c.mask);
    edit->SetText(c.shown);
    edit->WriteValue();
    EXPECT_EQ(edit->GetText(), c.shown_after);
  }
  if (c.stored) {
    EXPECT_EQ(Hive().ReadString("S", "I", "<missing>"), *c.stored);
  } else {
    EXPECT_FALSE(Stored("S", "I"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrite,
    ::testing::Values(
        WriteCase{nullptr, "  abc  ", "abc", "abc"}, WriteCase{nullptr, "abc", "abc", "abc"},
        WriteCase{nullptr, "   ", "", std::nullopt}, WriteCase{nullptr, "", "", std::nullopt},
        WriteCase{nullptr, " a\tb\n ", "a\tb\n", "a\tb\n"},
        WriteCase{nullptr, std::string("\0x", 2), std::string("\0x", 2), std::string("\0x", 2)},
        // A masked edit decides what it holds: its empty text keeps the
        // literals, so the stripped text put back comes out non-empty again,
        // and that is what is stored. Without literals, unfilled positions
        // are no part of the text: an empty box deletes its item.
        WriteCase{"99/99/00;1;_", "", "  /  /  ", "  /  /  "},
        WriteCase{"99/99/00;0;_", "", "", std::nullopt},
        WriteCase{"(999) 000-0000;0;_", "12", "12", "12"},
        WriteCase{"(999) 000-0000;1;_", "(555) 123-4567", "(555) 123-4567", "(555) 123-4567"},
        WriteCase{"(999) 000-0000;0;_", "5551234567", "5551234567", "5551234567"},
        WriteCase{">LLL;1;_", "abc", "ABC", "ABC"}, WriteCase{"", "  free  ", "free", "free"}));

// An edit box whose text getter answers something new at each call, so
// that which call's answer is stored shows.
class TChangingEdit : public TIniEdit {
 public:
  using TIniEdit::TIniEdit;
  std::string GetText() const override { return "answer " + std::to_string(++calls); }
  mutable int calls = 0;
};

// A non-empty text is written with four calls on the control: the text to
// strip, the stripped text put back, the text tested for emptiness, and
// the text stored, which is the last call's answer.
TEST_F(BindingTest, TextWriteStoresTheAnswerOfTheFourthCall) {
  auto* edit = Make<TChangingEdit>("S", "I", MakeSource());
  edit->WriteValue();
  EXPECT_EQ(edit->calls, 3);
  EXPECT_EQ(Hive().ReadString("S", "I", "<missing>"), "answer 3");
}

TEST_F(BindingTest, EmptyTextDeletesAMissingItemWithoutError) {
  auto* edit = Make<TIniEdit>("Nowhere", "Nothing", MakeSource());
  EXPECT_NO_THROW(edit->WriteValue());
  EXPECT_FALSE(Stored("Nowhere", "Nothing"));
}

TEST_F(BindingTest, ReadPutsStoredTextOrDefaultInUnchanged) {
  Regctrls::TIniSource* source = MakeSource();
  auto* edit = Make<TIniEdit>("S", "Missing", source);
  edit->SetText("set in the designer");
  edit->ReadValue();
  EXPECT_EQ(edit->GetText(), "") << "the empty Default of a new control empties it";
  edit->SetDefault("  padded default ");
  edit->ReadValue();
  EXPECT_EQ(edit->GetText(), "  padded default ");
  EXPECT_FALSE(Stored("S", "Missing")) << "a read never writes";

  Hive().WriteString("S", "Padded", "  spaced  ");
  auto* padded = Make<TIniEdit>("S", "Padded", source);
  padded->ReadValue();
  EXPECT_EQ(padded->GetText(), "  spaced  ");
  padded->WriteValue();
  EXPECT_EQ(Hive().ReadString("S", "Padded", ""), "spaced");
}

TEST_F(BindingTest, EmptySectionAndItemNamesReachTheStoreUnchanged) {
  Regctrls::TIniSource* source = MakeSource();
  auto* edit = Make<TIniEdit>("", "", source);
  edit->SetText("at the store key's unnamed value");
  edit->WriteValue();
  EXPECT_EQ(Hive().ReadString("", "", "-"), "at the store key's unnamed value");
  edit->SetText("");
  edit->ReadValue();
  EXPECT_EQ(edit->GetText(), "at the store key's unnamed value");
}

TEST_F(BindingTest, MaskedEditReadsStoredTextThroughItsMask) {
  Regctrls::TIniSource* source = MakeSource();
  Hive().WriteString("Phone", "Number", "(555) 123-4567");
  auto* phone = Make<TIniMaskEdit>("Phone", "Number", source);
  phone->SetEditMask("(999) 000-0000;1;_");
  phone->ReadValue();
  EXPECT_EQ(phone->GetText(), "(555) 123-4567");
  EXPECT_EQ(phone->GetEditText(), "(555) 123-4567");
}

}  // namespace
}  // namespace components_test
