// Forms made by other applications: an application's own root class and
// controls of classes this program lacks load as stand-ins, the known
// components inside them work, and writing gives back the text as read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/vcl.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::ThrowsMessage;

// The root's lines interleave ones TForm takes (Left, Caption, Width, the
// font) with ones it does not know (AutoScroll, HelpFile); the unknown controls hold known ones and
// another unknown one. Every value kind appears in the kept lines, in the form the writer writes
// it.
const char* const kForeignForm = R"(object NetOptFm: TForm1
  Left = 192
  OldCreateOrder = False
  Top = 108
  AutoScroll = False
  Caption = 'Network options'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Width = 400
  PixelsPerInch = 96
  OnCreate = FormCreate
  Height = 240
  HelpFile = 'net.hlp'
  TextHeight = 13
  object OkButton: TColorBitBtn
    Left = 8
    Top = 200
    Kind = bkOK
    Anchors = [akLeft, akBottom]
    Margin = -1
    Hint = 'Apply'#13#10'and close'
    Glyph.Data = {
      0A1BFF}
    OnClick = OkButtonClick
  end
  object Hosts: TTreeView
    Top = 8
    Width = 120
    Items.Strings = (
      'alpha'
      'beta')
    Scale = 1.5
    object Proxy: TEdit
      Left = 8
      Top = 8
      Width = 121
      Height = 21
      TabOrder = 0
      Text = 'proxy.local'
    end
    object Fast: TRadioButton
      Left = 8
      Top = 36
      Width = 113
      Height = 17
      Caption = 'Fast'
      Checked = True
      TabOrder = 1
    end
    object Safe: TRadioButton
      Left = 8
      Top = 56
      Width = 113
      Height = 17
      Caption = 'Safe'
      TabOrder = 2
    end
    object Bar: TToolBar
      Height = 22
      object Verbose: TCheckBox
        Left = 0
        Top = 0
        Width = 97
        Height = 17
        Caption = 'Verbose'
        TabOrder = 0
      end
    end
  end
  object Port: TEdit
    Left = 8
    Top = 160
    Width = 121
    Height = 21
    TabOrder = 2
    Text = '8080'
  end
end
)";

std::unique_ptr<vcl::TComponent> LoadForeign(const std::string& text = kForeignForm) {
  vcl::TFormReadOptions options;
  options.placeholders = true;
  return vcl::ReadFormText(text, options);
}

template <class C>
C& Find(vcl::TComponent& root, const char* name) {
  auto* c = dynamic_cast<C*>(root.FindComponent(name));
  if (c == nullptr) throw std::runtime_error(std::string("no ") + name + " of that class");
  return *c;
}

TEST(Placeholders, ForeignFormWritesBackByteForByte) {
  auto root = LoadForeign();
  EXPECT_EQ(vcl::WriteFormText(*root), kForeignForm);
  // The written text loads again to the same text.
  EXPECT_EQ(vcl::WriteFormText(*LoadForeign(vcl::WriteFormText(*root))), kForeignForm);
}

TEST(Placeholders, RootIsAFormAndUnknownControlsAreStandIns) {
  auto root = LoadForeign();
  auto* form = dynamic_cast<vcl::TForm*>(root.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetCaption(), "Network options");
  EXPECT_EQ(form->GetLeft(), 192);
  EXPECT_EQ(form->GetWidth(), 400);

  auto& hosts = Find<vcl::TPlaceholder>(*root, "Hosts");
  EXPECT_EQ(hosts.FormClassName(), "TTreeView");
  EXPECT_EQ(hosts.GetParent(), form);
  EXPECT_EQ(hosts.GetTop(), 8);
  EXPECT_EQ(hosts.GetWidth(), 120);
  std::vector<std::string> kept;
  for (const vcl::TFormLine& line : vcl::KeptFormLines(hosts))
    kept.push_back(line.name + " =" + line.text);
  EXPECT_THAT(kept, ElementsAre("Items.Strings =(\n      'alpha'\n      'beta')", "Scale =1.5"));

  EXPECT_THAT(vcl::PlaceholderClasses(*root),
              ElementsAre("TForm1", "TColorBitBtn", "TTreeView", "TToolBar"));
}

