// Typing into edit boxes and masked edit boxes goes through the control's
// setters; the widget then shows what the control holds.
#include <QLineEdit>

#include <string>
#include <vector>

#include "fixture.h"

namespace qt_test {
namespace {

using EditTest = QtFormTest;

TEST_F(EditTest, TypingGoesThroughSetTextAndFiresOnChange) {
  auto* edit = Add<vcl::TEdit>();
  std::vector<std::string> seen;
  edit->SetOnChange([&](vcl::TObject*) { seen.push_back(edit->GetText()); });
  Bind();
  QLineEdit* line = Widget<QLineEdit>(*edit);

  QTest::keyClicks(line, "Ada");
  EXPECT_EQ(edit->GetText(), "Ada");
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "Ad", "Ada"}));

  QTest::keyClick(line, Qt::Key_Backspace);
  EXPECT_EQ(edit->GetText(), "Ad");
  EXPECT_EQ(line->text(), "Ad");
}

TEST_F(EditTest, TheModelsMaxLengthCutsWhatIsTyped) {
  auto* edit = Add<vcl::TEdit>();
  edit->SetMaxLength(3);
  Bind();
  QLineEdit* line = Widget<QLineEdit>(*edit);

  QTest::keyClicks(line, "abcdef");
  EXPECT_EQ(edit->GetText(), "abc");
  EXPECT_EQ(line->text(), "abc");
  EXPECT_EQ(line->cursorPosition(), 3);
}

TEST_F(EditTest, WhatAnOnChangeHandlerRaisesGoesToTheErrorHandler) {
  auto* edit = Add<vcl::TEdit>();
  edit->SetOnChange([](vcl::TObject*) { throw vcl::Exception("the name is taken"); });
  vcl::TQtForm& qt = Bind();
  std::vector<std::string> errors;
  qt.SetOnError([&](const std::exception& e) { errors.emplace_back(e.what()); });

  QTest::keyClicks(Widget<QLineEdit>(*edit), "x");
  EXPECT_EQ(errors, std::vector<std::string>{"the name is taken"});
  EXPECT_EQ(edit->GetText(), "x");  // the setter keeps the new state
  EXPECT_EQ(Widget<QLineEdit>(*edit)->text(), "x");
}

struct MaskedTyping {
  const char* name;
  const char* mask;
  const char* start;      // EditText given by code first; empty: none
  int cursor;             // where the cursor is put then; -1 selects everything
  const char* typed;      // then typed, key by key
  int backspaces;         // then this many Backspace keys
  const char* edit_text;  // what the control holds afterwards
  int cursor_after;
};

constexpr const char* kPhone = "(999) 000-0000;1;_";

const MaskedTyping kMaskedTyping[] = {
    {"DigitsLandInTheInputPositions", kPhone, "", 0, "5550100199", 0, "(555) 010-0199", 14},
    {"LettersAreRefusedWhereADigitGoes", kPhone, "", 0, "5x5", 0, "(55_) ___-____", 3},
    {"TypedLiteralsStepOverTheirPlace", kPhone, "", 0, "(555) 0", 0, "(555) 0__-____", 7},
    {"TypingOverwritesInsteadOfShifting", kPhone, "(555) 010-0199", 6, "9", 0, "(555) 910-0199", 7},
    {"BackspaceEmptiesInputsAndKeepsLiterals", kPhone, "(555) 010-0199", 14, "", 5,
     "(555) 010-____", 9},
    {"TypingOverASelectionEmptiesIt", kPhone, "(555) 010-0199", -1, "7", 0, "(7__) ___-____", 2},
    {"TheMaskSetsTheCase", ">LL;1;_", "", 0, "ab", 0, "AB", 2},
    {"NothingGoesPastTheLastPosition", "00;1;_", "", 0, "123", 0, "12", 2},
    // The widget shows the characters themselves, one per position.
    {"CharactersBeyondAsciiTakeOnePositionEach", "cc-cc;1;_", "", 0, "\xC3\xA9\xE2\x82\xAC\xC3\xB6",
     0, "\xC3\xA9\xE2\x82\xAC-\xC3\xB6_", 4},
    {"ALiteralBeyondAsciiIsOnePosition",
     "00\xE2\x82\xAC"
     "00;1;_",
     "", 0, "1234", 1,
     "12\xE2\x82\xAC"
     "3_",
     4},
    // A character outside the BMP is two UTF-16 units in the widget, one
    // position in the mask.
    {"ACursorAfterACharacterOutsideTheBmp", "c-cc;1;_", "\xF0\x9F\x98\x80-__", 3, "x", 0,
     "\xF0\x9F\x98\x80-x_", 4},
};

TEST_F(EditTest, InAMaskedEditTheModelDecidesEveryPosition) {
  for (const MaskedTyping& c : kMaskedTyping) {
    SCOPED_TRACE(c.name);
    auto* edit = Add<vcl::TMaskEdit>();
    edit->SetEditMask(c.mask);
    if (*c.start != '\0') edit->SetEditText(c.start);
    Bind();
    QLineEdit* line = Widget<QLineEdit>(*edit);
    if (c.cursor < 0)
      line->selectAll();
    else
      line->setCursorPosition(c.cursor);

    // Key by key, as a keyboard layout sends a character beyond ASCII: a
    // key event that carries its text.
    for (QChar typed : QString::fromUtf8(c.typed))
      QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(typed), Qt::NoModifier);
    for (int i = 0; i < c.backspaces; ++i) QTest::keyClick(line, Qt::Key_Backspace);

    EXPECT_EQ(edit->GetEditText(), c.edit_text);
    EXPECT_EQ(line->text().toStdString(), c.edit_text);
    EXPECT_EQ(line->cursorPosition(), c.cursor_after);
    qt_.reset();
    delete edit;
  }
}

TEST_F(EditTest, TypingAtTheEndOfAMaskedEditFillsItsFirstEmptyPosition) {
  auto* edit = Add<vcl::TMaskEdit>();
  edit->SetEditMask(kPhone);
  edit->SetText("(12");
  Bind();  // the cursor stands after the text, past the last position
  QTest::keyClicks(Widget<QLineEdit>(*edit), "3");
  EXPECT_EQ(edit->GetText(), "(123)    -    ");  // Text has spaces where EditText has blanks
  EXPECT_EQ(Widget<QLineEdit>(*edit)->cursorPosition(), 6);
}

}  // namespace
}  // namespace qt_test
