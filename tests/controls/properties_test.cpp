// The properties the controls share with the component framework's: fonts
// and colours taken from the parent, tab order, an edit's case, font sizes
// at a form's resolution, colours on screen, size constraints, and the
// values the setters refuse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "loading.h"
#include "vcl/vcl.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// A form holding a panel holding a label and an edit, as a form file nests
// them.
struct Nest {
  // Has to be the first member, because the initialisers below pass its address as the owner. The
  // controls belong to the form, so the pointers are not deleted here.
  vcl::TForm form{nullptr};
  vcl::TPanel* panel = new vcl::TPanel(&form);
  vcl::TLabel* label = new vcl::TLabel(&form);
  vcl::TEdit* edit = new vcl::TEdit(&form);
  // Owner and parent differ on purpose: the form owns all three controls, but the label and the
  // edit have the panel as parent, so whatever they take from the form has to pass through the
  // panel.
  Nest() {
    panel->SetParent(&form);
    label->SetParent(panel);
    edit->SetParent(panel);
  }
};

TEST(ParentFont, AFontFlowsDownToEveryControlThatTakesItsParents) {
  Nest n;
  // Counts Font notices only, so any other kind of change to the label cannot disturb the number.
  int label_notices = 0;
  vcl::TChangeSubscription sub =
      n.label->SubscribeChanged([&](vcl::TControl&, vcl::TControlChange change) {
        if (change == vcl::TControlChange::Font) ++label_notices;
      });
  // Each of the two attribute changes travels form, panel, label and gives the label one notice,
  // hence 2 below. Taking a value this way must leave ParentFont true, or the second change would
  // no longer arrive.
  n.form.GetFont().SetName("Tahoma");
  n.form.GetFont().SetCharset(vcl::RUSSIAN_CHARSET);
  EXPECT_EQ(n.label->GetFont().GetName(), "Tahoma") << "two levels down";
  EXPECT_EQ(n.edit->GetFont().GetCharset(), vcl::RUSSIAN_CHARSET);
  EXPECT_TRUE(n.label->GetParentFont()) << "taken, not set";
  EXPECT_EQ(label_notices, 2);

  // A font attribute set makes the font the control's own: the parent's
  // next change passes it by, and the control's own reaches its children.
  n.panel->GetFont().SetStyle({vcl::fsBold});
  // Setting one attribute cuts the whole font loose, not just that attribute. The others stay as
  // last taken: the name is still Tahoma and the height still -11.
  EXPECT_FALSE(n.panel->GetParentFont());
  // The form goes to -16 but the panel stays at -11, and so does the label, which follows its
  // direct parent and not the form.
  n.form.GetFont().SetHeight(-16);
  EXPECT_EQ(n.panel->GetFont().GetHeight(), -11);
  EXPECT_EQ(n.label->GetFont().GetHeight(), -11);
  EXPECT_EQ(n.label->GetFont().GetStyle(), vcl::TFontStyles{vcl::fsBold});
  EXPECT_EQ(n.label->GetFont().GetName(), "Tahoma");

  // ParentFont true takes the parent's again, down the tree.
  n.panel->SetParentFont(true);
  // Compares whole fonts, so the panel's own bold has to be gone too, not only the height
  // replaced.
  EXPECT_EQ(n.panel->GetFont(), n.form.GetFont());
  EXPECT_EQ(n.label->GetFont().GetHeight(), -16);
}

