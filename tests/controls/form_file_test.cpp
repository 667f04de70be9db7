// Controls in form files: a form with every control reads and writes round
// trip, and the loading rules hold for what a file gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vcl/vcl.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::ThrowsMessage;

// Reads form text into live controls, inspects or changes them, and writes them back as text to
// compare. One large sample serves both the unchanged round trip and the test that edits controls
// first; small forms cover property order, defaults, masked text and read errors with their
// positions. Tests reach controls by name from the root, whatever their nesting, and a wrong name
// or class throws, so a test stops at the lookup instead of using a null pointer.
template <class C>
C& Find(vcl::TComponent& root, const char* name) {
  // The cast leaves null as null, so the one check below covers both a missing name and a control
  // of another class.
  auto* c = dynamic_cast<C*>(root.FindComponent(name));
  if (c == nullptr) throw std::runtime_error(std::string("no ") + name + " in the form");
  return *c;
}

// Every control, each with values other than its defaults (the newer
// designers' properties and events included), nested three deep, in the
// order a form is written, so writing gives the same text.
const char* const kEveryControl = R"(object Settings: TForm
  Left = 10
  Top = 20
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Settings'
  ClientHeight = 300
  ClientWidth = 400
  Color = clBtnFace
  Font.Charset = RUSSIAN_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'Tahoma'
  Font.Style = []
  KeyPreview = True
  OldCreateOrder = False
  Position = poScreenCenter
  Scaled = False
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  PixelsPerInch = 120
  TextHeight = 16
  object Title: TLabel
    Left = 8
    Top = 8
    Width = 120
    Height = 16
    Cursor = crHandPoint
    Hint = 'Everything'#13#10'in one place'
    Alignment = taCenter
    AutoSize = False
    Caption = 'It''s all &here'
    FocusControl = UserName
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clNavy
    Font.Height = -16
    Font.Name = 'Arial'
    Font.Style = [fsBold, fsUnderline]
    Layout = tlCenter
    ParentFont = False
    ParentShowHint = False
    ShowAccelChar = False
    ShowHint = True
    Transparent = True
    WordWrap = True
    OnClick = TitleClick
  end
  object Options: TPanel
    Tag = 7
    AlignWithMargins = True
    Left = 3
    Top = 30
    Width = 394
    Height = 230
    Margins.Left = 4
    Margins.Bottom = 6
    Align = alBottom
    Anchors = [akLeft, akTop, akRight]
    BevelInner = bvLowered
    BevelOuter = bvNone
    BevelWidth = 2
    BorderWidth = 1
    BorderStyle = bsSingle
    Caption = 'Options'
    Color = 14737632
    Constraints.MinHeight = 100
    FullRepaint = False
    ParentBackground = False
    TabOrder = 0
    ExplicitTop = 28
    DesignSize = (
      394
      230)
    object Frame: TGroupBox
      Left = 8
      Top = 8
      Width = 185
      Height = 105
      Caption = 'Frame'
      Ctl3D = False
      Enabled = False
      ParentCtl3D = False
      TabOrder = 1
      object UserName: TEdit
        Left = 8
        Top = 20
        Width = 121
        Height = 21
        HelpType = htKeyword
        HelpKeyword = 'user'
        AutoSelect = False
        BevelKind = bkFlat
        BorderStyle = bsNone
        CharCase = ecUpperCase
        HideSelection = False
        MaxLength = 20
        PasswordChar = '*'
        ReadOnly = True
        TabOrder = 0
        Text = 'ADA'
        Visible = False
        OnChange = UserNameChange
        OnKeyPress = UserNameKeyPress
      end
      object Remember: TCheckBox
        Left = 8
        Top = 48
        Width = 97
        Height = 17
        Alignment = taLeftJustify
        AllowGrayed = True
        Caption = 'Remember'
        State = cbGrayed
        TabOrder = 1
        WordWrap = True
      end
      object Metric: TRadioButton
        Left = 8
        Top = 66
        Width = 113
        Height = 17
        Caption = 'Metric'
        Checked = True
        TabOrder = 3
        TabStop = False
      end
      object Imperial: TRadioButton
        Left = 8
        Top = 84
        Width = 113
        Height = 17
        Caption = 'Imperial'
        TabOrder = 2
      end
    end
    object Phone: TMaskEdit
      Left = 200
      Top = 8
      Width = 121
      Height = 21
      CharCase = ecLowerCase
      TabOrder = 0
      Text = '(555) 123-4567'
      EditMask = '(999) 000-0000;1;_'
    end
    object Colour: TRadioGroup
      Left = 200
      Top = 40
      Width = 185
      Height = 105
      Caption = 'Colour'
      TabOrder = 2
      Columns = 3
      ItemIndex = 2
      Items.Strings = (
        'Red'
        'Green'
        'Blue')
    end
  end
  object Bold: TSpeedButton
    Left = 8
    Top = 270
    Width = 23
    Height = 22
    AllowAllUp = True
    Caption = 'B'
    Down = True
    Flat = True
    Glyph.Data = {
      06000000424D0000}
    GroupIndex = 1
    Layout = blGlyphTop
    Margin = 2
    NumGlyphs = 2
    Spacing = 0
    Transparent = False
  end
  object Italic: TSpeedButton
    Left = 32
    Top = 270
    Width = 23
    Height = 22
    AllowAllUp = True
    Caption = 'I'
    GroupIndex = 2
  end
  object OK: TButton
    Left = 240
    Top = 268
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object Cancel: TButton
    Left = 320
    Top = 268
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
    OnClick = CancelClick
  end
