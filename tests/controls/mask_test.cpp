// The edit mask engine and TMaskEdit: placing text, the two views of it,
// required positions, mask changes, and masks that make no sense.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "vcl/mask.h"
#include "vcl/sysutils.h"
#include "vcl/typinfo.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

struct PlaceCase {
  const char* mask;
  std::string assigned;
  std::string text;
  std::string edit_text;
};

std::ostream& operator<<(std::ostream& out, const PlaceCase& c) {
  return out << "mask '" << c.mask << "' text '" << c.assigned << "'";
}

class MaskTextAssign : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(MaskTextAssign, PlacesTextAndShowsBothViews) {
  const PlaceCase& c = GetParam();
  vcl::TMaskEdit edit(nullptr);
  edit.SetEditMask(c.mask);
  edit.SetText(c.assigned);
  EXPECT_EQ(edit.GetText(), c.text);
  EXPECT_EQ(edit.GetEditText(), c.edit_text);
  // Text reads back to itself.
  edit.SetText(edit.GetText());
  EXPECT_EQ(edit.GetText(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MaskTextAssign,
    ::testing::Values(
        // Literals kept: character k to position k.
        PlaceCase{"99/99/00;1;_", "", "  /  /  ", "__/__/__"},
        PlaceCase{"99/99/00;1;_", "12/34/56", "12/34/56", "12/34/56"},
        PlaceCase{"99/99/00;1;_", "1a/34/5x", "1 /34/5 ", "1_/34/5_"},  // misfits
        PlaceCase{"99/99/00;1;_", "12-34-56", "12/34/56", "12/34/56"},  // literal skipped
        PlaceCase{"99/99/00;1;_", "1234", "12/4 /  ", "12/4_/__"},      // no shifting
        PlaceCase{"000;1;_", "12345", "123", "123"},                    // surplus
        // Surplus beyond ASCII, whole or not UTF-8 at all, goes without a trace.
        PlaceCase{"00;1;_", "12\xff\xc3", "12", "12"},
        PlaceCase{"0-0;0;_", "12\xe2\x82\xac", "12", "1-2"},
        PlaceCase{"(999) 000-0000;1;_", "(555) 123-4567", "(555) 123-4567", "(555) 123-4567"},
        // Literals left out: the input positions in order, up to the last
        // filled one.
        PlaceCase{"99/99/00;0;_", "", "", "__/__/__"},
        PlaceCase{"(999) 000-0000;0;_", "", "", "(___) ___-____"},
        PlaceCase{"(999) 000-0000;0;_", "12", "12", "(12_) ___-____"},
        PlaceCase{"99/99/00;0;_", "123456", "123456", "12/34/56"},
        PlaceCase{"99/99/00;0;_", "12/34/56", "12 34", "12/_3/4_"},
        PlaceCase{"99/99/00;0;_", "12345678", "123456", "12/34/56"},
        // Case conversion applies to placed letters only.
        PlaceCase{">LLL;1;_", "abc", "ABC", "ABC"}, PlaceCase{">L<>L<L;1;_", "abC", "Abc", "Abc"},
        PlaceCase{"<LL>LL;1;_", "ABcd", "abCD", "abCD"},
        PlaceCase{">LL\\x;1;_", "ab?", "ABx", "ABx"},
        // Escaped literals and the literal space.
        PlaceCase{"\\L00;1;_", "L12", "L12", "L12"}, PlaceCase{"\\A99;0;_", "42", "42", "A42"},
        PlaceCase{"00\\;00;0;_", "1234", "1234", "12;34"},
        PlaceCase{"00_00;1;*", "", "     ", "** **"},
        PlaceCase{"00_00;1;*", "12 34", "12 34", "12 34"},
        // What each class of position takes.
        PlaceCase{"#00;1;_", "-12", "-12", "-12"}, PlaceCase{"###;1;_", "+1a", "+1 ", "+1_"},
        PlaceCase{"AAaa;1;_", "a1-b", "a1 b", "a1_b"},
        // A character takes one position, however many bytes it has, and a
        // literal in the middle of the mask never splits one.
        PlaceCase{"CCC;1;_", "a\xc3\xa9", "a\xc3\xa9 ", "a\xc3\xa9_"},
        PlaceCase{"CC;1;_", "a\xc3\xa9", "a\xc3\xa9", "a\xc3\xa9"},
        PlaceCase{"CCC;0;_", "a\xe2\x82\xac", "a\xe2\x82\xac", "a\xe2\x82\xac_"},
        PlaceCase{"CC-C;1;_", "ab-\xf0\x9f\x98\x80", "ab-\xf0\x9f\x98\x80", "ab-\xf0\x9f\x98\x80"},
        PlaceCase{"c-c-c;1;_", "\xc3\xa9-\xe2\x82\xac-\xf0\x9f\x98\x80",
                  "\xc3\xa9-\xe2\x82\xac-\xf0\x9f\x98\x80",
                  "\xc3\xa9-\xe2\x82\xac-\xf0\x9f\x98\x80"},
        PlaceCase{"c-c-c;0;_", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
                  "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9-\xe2\x82\xac-\xf0\x9f\x98\x80"},
        PlaceCase{"c-c;1;_", "\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9-\xc3\xa9", "\xc3\xa9-\xc3\xa9"},
        PlaceCase{"0--0;1;_",
                  "1\xc3\xa9"
                  "2",
                  "1-- ", "1--_"},  // one at literals: one of them
        // A literal or a blank beyond ASCII is one position too.
        PlaceCase{"0\xe2\x82\xac"
                  "0;1;_",
                  "1x2",
                  "1\xe2\x82\xac"
                  "2",
                  "1\xe2\x82\xac"
                  "2"},
        PlaceCase{"\\\xc3\xa9"
                  "00;1;_",
                  "x12",
                  "\xc3\xa9"
                  "12",
                  "\xc3\xa9"
                  "12"},
        PlaceCase{"000;1;\xc2\xb7", "1", "1  ", "1\xc2\xb7\xc2\xb7"},
        // Bytes that are no UTF-8 are one U+FFFD per invalid run, in the text
        // and in the mask; only C and c take it.
        PlaceCase{"CCCC;1;_", "\xe9!", "\xef\xbf\xbd!  ", "\xef\xbf\xbd!__"},
        PlaceCase{"C-C;1;_", "\xe2\x82-\xc3", "\xef\xbf\xbd-\xef\xbf\xbd",
                  "\xef\xbf\xbd-\xef\xbf\xbd"},
        PlaceCase{"0\xff"
                  "0;1;_",
                  "1", "1\xef\xbf\xbd ", "1\xef\xbf\xbd_"},
        PlaceCase{"00;1;\xe2\x82", "", "  ", "\xef\xbf\xbd\xef\xbf\xbd"},
        // Letters are the ASCII ones, and only they change case.
        PlaceCase{"LLL;1;_", "\xc3\xa9z", " z ", "_z_"},
        PlaceCase{">cc;1;_",
                  "\xc3\xa9"
                  "a",
                  "\xc3\xa9"
                  "A",
                  "\xc3\xa9"
                  "A"},
        PlaceCase{"ccc;1;_", "a b", "a b", "a_b"},  // a space leaves it empty
        PlaceCase{"!00;1;_", "12", "12", "12"},
        // Fields: missing, empty, longer than one character.
        PlaceCase{"000", "1", "1  ", "1__"}, PlaceCase{"0-0;;", "1-2", "1-2", "1-2"},
        PlaceCase{"0-0;0", "12", "12", "1-2"}, PlaceCase{"000;1;*x", "1", "1  ", "1**"},
        PlaceCase{"00;1;;", "", "  ", ";;"},
        // A trailing backslash stands for itself.
        PlaceCase{"00\\", "12", "12\\", "12\\"}));

TEST(MaskEditText, EditTextTakesBlanksAsEmptyAndKeepsLiterals) {
  vcl::TMaskEdit edit(nullptr);
  edit.SetEditMask("99/99/00;1;_");
  edit.SetEditText("1_/3_/5_");
  EXPECT_EQ(edit.GetText(), "1 /3 /5 ");
  edit.SetEditText("12345678");  // the characters at '/' positions are lost
  EXPECT_EQ(edit.GetEditText(), "12/45/78");
  edit.SetEditText("9");
  EXPECT_EQ(edit.GetEditText(), "9_/__/__") << "assigning clears first";
  // A blank beyond ASCII is taken as empty, whole.
  edit.SetEditMask("c0c;1;\xc2\xb7");
  edit.SetEditText(
      "\xc2\xb7"
      "5\xc3\xa9");
  EXPECT_EQ(edit.GetText(), " 5\xc3\xa9");
  EXPECT_EQ(edit.GetEditText(),
            "\xc2\xb7"
            "5\xc3\xa9");
}

TEST(MaskEditText, PlainMaskIsAPlainEditBox) {
  for (const char* mask : {"", ";1;_", ">", "!<>"}) {
    vcl::TMaskEdit edit(nullptr);
    edit.SetMaxLength(4);
    edit.SetEditMask(mask);
    edit.SetText("free text");
    EXPECT_EQ(edit.GetText(), "free") << mask;
    EXPECT_EQ(edit.GetEditText(), "free") << mask;
    EXPECT_NO_THROW(edit.ValidateEdit()) << mask;
  }
}

TEST(MaskEditText, ReachedThroughTheEditBaseAndTheProperty) {
  vcl::TMaskEdit edit(nullptr);
  edit.SetEditMask(">LL-00;1;_");
  vcl::TEdit& base = edit;
  base.SetText("ab-12");
  EXPECT_EQ(base.GetText(), "AB-12");
  vcl::SetPropValue(edit, "Text", std::string("xy-9z"));
  EXPECT_EQ(std::get<std::string>(vcl::GetPropValue(edit, "Text")), "XY-9 ");
}

struct ValidateCase {
  const char* mask;
  std::string text;
  int missing;  // 1-based position reported, 0: valid
  const char* needs;
};

class MaskValidate : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(MaskValidate, RaisesForTheFirstEmptyRequiredPosition) {
  const ValidateCase& c = GetParam();
  vcl::TMaskEdit edit(nullptr);
  edit.SetName("Phone");
  edit.SetEditMask(c.mask);
  edit.SetText(c.text);
  if (c.missing == 0) {
    EXPECT_NO_THROW(edit.ValidateEdit());
    return;
  }
  EXPECT_THAT([&] { edit.ValidateEdit(); },
              ThrowsMessage<vcl::EDBEditError>(AllOf(
                  HasSubstr("TMaskEdit Phone:"),
                  HasSubstr("position " + std::to_string(c.missing) + " "), HasSubstr(c.needs))))
      << "accepted " << edit.GetEditText();
}

INSTANTIATE_TEST_SUITE_P(
    Table, MaskValidate,
    ::testing::Values(ValidateCase{"(999) 000-0000;1;_", "(555) 123-4567", 0, ""},
                      ValidateCase{"(999) 000-0000;1;_", "(   ) 123-4567", 0, ""},  // optional
                      ValidateCase{"(999) 000-0000;1;_", "(555) 12", 9, "a digit"},
                      ValidateCase{"(999) 000-0000;0;_", "555123", 11, "a digit"},
                      ValidateCase{"LLL;1;_", "a1c", 2, "a letter"},
                      ValidateCase{"aAa;1;_", "x", 2, "a letter or digit"},
                      ValidateCase{"cCc;1;_", "x y", 2, "a character"},
                      ValidateCase{"99/99/99;1;_", "", 0, ""}));

TEST(MaskChange, KeepsWhatFits) {
  vcl::TMaskEdit edit(nullptr);
  // From a plain box, the text is assigned as Text: a form file gives Text
  // before EditMask.
  edit.SetText("(555) 123-4567");
  edit.SetEditMask("(999) 000-0000;1;_");
  EXPECT_EQ(edit.GetText(), "(555) 123-4567");
  // From a mask, the input characters fill the new input positions.
  edit.SetEditMask("999.000.0000;0;*");
  EXPECT_EQ(edit.GetEditText(), "555.123.4567");
  edit.SetEditMask("LL-99;1;_");
  EXPECT_EQ(edit.GetEditText(), "__-51") << "digits do not fit letter positions";
  // To a plain box, the text is the old mask's Text.
  edit.SetEditMask("");
  EXPECT_EQ(edit.GetText(), "  -51");
  EXPECT_EQ(edit.GetEditMask(), "");
}

TEST(MaskChange, NotifiesTextOnlyWhenTheViewChanges) {
  vcl::TMaskEdit edit(nullptr);
  int changes = 0;
  edit.SetOnChange([&](vcl::TObject*) { ++changes; });
  edit.SetEditMask("00;1;_");  // "" becomes "  " / "__"
  EXPECT_EQ(changes, 1);
  edit.SetText("12");
  edit.SetText("12x");  // the surplus changes nothing
  EXPECT_EQ(changes, 2);
  edit.SetEditMask("00;1;*");  // the same contents, the same views
  EXPECT_EQ(changes, 2);
  edit.SetEditText("1");
  EXPECT_EQ(changes, 3);
  edit.SetEditMask("00;1;_");  // only the blank character differs
  EXPECT_EQ(changes, 4);
  edit.SetEditMask("00;1;_");
  edit.SetEditText("1_");
  EXPECT_EQ(changes, 4);
}

// Masks and texts made of the characters that mean something to the
// engine, plus bytes it must pass over. Nothing may crash or read out of
// bounds (run under the sanitizers), and the views keep their shape.
TEST(MaskRobustness, OddMasksAndTextsKeepTheViewsConsistent) {
  const std::string alphabet =
      std::string("LlAaCc09#<>\\_!;01 x/-+\xff\x80\xc3\xa9\xe2\x82\xf0") + '\0';
  std::mt19937 random(20240607);
  auto some = [&](std::size_t max_length) {
    std::string s(random() % (max_length + 1), ' ');
    for (char& c : s) c = alphabet[random() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    vcl::TMaskEdit edit(nullptr);
    edit.SetEditMask(some(12));
    vcl::TEditMask mask(edit.GetEditMask());
    std::size_t inputs = 0;
    for (const auto& p : mask.Positions()) inputs += p.IsInput() ? 1 : 0;
    for (int step = 0; step < 4; ++step) {
      switch (random() % 4) {
        case 0:
          edit.SetText(some(16));
          break;
        case 1:
          edit.SetEditText(some(16));
          break;
        case 2:
          edit.SetEditMask(some(12));
          mask = vcl::TEditMask(edit.GetEditMask());
          inputs = 0;
          for (const auto& p : mask.Positions()) inputs += p.IsInput() ? 1 : 0;
          break;
        default:
          try {
            edit.ValidateEdit();
          } catch (const vcl::EDBEditError&) {
          }
      }
      if (mask.IsPlain()) continue;
      ASSERT_EQ(vcl::FindInvalidUtf8(edit.GetEditText()), std::string::npos) << mask.Source();
      ASSERT_EQ(vcl::FindInvalidUtf8(edit.GetText()), std::string::npos) << mask.Source();
      ASSERT_EQ(vcl::Utf8Length(edit.GetEditText()), mask.Positions().size()) << mask.Source();
      if (mask.SavesLiterals())
        ASSERT_EQ(vcl::Utf8Length(edit.GetText()), mask.Positions().size()) << mask.Source();
      else
        ASSERT_LE(vcl::Utf8Length(edit.GetText()), inputs) << mask.Source();
    }
  }
}

}  // namespace