TEST(Placeholders, KnownChildrenOfStandInsWork) {
  auto root = LoadForeign();
  auto& hosts = Find<vcl::TPlaceholder>(*root, "Hosts");
  auto& proxy = Find<vcl::TEdit>(*root, "Proxy");
  auto& fast = Find<vcl::TRadioButton>(*root, "Fast");
  auto& safe = Find<vcl::TRadioButton>(*root, "Safe");
  auto& verbose = Find<vcl::TCheckBox>(*root, "Verbose");
  EXPECT_EQ(proxy.GetParent(), &hosts);
  EXPECT_EQ(proxy.GetText(), "proxy.local");
  EXPECT_EQ(verbose.GetParent(), &Find<vcl::TPlaceholder>(*root, "Bar"));
  EXPECT_FALSE(verbose.GetComponentState().Contains(vcl::csLoading));

  // The radio buttons are siblings inside the stand-in: one excludes the other.
  int changes = 0;
  proxy.SetOnChange([&](vcl::TObject*) { ++changes; });
  proxy.SetText("cache.local");
  EXPECT_EQ(changes, 1);
  safe.SetChecked(true);
  EXPECT_FALSE(fast.GetChecked());
  verbose.SetChecked(true);

  std::string text = vcl::WriteFormText(*root);
  EXPECT_THAT(text, HasSubstr("      Text = 'cache.local'\n"));
  EXPECT_THAT(text,
              HasSubstr("      Caption = 'Safe'\n      Checked = True\n      TabOrder = 2\n"));
}

// A designer moves the stand-ins and the form: the lines they took are
// written with the new values in their old places, a property the file did
// not give goes where published order puts it, and what they kept stays.
TEST(Placeholders, ChangedPropertiesOfStandInsAreWrittenInPlace) {
  auto root = LoadForeign();
  auto& form = dynamic_cast<vcl::TForm&>(*root);
  form.SetCaption("Options");
  auto& ok = Find<vcl::TPlaceholder>(*root, "OkButton");
  ok.SetLeft(0);
  ok.SetHeight(25);
  std::string text = vcl::WriteFormText(*root);
  EXPECT_THAT(text, HasSubstr("  Top = 108\n  AutoScroll = False\n"
                              "  Caption = 'Options'\n"));
  // Left is now 0, which a stand-in writes only as its file gave it: left out.
  EXPECT_THAT(text, HasSubstr("  object OkButton: TColorBitBtn\n    Top = 200\n"));
  // Height, which the file did not give, goes after the last line of a
  // property published before it.
  EXPECT_THAT(text, HasSubstr("    Top = 200\n    Height = 25\n    Kind = bkOK\n"));
}

TEST(Placeholders, RefusedWithoutTheOption) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"object F: TForm1\nend\n", "<text>:1:11: Cannot find the class TForm1"},
      {"object F: TForm\n  object B: TColorBitBtn\n  end\nend\n",
       "<text>:2:13: Cannot find the class TColorBitBtn"},
  };
  for (const Case& c : cases)
    EXPECT_THAT([&] { vcl::ReadFormText(c.text); },
                ThrowsMessage<vcl::EReadError>(StartsWith(c.message)))
        << c.text;
}

// Stand-ins take unknown classes only: every other fault of a form is still
// one, and a failed load leaves nothing behind.
TEST(Placeholders, OtherFaultsStayErrors) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"object F: TForm1\n  object E: TEdit\n    Text = 1\n  end\nend\n",
       R"(<text>:3:12: Cannot set Text of TEdit E: expected string, found integer)"},
      {"object F: TForm1\n  object A: TColorBitBtn\n  end\n  object a: TTreeView\n  end\nend\n",
       "<text>:4:10: Cannot name TTreeView a: line 2 gives that name already"},
      {"object F: TForm1\n  object L: TLabel\n    object B: TColorBitBtn\n    end\n  end\nend\n",
       "<text>:3:5: Cannot place TPlaceholder B in TLabel L"},
  };
  for (const Case& c : cases)
    EXPECT_THAT([&] { LoadForeign(c.text); }, ThrowsMessage<vcl::EReadError>(StartsWith(c.message)))
        << c.text;
}

TEST(Placeholders, KnownFormHasNoPlaceholderClasses) {
  auto root = LoadForeign("object F: TForm\n  object E: TEdit\n  end\nend\n");
  EXPECT_EQ(root->ClassName(), "TForm");
  EXPECT_TRUE(vcl::PlaceholderClasses(*root).empty());
}

}  // namespace