end
)";

TEST(ControlForms, EveryControlReadsAndWritesRoundTrip) {
  std::unique_ptr<vcl::TComponent> root = vcl::ReadFormText(kEveryControl);
  // The reader returns the root as a plain component; the reference cast throws if it is not a
  // form.
  auto& form = dynamic_cast<vcl::TForm&>(*root);
  // The exact comparison also covers the order of the properties and which of them are left out,
  // such as TabStop on a control that keeps its default.
  EXPECT_EQ(vcl::WriteFormText(form), kEveryControl);

  // Equal text alone would not prove that the values reached the controls, so the rest of the test
  // asks the controls themselves.
  EXPECT_EQ(form.GetCaption(), "Settings");
  EXPECT_EQ(Find<vcl::TPanel>(form, "Options").GetParent(), &form);
  EXPECT_EQ(Find<vcl::TEdit>(form, "UserName").GetParent(), &Find<vcl::TGroupBox>(form, "Frame"));
  EXPECT_EQ(Find<vcl::TEdit>(form, "UserName").GetText(), "ADA");
  EXPECT_EQ(form.GetClientWidth(), 400);
  EXPECT_EQ(form.GetBorderStyle(), vcl::bsDialog);
  // The event's handler is kept by name, so the form can be read without any such method existing.
  EXPECT_EQ(form.GetEventMethod("OnKeyDown"), "FormKeyDown");
  // Sizes in points at the form's 120 pixels per inch, for the form's font
  // and for the label's own.
  EXPECT_EQ(form.GetFont().GetSize(), 8);
  // Height -16 at 120 pixels per inch is 16 * 72 / 120 = 9.6, rounded to 10 points; the form's -13
  // gives 7.8, so 8. At 96 pixels per inch they would be 12 and 10, so a wrong resolution shows.
  EXPECT_EQ(Find<vcl::TLabel>(form, "Title").GetFont().GetSize(), 10);
  // The label comes before UserName in the file, so this link can only be made once the later
  // control exists.
  EXPECT_EQ(Find<vcl::TLabel>(form, "Title").GetFocusControl(),
            &Find<vcl::TEdit>(form, "UserName"));
  EXPECT_EQ(Find<vcl::TPanel>(form, "Options").GetAlign(), vcl::alBottom);
  EXPECT_EQ(Find<vcl::TPanel>(form, "Options").GetDesignWidth(), 394);
  // ExplicitTop is held apart from Top, which is 30 in the same panel.
  EXPECT_EQ(Find<vcl::TPanel>(form, "Options").GetExplicitTop(), 28);
  EXPECT_EQ(Find<vcl::TEdit>(form, "UserName").GetFont().GetCharset(), vcl::RUSSIAN_CHARSET)
      << "the form's font, taken through ParentFont";
  // The length is given because the data contains zero bytes; without it the expected string would
  // end at the first one.
  EXPECT_EQ(Find<vcl::TSpeedButton>(form, "Bold").GetGlyphData(),
            std::string("\x06\0\0\0BM\0\0", 8));
  // The tab order read, not the order of creation.
  EXPECT_EQ(Find<vcl::TRadioButton>(form, "Metric").GetTabOrder(), 3);
  // Metric is created before Imperial, but their TabOrder values are 3 and 2, so position 2
  // belongs to Imperial.
  EXPECT_EQ(Find<vcl::TGroupBox>(form, "Frame").GetTabControl(2),
            &Find<vcl::TRadioButton>(form, "Imperial"));
  EXPECT_EQ(Find<vcl::TCheckBox>(form, "Remember").GetState(), vcl::cbGrayed);
  EXPECT_TRUE(Find<vcl::TRadioButton>(form, "Metric").GetChecked());
  // Text comes before EditMask in the file, so the text is given before the mask that shapes it
  // and must survive the mask's arrival.
  EXPECT_EQ(Find<vcl::TMaskEdit>(form, "Phone").GetEditText(), "(555) 123-4567");
  EXPECT_EQ(Find<vcl::TRadioGroup>(form, "Colour").GetItemIndex(), 2)
      << "ItemIndex is read before Items";
  EXPECT_TRUE(Find<vcl::TSpeedButton>(form, "Bold").GetDown()) << "Down is read before GroupIndex";
  // Nested controls are components of the root too, so this loop reaches them all. A control left
  // in the loading state would go on behaving as if its form were still being read, for instance
  // by not firing OnChange.
  for (int i = 0; i < form.GetComponentCount(); ++i)
    EXPECT_FALSE(form.GetComponent(i)->GetComponentState().Contains(vcl::csLoading));
}

