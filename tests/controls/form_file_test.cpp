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

template <class C>
C& Find(vcl::TComponent& root, const char* name) {
  auto* c = dynamic_cast<C*>(root.FindComponent(name));
  if (c == nullptr) throw std::runtime_error(std::string("no ") + name + " in the form");
  return *c;
}

// Every control, each with values other than its defaults, nested three
// deep. Properties in published order, so writing gives the same text.
const char* const kEveryControl = R"(object Settings: TForm
  Left = 10
  Top = 20
  Width = 400
  Height = 300
  Caption = 'Settings'
  object Title: TLabel
    Left = 8
    Caption = 'It''s all here'
  end
  object Options: TPanel
    Width = 200
    Caption = 'Options'
    object Frame: TGroupBox
      Enabled = False
      Caption = 'Frame'
      object UserName: TEdit
        Visible = False
        Text = 'Ada'
        MaxLength = 20
      end
      object Remember: TCheckBox
        AllowGrayed = True
        Caption = 'Remember'
        State = cbGrayed
      end
      object Metric: TRadioButton
        Caption = 'Metric'
        Checked = True
      end
      object Imperial: TRadioButton
        Caption = 'Imperial'
      end
    end
    object Phone: TMaskEdit
      Text = '(555) 123-4567'
      EditMask = '(999) 000-0000;1;_'
    end
    object Colour: TRadioGroup
      Caption = 'Colour'
      Columns = 3
      ItemIndex = 2
      Items.Strings = (
        'Red'
        'Green'
        'Blue')
    end
  end
  object Bold: TSpeedButton
    AllowAllUp = True
    Caption = 'B'
    Down = True
    Flat = True
    GroupIndex = 1
  end
  object Italic: TSpeedButton
    AllowAllUp = True
    Caption = 'I'
    GroupIndex = 2
  end
  object OK: TButton
    Caption = 'OK'
  end
end
)";

TEST(ControlForms, EveryControlReadsAndWritesRoundTrip) {
  std::unique_ptr<vcl::TComponent> root = vcl::ReadFormText(kEveryControl);
  auto& form = dynamic_cast<vcl::TForm&>(*root);
  EXPECT_EQ(vcl::WriteFormText(form), kEveryControl);

  EXPECT_EQ(form.GetCaption(), "Settings");
  EXPECT_EQ(Find<vcl::TPanel>(form, "Options").GetParent(), &form);
  EXPECT_EQ(Find<vcl::TEdit>(form, "UserName").GetParent(), &Find<vcl::TGroupBox>(form, "Frame"));
  EXPECT_EQ(Find<vcl::TEdit>(form, "UserName").GetText(), "Ada");
  EXPECT_EQ(Find<vcl::TCheckBox>(form, "Remember").GetState(), vcl::cbGrayed);
  EXPECT_TRUE(Find<vcl::TRadioButton>(form, "Metric").GetChecked());
  EXPECT_EQ(Find<vcl::TMaskEdit>(form, "Phone").GetEditText(), "(555) 123-4567");
  EXPECT_EQ(Find<vcl::TRadioGroup>(form, "Colour").GetItemIndex(), 2)
      << "ItemIndex is read before Items";
  EXPECT_TRUE(Find<vcl::TSpeedButton>(form, "Bold").GetDown()) << "Down is read before GroupIndex";
  for (int i = 0; i < form.GetComponentCount(); ++i)
    EXPECT_FALSE(form.GetComponent(i)->GetComponentState().Contains(vcl::csLoading));
}

TEST(ControlForms, ChangedValuesAreWrittenAndReadBack) {
  std::unique_ptr<vcl::TComponent> form = vcl::ReadFormText(kEveryControl);
  Find<vcl::TCheckBox>(*form, "Remember").SetChecked(true);
  Find<vcl::TRadioButton>(*form, "Imperial").SetChecked(true);
  Find<vcl::TRadioGroup>(*form, "Colour").GetItems().Delete(2);
  Find<vcl::TSpeedButton>(*form, "Italic").SetDown(true);
  Find<vcl::TMaskEdit>(*form, "Phone").SetEditMask("(999) 000-0000;0;_");
  std::string text = vcl::WriteFormText(*form);
  std::unique_ptr<vcl::TComponent> again = vcl::ReadFormText(text);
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
  EXPECT_EQ(Find<vcl::TRadioGroup>(*form, "G").GetItemIndex(), 1);
  EXPECT_EQ(Find<vcl::TRadioGroup>(*form, "Far").GetItemIndex(), -1);
}

TEST(ControlForms, NewControlsWriteOnlyTheirNames) {
  vcl::TForm form(nullptr);
  form.SetName("F");
  auto* edit = new vcl::TEdit(&form);
  edit->SetName("E");
  edit->SetParent(&form);
  auto* group = new vcl::TRadioGroup(&form);
  group->SetName("G");
  group->SetParent(&form);
  EXPECT_EQ(vcl::WriteFormText(form),
            "object F: TForm\n  object E: TEdit\n  end\n  object G: TRadioGroup\n  end\nend\n");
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
  const Case cases[] = {
      {"(999) 000-0000;1;_", "", nullptr},
      {"(999) 000-0000;1;_", "(12", "Text = '(12 )    -    '"},
      {"(999) 000-0000;0;_", "", nullptr},
      {"", "", nullptr},
      {"", "x", "Text = 'x'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " / " + c.text);
    vcl::TForm form(nullptr);
    auto* edit = new vcl::TMaskEdit(&form);
    edit->SetEditMask(c.mask);
    edit->SetText(c.text);
    std::string written = vcl::WriteFormText(form);
    if (c.line == nullptr) {
      EXPECT_EQ(written.find("Text ="), std::string::npos) << written;
    } else {
      EXPECT_NE(written.find(c.line), std::string::npos) << written;
      EXPECT_EQ(vcl::WriteFormText(*vcl::ReadFormText(written)), written);
    }
  }
}

TEST(ControlForms, AControlInsideANonWindowControlIsAReadError) {
  EXPECT_THAT(
      [] {
        vcl::ReadFormText(
            "object F: TForm\n  object Title: TLabel\n    object E: TEdit\n    end\n"
            "  end\nend\n");
      },
      ThrowsMessage<vcl::EReadError>(StartsWith(
          "<text>:3:5: Cannot place TEdit E in TLabel Title: TLabel is not a window control")));
}

TEST(ControlForms, ARadioGroupWithTooManyItemsIsAReadErrorAtItsProperty) {
  std::string form = "object F: TForm\n  object Colour: TRadioGroup\n    Items.Strings = (\n";
  for (int i = 0; i <= vcl::TRadioGroup::kMaxItems; ++i) form += "      'c" + std::to_string(i) + "'\n";
  form += "    )\n  end\nend\n";
  EXPECT_THAT([&] { vcl::ReadFormText(form); },
              ThrowsMessage<vcl::EReadError>(
                  AllOf(StartsWith("<text>:3:5: Cannot "), HasSubstr("at most 1024 items"))));
}

}  // namespace
