// Form files with the seven classes: loading at run time and in design mode,
// saving, and values that travel form -> store -> form.
#include <filesystem>

#include "fixture.h"

namespace components_test {
namespace {

using Regctrls::TIniSource;

// The edit names its source before the source appears: references are
// resolved once every component exists.
const char* const kForm = R"(object Settings: TForm
  Caption = 'Settings'
  object UserName: TIniEdit
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    TabOrder = 0
    Text = 'designer text'
    Section = 'User'
    Item = 'Name'
    Default = 'nobody'
    IniSource = Store
  end
  object Phone: TIniMaskEdit
    Left = 8
    Top = 36
    Width = 121
    Height = 21
    TabOrder = 1
    EditMask = '(999) 000-0000;1;_'
    Section = 'User'
    Item = 'Phone'
    Default = ''
    IniSource = Store
  end
  object Store: TIniSource
    INIFile = 'Software\inicontrols\Test'
  end
  object Remember: TIniCheckbox
    Left = 8
    Top = 64
    Width = 97
    Height = 17
    TabOrder = 2
    Section = 'Options'
    Item = 'Remember'
    Default = True
    IniSource = Store
  end
  object Metric: TIniRadioButton
    Left = 8
    Top = 88
    Width = 113
    Height = 17
    TabOrder = 3
    Section = 'Options'
    Item = 'Metric'
    Default = False
    IniSource = Store
  end
  object Colour: TIniRadioGroup
    Left = 8
    Top = 112
    Width = 185
    Height = 105
    TabOrder = 4
    Items.Strings = (
      'Red'
      'Green'
      'Blue')
    Section = 'Options'
    Item = 'Colour'
    Default = 1
    IniSource = Store
  end
  object Bold: TIniSpeedButton
    Left = 8
    Top = 224
    Width = 23
    Height = 22
    GroupIndex = 1
    AllowAllUp = True
    Section = 'Options'
    Item = 'Bold'
    Default = False
    IniSource = Store
  end
end
)";

template <class C>
C* Find(vcl::TComponent& root, const char* name) {
  auto* c = dynamic_cast<C*>(root.FindComponent(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

class FormTest : public BindingTest {};

TEST_F(FormTest, LoadsLinksInFileOrderAndRoundTripsValuesThroughTheStore) {
  {
    auto form = vcl::ReadFormText(kForm);
    auto* store = Find<TIniSource>(*form, "Store");
    ASSERT_NE(store->GetRegIni(), nullptr);
    EXPECT_EQ(Entries(*store).size(), 6u);
    EXPECT_EQ(Entries(*store).front(), form->FindComponent("UserName"));
    store->ReadValues();
    EXPECT_EQ(Find<Regctrls::TIniEdit>(*form, "UserName")->GetText(), "nobody");
    EXPECT_TRUE(Find<Regctrls::TIniCheckbox>(*form, "Remember")->GetChecked());
    EXPECT_EQ(Find<Regctrls::TIniRadioGroup>(*form, "Colour")->GetItemIndex(), 1);
    Find<Regctrls::TIniEdit>(*form, "UserName")->SetText("  Ada  ");
    Find<Regctrls::TIniMaskEdit>(*form, "Phone")->SetText("(555) 123-4567");
    Find<Regctrls::TIniCheckbox>(*form, "Remember")->SetChecked(false);
    Find<Regctrls::TIniRadioButton>(*form, "Metric")->SetChecked(true);
    Find<Regctrls::TIniRadioGroup>(*form, "Colour")->SetItemIndex(2);
    Find<Regctrls::TIniSpeedButton>(*form, "Bold")->SetDown(true);
    store->WriteValues();
  }
  auto form = vcl::ReadFormText(kForm);
  Find<TIniSource>(*form, "Store")->ReadValues();
  EXPECT_EQ(Find<Regctrls::TIniEdit>(*form, "UserName")->GetText(), "Ada");
  EXPECT_EQ(Find<Regctrls::TIniMaskEdit>(*form, "Phone")->GetText(), "(555) 123-4567");
  EXPECT_FALSE(Find<Regctrls::TIniCheckbox>(*form, "Remember")->GetChecked());
  EXPECT_TRUE(Find<Regctrls::TIniRadioButton>(*form, "Metric")->GetChecked());
  EXPECT_EQ(Find<Regctrls::TIniRadioGroup>(*form, "Colour")->GetItemIndex(), 2);
  EXPECT_TRUE(Find<Regctrls::TIniSpeedButton>(*form, "Bold")->GetDown());
}

TEST_F(FormTest, DesignModeLinksButOpensNoStoreAndSavesEveryBindingProperty) {
  vcl::TFormReadOptions options;
  options.designing = true;
  auto form = vcl::ReadFormText(kForm, options);
  auto* store = Find<TIniSource>(*form, "Store");
  EXPECT_EQ(store->GetRegIni(), nullptr);
  EXPECT_EQ(store->GetIniFile(), "Software\\inicontrols\\Test");
  EXPECT_EQ(Entries(*store).size(), 6u);
  EXPECT_FALSE(std::filesystem::exists(scoped_hive_.file()));

  // Saved again, the file reads back to the same properties.
  std::string saved = vcl::WriteFormText(*form);
  auto again = vcl::ReadFormText(saved, options);
  EXPECT_EQ(vcl::WriteFormText(*again), saved);
  // Binding properties declare no default: a Boolean is written even when
  // false, a string only when it is not empty, or when the file gave it and
  // it is unchanged (Phone's Default = '').
  EXPECT_EQ(saved, kForm);
  EXPECT_NE(saved.find("Default = False"), std::string::npos) << saved;
  EXPECT_NE(saved.find("IniSource = Store"), std::string::npos) << saved;
}

// A source designed without a name is saved without INIFile, so at run time
// it has no store (rather than one named after the package file, shared by
// every application that forgot the name). A form that holds INIFile = ''
// still assigns the empty name, as before.
TEST_F(FormTest, SourceWithoutNameIsSavedWithoutIniFile) {
  vcl::TFormReadOptions designing;
  designing.designing = true;
  auto designed =
      vcl::ReadFormText("object F: TForm\n  object Store: TIniSource\n  end\nend\n", designing);
  std::string saved = vcl::WriteFormText(*designed);
  EXPECT_NE(saved.find("  object Store: TIniSource\n  end\nend\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("INIFile"), std::string::npos) << saved;
  auto form = vcl::ReadFormText(saved);
  EXPECT_EQ(Find<TIniSource>(*form, "Store")->GetRegIni(), nullptr);

  auto old = vcl::ReadFormText(
      "object F: TForm\n  object Store: TIniSource\n    INIFile = ''\n  end\nend\n");
  auto* store = Find<TIniSource>(*old, "Store");
  ASSERT_NE(store->GetRegIni(), nullptr);
  EXPECT_EQ(store->GetRegIni()->GetFileName(), "zanReg.so");
}

}  // namespace
}  // namespace components_test