TEST(ControlForms, ChangedValuesAreWrittenAndReadBack) {
  std::unique_ptr<vcl::TComponent> form = vcl::ReadFormText(kEveryControl);
  Find<vcl::TCheckBox>(*form, "Remember").SetChecked(true);
  // Checking Imperial must also release Metric, which the file had checked; the reread form is
  // asked for that below.
  Find<vcl::TRadioButton>(*form, "Imperial").SetChecked(true);
  // This removes Blue, the selected item, so the selection is lost rather than moved and the
  // reread form reports -1.
  Find<vcl::TRadioGroup>(*form, "Colour").GetItems().Delete(2);
  // Italic is in group 2 and Bold in group 1, so both can be down at once.
  Find<vcl::TSpeedButton>(*form, "Italic").SetDown(true);
  // Changing the mask's middle field from 1 to 0 takes the literals out of the text: "(555)
  // 123-4567" is written as "5551234567".
  Find<vcl::TMaskEdit>(*form, "Phone").SetEditMask("(999) 000-0000;0;_");
  std::string text = vcl::WriteFormText(*form);
  std::unique_ptr<vcl::TComponent> again = vcl::ReadFormText(text);
  // Writing the reread form again shows that the edited state is stable, not just readable.
  EXPECT_EQ(vcl::WriteFormText(*again), text);
  EXPECT_EQ(Find<vcl::TCheckBox>(*again, "Remember").GetState(), vcl::cbChecked);
  EXPECT_FALSE(Find<vcl::TRadioButton>(*again, "Metric").GetChecked());
  EXPECT_EQ(Find<vcl::TRadioGroup>(*again, "Colour").GetItemIndex(), -1);
  EXPECT_TRUE(Find<vcl::TSpeedButton>(*again, "Italic").GetDown());
  EXPECT_EQ(Find<vcl::TMaskEdit>(*again, "Phone").GetText(), "5551234567");
  EXPECT_NE(text.find("Text = '5551234567'"), std::string::npos) << text;
}

TEST(ControlForms, ARadioGroupGivenItemIndexFirstSelectsThatButton) {
  std::unique_ptr<vcl::TComponent> form = vcl::ReadFormText(R"(object F: TForm
  object G: TRadioGroup
    ItemIndex = 1
    Items.Strings = (
      'One'
      'Two')
  end
  object Far: TRadioGroup
    ItemIndex = 5
    Items.Strings = (
      'One')
  end
end
)");
  // When ItemIndex arrives the group has no items, so the 1 must be held until they are read and
  // then select 'Two'.
  EXPECT_EQ(Find<vcl::TRadioGroup>(*form, "G").GetItemIndex(), 1);
  // An index past the end is not cut to the last item: 5 with a single item ends as no selection.
  EXPECT_EQ(Find<vcl::TRadioGroup>(*form, "Far").GetItemIndex(), -1);
}