// Covers the moment a control gets a parent, where the test above covers changes made while it has
// one.
TEST(ParentFont, AControlTakesItsNewParentsFontAndKeepsItsOwn) {
  Nest n;
  n.panel->GetFont().SetName("Courier New");
  auto* taking = new vcl::TLabel(&n.form);
  auto* own = new vcl::TLabel(&n.form);
  // Set while the label has no parent yet. That already makes the font its own, so the later
  // SetParent must not overwrite it.
  own->GetFont().SetName("Arial");
  taking->SetParent(n.panel);
  own->SetParent(n.panel);
  EXPECT_EQ(taking->GetFont().GetName(), "Courier New");
  EXPECT_EQ(own->GetFont().GetName(), "Arial");
  // A form stores a font, and a colour, only when it is the control's own.
  const std::string text = vcl::WriteFormText(n.form);
  // Has to be checked before the comparison below: with no occurrence at all, find and rfind would
  // both give npos and compare equal.
  EXPECT_THAT(text, HasSubstr("Font.Name = 'Courier New'"));
  EXPECT_THAT(text, HasSubstr("Font.Name = 'Arial'"));
  // The first and the last occurrence at the same position means there is exactly one, the
  // panel's.
  EXPECT_EQ(text.find("Font.Name = 'Courier New'"), text.rfind("Font.Name = 'Courier New'"))
      << "the label that takes the panel's font writes none\n"
      << text;
}

// The label takes its parent's colour from the start and the edit does not, so the two react
// differently to the same change of the panel.
TEST(ParentColor, AColourFlowsDownAndSettingOneMakesItTheControlsOwn) {
  Nest n;
  EXPECT_EQ(n.label->GetColor(), vcl::clBtnFace) << "the panel's colour, taken";
  EXPECT_EQ(n.edit->GetColor(), vcl::clWindow) << "an edit has its own";
  n.panel->SetColor(vcl::clYellow);
  EXPECT_EQ(n.label->GetColor(), vcl::clYellow);
  EXPECT_EQ(n.edit->GetColor(), vcl::clWindow);
  // Setting a colour clears ParentColor, so the panel's lime passes the label by.
  n.label->SetColor(vcl::clRed);
  EXPECT_FALSE(n.label->GetParentColor());
  n.panel->SetColor(vcl::clLime);
  EXPECT_EQ(n.label->GetColor(), vcl::clRed);
  // Takes the colour the panel has now, lime, not the yellow the label held before it got its own.
  n.label->SetParentColor(true);
  EXPECT_EQ(n.label->GetColor(), vcl::clLime);
  // Whether a colour is written depends on where it came from, not on its value: the label's lime
  // is not stored, while the edit's own colour is.
  const vcl::TPropInfo& color = vcl::GetPropInfo(*n.label, "Color");
  EXPECT_FALSE(color.ShouldStore(*n.label)) << "taken from the parent";
  n.edit->SetColor(vcl::clAqua);
  EXPECT_TRUE(vcl::GetPropInfo(*n.edit, "Color").ShouldStore(*n.edit));
}

// The same rule as for fonts and colours, shown with two yes-or-no properties; one flows down as
// true, the other as false.
TEST(ParentShowHintAndCtl3D, FollowTheParentUntilSet) {
  Nest n;
  n.form.SetShowHint(true);
  n.form.SetCtl3D(false);
  EXPECT_TRUE(n.label->GetShowHint());
  EXPECT_FALSE(n.edit->GetCtl3D());
  // Setting the value clears ParentCtl3D, so the edit keeps true under a form that has false.
  n.edit->SetCtl3D(true);
  EXPECT_FALSE(n.edit->GetParentCtl3D());
  n.form.SetCtl3D(false);
  EXPECT_TRUE(n.edit->GetCtl3D());
}

// Returns the names in tab order and checks on the way that the control at place i reports i, so
// every use also proves that the numbers run from 0 without gaps or duplicates. Controls that are
// not window controls do not appear.
std::vector<std::string> TabNames(const vcl::TWinControl& parent) {
  std::vector<std::string> names;
  for (int i = 0; i < parent.GetTabControlCount(); ++i) {
    const vcl::TWinControl* c = parent.GetTabControl(i);
    EXPECT_EQ(c->GetTabOrder(), i) << c->GetName();
    names.push_back(c->GetName());
  }
  return names;
}