// Made in code, controls take the sizes their classes give them and the
// next tab order of their parent, and write what the framework writes:
// their bounds and tab order, and the form its colour and font.
TEST(ControlForms, NewControlsWriteTheirBoundsAndTabOrder) {
  vcl::TForm form(nullptr);
  form.SetName("F");
  auto* edit = new vcl::TEdit(&form);
  edit->SetName("E");
  // The constructor's argument makes the form the owner; only this call places the edit in the
  // form and gives it a tab order. The edit is placed first and gets 0, the group gets 1.
  edit->SetParent(&form);
  auto* group = new vcl::TRadioGroup(&form);
  group->SetName("G");
  group->SetParent(&form);
  // The exact text also shows what is left out: properties still at their defaults, such as the
  // empty Text and Items, give no line.
  EXPECT_EQ(vcl::WriteFormText(form), R"(object F: TForm
  Left = 0
  Top = 0
  Width = 320
  Height = 240
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object E: TEdit
    Left = 0
    Top = 0
    Width = 121
    Height = 21
    TabOrder = 0
  end
  object G: TRadioGroup
    Left = 0
    Top = 0
    Width = 185
    Height = 105
    TabOrder = 1
  end
end
)");
}

// A masked edit writes its Text only when a position is filled: the text of
// an empty box with literals kept is no value, and writing it made every
// save of a designed form differ from the file.
TEST(ControlForms, AMaskedEditWritesItsTextOnlyWhenSomethingIsTyped) {
  struct Case {
    const char* mask;
    const char* text;
    const char* line;  // nullptr: no Text line
  };
  // The second case fills two of ten digits, and the other positions are written as spaces, not as
  // the mask's underscore. The first has the same mask and nothing typed, so it gives no line even
  // though its literals make the text non-empty. With an empty mask the box acts as a plain edit,
  // where any text counts.
  const Case cases[] = {
      {"(999) 000-0000;1;_", "", nullptr},
      {"(999) 000-0000;1;_", "(12", "Text = '(12 )    -    '"},
      {"(999) 000-0000;0;_", "", nullptr},
      {"", "", nullptr},
      {"", "x", "Text = 'x'"},
  };
  for (const Case& c : cases) {
    // All cases share the same checks, so the mask and text are added to a failure to tell them
    // apart.
    SCOPED_TRACE(std::string(c.mask) + " / " + c.text);
    vcl::TForm form(nullptr);
    auto* edit = new vcl::TMaskEdit(&form);
    edit->SetParent(&form);
    edit->SetEditMask(c.mask);
    edit->SetText(c.text);
    std::string written = vcl::WriteFormText(form);
    if (c.line == nullptr) {
      // The search cannot match the form's own TextHeight line, since "Text" is followed by a
      // space here.
      EXPECT_EQ(written.find("Text ="), std::string::npos) << written;
    } else {
      EXPECT_NE(written.find(c.line), std::string::npos) << written;
      // The reread form is a temporary that lives until the end of this statement, long enough to
      // be written. Partly filled text must come back with its blanks in place.
      EXPECT_EQ(vcl::WriteFormText(*vcl::ReadFormText(written)), written);
    }
  }
}

TEST(ControlForms, AControlInsideANonWindowControlIsAReadError) {
  EXPECT_THAT(
      [] {
        // The reported position 3:5 is the third line, after four spaces, where the inner object
        // begins. The label itself is fine; the error belongs to the control placed in it.
        vcl::ReadFormText(
            "object F: TForm\n  object Title: TLabel\n    object E: TEdit\n    end\n"
            "  end\nend\n");
      },
      ThrowsMessage<vcl::EReadError>(StartsWith(
          "<text>:3:5: Cannot place TEdit E in TLabel Title: TLabel is not a window control")));
}

TEST(ControlForms, ARadioGroupWithTooManyItemsIsAReadErrorAtItsProperty) {
  std::string form = "object F: TForm\n  object Colour: TRadioGroup\n    Items.Strings = (\n";
  // The <= is intended: it makes kMaxItems + 1 strings, 1025, the smallest list that must be
  // refused.
  for (int i = 0; i <= vcl::TRadioGroup::kMaxItems; ++i)
    form += "      'c" + std::to_string(i) + "'\n";
  form += "    )\n  end\nend\n";
  // Position 3:5 is where Items.Strings starts, so the error points at the property and not at the
  // string that went over the limit.
  EXPECT_THAT([&] { vcl::ReadFormText(form); },
              ThrowsMessage<vcl::EReadError>(
                  AllOf(StartsWith("<text>:3:5: Cannot "), HasSubstr("at most 1024 items"))));
}

}  // namespace