TEST(TabOrder, WindowControlsAreNumberedInTheirParentAndMovedAsTold) {
  vcl::TForm form(nullptr);
  // Names the edit, since TabNames tells controls apart by name, and gives it a parent only after
  // checking that it has no place without one.
  auto make = [&](const char* name) {
    auto* edit = new vcl::TEdit(&form);
    edit->SetName(name);
    EXPECT_EQ(edit->GetTabOrder(), -1) << "no parent yet";
    edit->SetParent(&form);
    return edit;
  };
  vcl::TEdit* a = make("A");
  auto* label = new vcl::TLabel(&form);  // no window control: no tab order
  label->SetParent(&form);
  vcl::TEdit* b = make("B");
  vcl::TEdit* c = make("C");
  EXPECT_EQ(TabNames(form), (std::vector<std::string>{"A", "B", "C"}));

  // C moves from 2 to 0, and A and B each move up by one to make room.
  c->SetTabOrder(0);
  EXPECT_EQ(TabNames(form), (std::vector<std::string>{"C", "A", "B"}));
  // A leaves place 1 and, as 99 is out of range, lands on the last place, 2; B drops to 1.
  a->SetTabOrder(99);  // past the end: last
  EXPECT_EQ(TabNames(form), (std::vector<std::string>{"C", "B", "A"}));
  b->SetTabOrder(-5);  // before the start: first
  EXPECT_EQ(TabNames(form), (std::vector<std::string>{"B", "C", "A"}));

  // Deleting C, at place 1, closes the gap: A goes from 2 to 1, which TabNames would report if it
  // did not.
  delete c;
  EXPECT_EQ(TabNames(form), (std::vector<std::string>{"B", "A"}));
  // Only the parent is taken away. The form still owns A, so it lives on and can be put back
  // below.
  a->SetParent(nullptr);
  EXPECT_EQ(a->GetTabOrder(), -1);
  EXPECT_EQ(TabNames(form), (std::vector<std::string>{"B"}));
  // A tab order set without a parent applies when the control gets one.
  a->SetTabOrder(0);
  // A comes in at the 0 it was told and not at the end, pushing B to 1.
  a->SetParent(&form);
  EXPECT_EQ(TabNames(form), (std::vector<std::string>{"A", "B"}));
}

// First is read with TabOrder 2 before its siblings exist, so the value cannot be applied on the
// spot; the values take effect together once the form is loaded. Inner's 0 counts within Box and
// does not clash with Second's.
TEST(TabOrder, AFormsValuesOrderTheControlsOnceLoaded) {
  std::unique_ptr<vcl::TComponent> root = vcl::ReadFormText(R"(object F: TForm
  object First: TEdit
    TabOrder = 2
  end
  object Second: TButton
    TabOrder = 0
  end
  object Box: TGroupBox
    TabOrder = 1
    object Inner: TCheckBox
      TabOrder = 0
    end
  end
end
)");
  auto& form = dynamic_cast<vcl::TForm&>(*root);
  EXPECT_EQ(TabNames(form), (std::vector<std::string>{"Second", "Box", "First"}));
  const std::string text = vcl::WriteFormText(form);
  // The tab order does not reorder the file: First still carries its 2.
  EXPECT_THAT(text, HasSubstr("object First: TEdit\n    Left = 0\n    Top = 0\n    Width = 121\n"
                              "    Height = 21\n    TabOrder = 2\n"));
  // Reading the written text and writing it again must give the same text, so nothing shifts with
  // each save.
  EXPECT_EQ(vcl::WriteFormText(*vcl::ReadFormText(text)), text);
}

// Beside stand-ins, which keep their TabOrder lines as read, the known
// controls keep the values their file gave, gaps and all, and write them
// back; a change in code numbers them afresh.
TEST(TabOrder, ValuesReadWithGapsStayAsRead) {
  vcl::TFormReadOptions options;
  options.placeholders = true;
  std::unique_ptr<vcl::TComponent> root = vcl::ReadFormText(R"(object F: TForm
  object Grid: TUnknownGrid
    TabOrder = 0
  end
  object Name: TEdit
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    TabOrder = 2
  end
  object Extra: TUnknownEdit
    TabOrder = 1
  end
  object OK: TButton
    Left = 8
    Top = 40
    Width = 75
    Height = 25
    TabOrder = 3
  end
end
)",
                                                            options);
  auto& name = dynamic_cast<vcl::TEdit&>(*root->FindComponent("Name"));
  auto& ok = dynamic_cast<vcl::TButton&>(*root->FindComponent("OK"));
  EXPECT_EQ(name.GetTabOrder(), 2);
  EXPECT_EQ(ok.GetTabOrder(), 3);
  const std::string text = vcl::WriteFormText(*root);
  EXPECT_THAT(text, HasSubstr("    Height = 21\n    TabOrder = 2\n"));
  EXPECT_THAT(text, HasSubstr("    Height = 25\n    TabOrder = 3\n"));
  // The reference name is dead from here on. OK moves from 3 to 2.
  delete &name;  // the ones after it move up, keeping their order
  EXPECT_EQ(ok.GetTabOrder(), 2);
  ok.SetTabOrder(0);
  EXPECT_EQ(TabNames(dynamic_cast<vcl::TForm&>(*root)),
            (std::vector<std::string>{"OK", "Grid", "Extra"}));
}

TEST(CharCase, TurnsTheTextAsItIsAssignedAndWhenChosen) {
  // The text held has to be the same whether the case is chosen before the text is assigned or
  // after it.
  struct Case {
    vcl::TEditCharCase char_case;
    const char* given;
    const char* held;
  };
  // The literals with accents are split because a hex escape takes in every hex digit that
  // follows, and the e after \x9F would be read as part of it. The sharp s has no single
  // upper-case character and stays as it is. An invalid byte is held as the three bytes of U+FFFD.
  const Case cases[] = {
      {vcl::ecNormal, "MiXeD 1", "MiXeD 1"},
      {vcl::ecUpperCase, "MiXeD 1", "MIXED 1"},
      {vcl::ecLowerCase, "MiXeD 1", "mixed 1"},
      {vcl::ecUpperCase,
       "stra\xC3\x9F"
       "e \xC3\xA9t\xC3\xA9",
       "STRA\xC3\x9F"
       "E \xC3\x89T\xC3\x89"},
      {vcl::ecLowerCase, "\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xBC\xD0\xB8\xD1\x80"},  // МИР
      {vcl::ecUpperCase, "bad\xFF", "BAD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    vcl::TEdit edit(nullptr);
    edit.SetCharCase(c.char_case);
    edit.SetText(c.given);
    EXPECT_EQ(edit.GetText(), c.held);

    // Chosen after the text is there: the text turns, with one change.
    vcl::TEdit later(nullptr);
    later.SetText(c.given);
    int changes = 0;
    // Set after the text is in place, so only the change made by choosing the case is counted.
    later.SetOnChange([&](vcl::TObject*) { ++changes; });
    later.SetCharCase(c.char_case);
    EXPECT_EQ(later.GetText(), c.held);
    // Choosing a case that leaves the text alone must not report a change: "MiXeD 1" gives 0 with
    // ecNormal and 1 with ecUpperCase. The comparison uses the repaired text, since that is what
    // the edit held before its case was chosen.
    EXPECT_EQ(changes, later.GetText() == vcl::ReplaceInvalidUtf8(c.given) ? 0 : 1);
  }
  // MaxLength still counts characters of the turned text.
  vcl::TEdit edit(nullptr);
  // Four characters of two bytes each are cut to three, six bytes in all. Counting bytes would
  // stop in the middle of the second character.
  edit.SetMaxLength(3);
  edit.SetCharCase(vcl::ecUpperCase);
  edit.SetText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
  EXPECT_EQ(edit.GetText(), "\xC3\x89\xC3\x89\xC3\x89");
  // A masked edit turns what it is given before the mask takes it.
  vcl::TMaskEdit masked(nullptr);
  // The case is chosen after the mask and before the text, so "ABC" has to arrive in the mask as
  // "abc".
  masked.SetEditMask("LLL;0;_");
  masked.SetCharCase(vcl::ecLowerCase);
  masked.SetText("ABC");
  EXPECT_EQ(masked.GetText(), "abc");
}

TEST(FontSize, IsTheHeightInPointsAtTheFontsPixelsPerInch) {
  struct Case {
    std::int32_t height;
    std::int32_t ppi;
    std::int32_t size;
  };
  // The size is -height * 72 / ppi, rounded to the nearest whole number: -11 at 96 gives 8.25, so
  // 8; -16 at 120 gives 9.6, so 10; -15 at 144 gives 7.5, so 8. A positive height gives a negative
  // size: 13 at 96 is -9.75, so -10.
  const Case cases[] = {
      {-11, 96, 8}, {-13, 96, 10}, {-16, 120, 10}, {-12, 72, 12}, {-15, 144, 8}, {13, 96, -10},
  };
  for (const Case& c : cases) {
    vcl::TFont font;
    font.SetPixelsPerInch(c.ppi);
    font.SetHeight(c.height);
    EXPECT_EQ(font.GetSize(), c.size) << c.height << " at " << c.ppi;
  }
  vcl::TFont font;
  // The way back is -size * ppi / 72, rounded: 10 points are 13.33 pixels at 96, so -13, and 16.67
  // at 120, so -17.
  font.SetSize(10);
  EXPECT_EQ(font.GetHeight(), -13);
  font.SetPixelsPerInch(120);
  font.SetSize(10);
  EXPECT_EQ(font.GetHeight(), -17);
}

TEST(FontSize, FollowsTheFormsPixelsPerInchInEveryControl) {
  Nest n;
  n.label->GetFont().SetHeight(-20);  // its own font
  // The resolution reaches fonts that are a control's own as well. The label keeps its height of
  // -20, which is 20 * 72 / 120 = 12 points, while the form's -15 gives 9.
  n.form.SetPixelsPerInch(120);
  n.form.GetFont().SetHeight(-15);
  EXPECT_EQ(n.form.GetFont().GetSize(), 9);
  EXPECT_EQ(n.edit->GetFont().GetSize(), 9) << "the form's font, taken";
  EXPECT_EQ(n.label->GetFont().GetSize(), 12) << "its own font, at the form's resolution";
  EXPECT_FALSE(n.form.GetParentFont());
  // Size follows from Height and the resolution, so writing both would store the same thing twice.
  EXPECT_FALSE(vcl::GetPropInfo(*n.label, "Font.Size").IsStored()) << "Height says it";
}

TEST(Font, NotifiesEachChangeOnceAndAssignsWhole) {
  vcl::TFont font;
  int changes = 0;
  font.SetOnChange([&] { ++changes; });
  font.SetName("Tahoma");
  // The same name again is no change, so this call and its neighbours make 2 changes, not 3.
  font.SetName("Tahoma");
  font.SetStyle({vcl::fsItalic});
  EXPECT_EQ(changes, 2);
  vcl::TFont other;
  other.SetColor(vcl::clRed);
  other.SetPixelsPerInch(120);
  // Name, style, colour and resolution all differ, yet the whole assignment counts as one change.
  // The resolution is checked on its own below.
  font.Assign(other);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(font, other);
  EXPECT_EQ(font.GetPixelsPerInch(), 120);
  // An empty face name and 256, the first number past the range, are refused with an exception.
  EXPECT_THAT([&] { font.SetName(""); }, ThrowsMessage<vcl::EPropertyError>(HasSubstr("face")));
  EXPECT_THAT([&] { font.SetCharset(256); },
              ThrowsMessage<vcl::EPropertyError>(HasSubstr("0 to 255")));
}

TEST(Colors, ShowAsTheirRgbAndAreWrittenByName) {
  struct Case {
    vcl::TColor color;
    std::uint32_t rgb;
  };
  // The low byte is red and the high one blue, so clRed is 0x0000FF and clBlue 0xFF0000; plain
  // values pass through unchanged. System colours are looked up. clNone and a system number
  // without an entry both show as 0 instead of failing.
  const Case cases[] = {
      {vcl::clRed, 0x0000FF},
      {vcl::clBlue, 0xFF0000},
      {0x00E0D0C0, 0xE0D0C0},
      {vcl::clBtnFace, 0xC0C0C0},
      {vcl::clWindow, 0xFFFFFF},
      {vcl::clWindowText, 0x000000},
      {vcl::clHighlight, 0x800000},
      {vcl::clInfoBk, 0xE1FFFF},
      {vcl::clNone, 0},
      {static_cast<vcl::TColor>(0x800000FFU), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(vcl::ColorToRGB(c.color), c.rgb) << c.color;

  const vcl::TIntConstants& names = vcl::ColorConstants();
  EXPECT_EQ(*names.NameOf(vcl::clBtnFace), "clBtnFace");
  // clLtGray and clSilver share one value, so the name read from a file need not be the one
  // written back.
  EXPECT_EQ(*names.NameOf(vcl::clLtGray), "clSilver") << "the first name of a value is written";
  // Names are found whatever their case, and a second name such as this one leads to the shared
  // value.
  EXPECT_EQ(names.Find("cldkgray"), vcl::clGray);
  EXPECT_EQ(vcl::CharsetConstants().Find("EASTEUROPE_CHARSET"), vcl::EASTEUROPE_CHARSET);
  EXPECT_EQ(vcl::CursorConstants().Find("crHandPoint"), vcl::crHandPoint);
}

TEST(Constraints, KeepTheSizeWithinThemFromNowOn) {
  vcl::TPanel panel(nullptr);
  // A limit of 0 means none, so only the maximum applies to the height.
  panel.SetConstraints({.MinWidth = 50, .MinHeight = 0, .MaxWidth = 100, .MaxHeight = 30});
  EXPECT_EQ(panel.GetWidth(), 100) << "185 cut down at once";
  EXPECT_EQ(panel.GetHeight(), 30);
  // 10 is below the minimum, so the width becomes 50; the setter adjusts the value and does not
  // refuse it.
  panel.SetWidth(10);
  EXPECT_EQ(panel.GetWidth(), 50);
  panel.SetBounds(0, 0, 70, 20);
  EXPECT_EQ(panel.GetWidth(), 70);
  EXPECT_EQ(panel.GetHeight(), 20);
  // Set by its dotted name as a form file would, and it acts at once: the height of 20, allowed
  // until now, is cut to 10.
  vcl::SetPropValue(panel, "Constraints.MaxHeight", std::int32_t{10});
  EXPECT_EQ(panel.GetHeight(), 10);
}

// Values outside what a property takes are refused, naming the control and
// what it takes, and change nothing.
TEST(Refused, ValuesOutsideAPropertysRange) {
  // The function makes the offending call on a fresh form; the message is a part of the text
  // expected in the exception.
  struct Case {
    const char* name;
    std::function<void(vcl::TForm&)> set;
    const char* message;
  };
  const Case cases[] = {
      {"Align", [](vcl::TForm& f) { vcl::SetPropValue(f, "Align", std::int32_t{9}); },
       "Cannot set Align of TForm F to 9: an alignment is"},
      {"EditBorder",
       [](vcl::TForm& f) {
         auto* e = new vcl::TEdit(&f);
         // A value of the right type that a form accepts can still be wrong for an edit, so each
         // control checks its own range.
         e->SetBorderStyle(vcl::bsDialog);
       },
       "an edit's border is bsNone or bsSingle"},
      {"PasswordChar",
       [](vcl::TForm& f) {
         auto* e = new vcl::TEdit(&f);
         e->SetPasswordChar("**");
       },
       "it is one character"},
      {"CheckBoxCentre",
       [](vcl::TForm& f) {
         auto* c = new vcl::TCheckBox(&f);
         // Centre is fine for a label's text but not for a check box, which only has two sides.
         c->SetAlignment(vcl::taCenter);
       },
       "on the right (taRightJustify) or the left"},
      {"BevelWidth",
       [](vcl::TForm& f) {
         auto* p = new vcl::TPanel(&f);
         p->SetBevelWidth(0);
       },
       "a bevel is 1 pixel wide or more"},
      {"NumGlyphs",
       [](vcl::TForm& f) {
         auto* b = new vcl::TSpeedButton(&f);
         // One more than the largest number allowed.
         b->SetNumGlyphs(5);
       },
       "a glyph holds 1 to 4 pictures"},
      {"PixelsPerInch", [](vcl::TForm& f) { f.SetPixelsPerInch(0); },
       "use a positive number of pixels"},
      {"Constraints", [](vcl::TForm& f) { f.SetConstraints({.MinWidth = -1}); },
       "a limit is 0 (none) or a positive size"},
      {"DesignSize", [](vcl::TForm& f) { f.SetDesignSize(std::vector<std::int32_t>{1}); },
       "it is a width and a height"},
  };
  for (const Case& c : cases) {
    vcl::TForm form(nullptr);
    // The first message quotes the control as "TForm F", so the form needs this name.
    form.SetName("F");
    // Both the type of the exception and its text are checked. Controls created before the throw
    // have the form as owner and go with it.
    EXPECT_THAT([&] { c.set(form); }, ThrowsMessage<vcl::EPropertyError>(HasSubstr(c.message)))
        << c.name;
  }
}

// What a newer designer writes is taken and written back as it was given,
// and nothing of it when it was not.
TEST(NewerDesigners, ExplicitBoundsAndDesignSizeAreWrittenOnlyWhenGiven) {
  vcl::TForm form(nullptr);
  auto* panel = new vcl::TPanel(&form);
  panel->SetParent(&form);
  EXPECT_FALSE(vcl::GetPropInfo(*panel, "ExplicitWidth").ShouldStore(*panel));
  EXPECT_FALSE(vcl::GetPropInfo(*panel, "DesignSize").ShouldStore(*panel));
  // Stored although it is 0, so being given is remembered apart from the value; testing for a
  // value other than 0 would lose this line. ExplicitLeft, checked below, stays unwritten: each is
  // tracked by itself.
  panel->SetExplicitWidth(0);
  panel->SetDesignSize(185, 41);
  EXPECT_TRUE(vcl::GetPropInfo(*panel, "ExplicitWidth").ShouldStore(*panel)) << "0 as given";
  EXPECT_FALSE(vcl::GetPropInfo(*panel, "ExplicitLeft").ShouldStore(*panel));
  EXPECT_THAT(vcl::WriteFormText(form),
              HasSubstr("    ExplicitWidth = 0\n    DesignSize = (\n      185\n      41)\n"));
}

// A form keeps the size pair it was given: Width and Height, or the client
// size a newer designer writes.
TEST(FormSize, IsWrittenAsTheFileGaveIt) {
  // Everything that follows the size, in the order the writer puts it. The whole text is compared,
  // so a new property that is written by default, or a changed order, shows up here.
  const std::string rest =
      "  Color = clBtnFace\n  Font.Charset = DEFAULT_CHARSET\n  Font.Color = clWindowText\n"
      "  Font.Height = -11\n  Font.Name = 'MS Sans Serif'\n  Font.Style = []\n"
      "  PixelsPerInch = 96\n  TextHeight = 13\nend\n";
  // The client pair is written with the height first, the other pair with the width first.
  for (const char* size :
       {"  Width = 400\n  Height = 300\n", "  ClientHeight = 300\n  ClientWidth = 400\n"}) {
    const std::string text = "object F: TForm\n  Left = 0\n  Top = 0\n" + std::string(size) + rest;
    std::unique_ptr<vcl::TComponent> form = vcl::ReadFormText(text);
    // Holds for both pairs: a Width of 400 also gives a client width of 400, so the frame takes
    // nothing off.
    EXPECT_EQ(dynamic_cast<vcl::TForm&>(*form).GetClientWidth(), 400);
    // Comes back with the pair that was read. Turning one pair into the other would keep the size
    // but change the file.
    EXPECT_EQ(vcl::WriteFormText(*form), text);
  }
}

}  // namespace
