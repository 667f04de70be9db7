// Class metadata of the controls: findable by name, creatable, published in
// the framework's order, and every published property declared with the
// value a new control has, so that form files stay short.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "vcl/vcl.h"

namespace {

using ::testing::IsSupersetOf;

// The classes that the two loops over names below go through. Each must descend from TControl,
// which the first loop checks, so menus, timers and dialogs have no place here. A new control
// class is covered by those loops only once it is added.
const char* const kClasses[] = {"TForm",       "TLabel",    "TEdit",        "TMaskEdit",
                                "TButton",     "TCheckBox", "TRadioButton", "TGroupBox",
                                "TRadioGroup", "TPanel",    "TSpeedButton"};

// A control made in code writes what the framework writes for it: its
// bounds, which declare no default, at the size its class gives it (so it
// shows), and nothing else; a form also its colour, font and resolution.
TEST(ControlClasses, ANewControlWritesItsBoundsOnly) {
  struct Case {
    const char* cls;
    int width;
    int height;
  };
  // TForm is left out because it writes more than its bounds; its text is compared separately
  // after the loop.
  const Case cases[] = {
      {"TLabel", 65, 13},       {"TEdit", 121, 21},        {"TMaskEdit", 121, 21},
      {"TButton", 75, 25},      {"TCheckBox", 97, 17},     {"TRadioButton", 113, 17},
      {"TGroupBox", 185, 105},  {"TRadioGroup", 185, 105}, {"TPanel", 185, 41},
      {"TSpeedButton", 23, 22},
  };
  for (const Case& c : cases) {
    // A new owner for each round, so the name X is used once per owner and the control is
    // destroyed at the end of the round.
    vcl::TComponent owner(nullptr);
    vcl::TComponent* control = vcl::FindClass(c.cls)->Create(&owner);
    control->SetName("X");
    // For TButton this expects the header, Left = 0, Top = 0, Width = 75, Height = 25 and end. A
    // further property line means that the constructor and a declared default disagree, or that a
    // property lacks a default.
    EXPECT_EQ(vcl::WriteFormText(*control),
              std::string("object X: ") + c.cls + "\n  Left = 0\n  Top = 0\n  Width = " +
                  std::to_string(c.width) + "\n  Height = " + std::to_string(c.height) + "\nend\n");
  }
  vcl::TForm form(nullptr);
  form.SetName("F");
  // The comparison is exact, down to the two-space indent and the line break after end, so the raw
  // string must begin right at the word object.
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
end
)");
}

// Every declared default is what a new control holds: a default that the
// constructor does not give would make the writer leave out a value that
// reads back as another.
TEST(ControlClasses, FoundByNameCreatedWithOwnerAndHoldingTheirDefaults) {
  // Outlives the loop and collects the controls of all rounds, then destroys them when the test
  // ends.
  vcl::TComponent owner(nullptr);
  for (const char* name : kClasses) {
    const vcl::TClassInfo* cls = vcl::FindClass(name);
    ASSERT_EQ(cls->Name(), name);
    EXPECT_TRUE(cls->InheritsFrom(vcl::TControl::StaticClass())) << name;
    vcl::TComponent* c = cls->Create(&owner);
    EXPECT_EQ(c->GetOwner(), &owner);
    // Compares addresses, not names: the object's class information must be the very record that
    // the lookup returned, since class records are told apart by pointer elsewhere in these tests
    // too.
    EXPECT_EQ(&c->ClassType(), cls);
    for (const vcl::TPropInfo* p : cls->Properties()) {
      // A property without a declared default, such as Width, has nothing to compare with and is
      // passed over.
      if (p->DeclaredDefault()) {
        // Reads the value from the live control, so this checks what the constructor left there
        // against what the metadata declares.
        EXPECT_EQ(p->Get(*c), *p->DeclaredDefault()) << name << "." << p->Name();
      }
    }
  }
}

// One row of the table below: a class, one of its published properties and the default expected
// for it. Parts of a compound property are named with a dot, as in Margins.Left.
struct DefaultCase {
  const char* cls;
  const char* prop;
  vcl::TValue value;
};

// Needs no state of its own; it exists so that each row runs as a separate test, and one wrong
// default does not hide the others.
class DeclaredDefault : public ::testing::TestWithParam<DefaultCase> {};

// The loop above only shows that constructor and metadata agree with each other, and both could be
// wrong in the same way. This test holds the metadata against values written out by hand.
TEST_P(DeclaredDefault, IsTheFrameworks) {
  const vcl::TPropInfo* p = vcl::FindClass(GetParam().cls)->FindProperty(GetParam().prop);
  // Separates a property that is not published at all from one published without a default, which
  // the next line catches. Both must stop the test, since the last line dereferences the pointer
  // and the optional value.
  ASSERT_NE(p, nullptr) << GetParam().cls << "." << GetParam().prop;
  ASSERT_TRUE(p->DeclaredDefault().has_value());
  EXPECT_EQ(*p->DeclaredDefault(), GetParam().value);
}

using V = vcl::TValue;
// Enumerators and colours are held in a TValue as 32-bit integers. Passing through an int32
// parameter picks that constructor for any of them, and not the one for bool.
V Int(std::int32_t v) { return V(v); }
// A set is compared by its mask of members. The mask is unsigned, so it is cast to the signed
// integer a TValue holds, with the same bits.
V Bits(std::uint32_t bits) { return V(static_cast<std::int32_t>(bits)); }

// Booleans are given as bool, enumerations, colours and numbers through Int, sets through Bits. An
// event such as OnChange has the empty string as its default, because a handler is held by its
// method's name. The tests are numbered by row, so a row put in the middle renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(
    Table, DeclaredDefault,
    ::testing::Values(
        DefaultCase{"TEdit", "Enabled", V(true)}, DefaultCase{"TEdit", "Visible", V(true)},
        DefaultCase{"TEdit", "Text", V(std::string())}, DefaultCase{"TEdit", "MaxLength", Int(0)},
        DefaultCase{"TEdit", "AutoSelect", V(true)}, DefaultCase{"TEdit", "AutoSize", V(true)},
        DefaultCase{"TEdit", "BorderStyle", Int(vcl::bsSingle)},
        DefaultCase{"TEdit", "CharCase", Int(vcl::ecNormal)},
        DefaultCase{"TEdit", "HideSelection", V(true)}, DefaultCase{"TEdit", "ReadOnly", V(false)},
        DefaultCase{"TEdit", "PasswordChar", V(std::string())},
        DefaultCase{"TEdit", "Color", Int(vcl::clWindow)},
        DefaultCase{"TEdit", "ParentColor", V(false)}, DefaultCase{"TEdit", "TabStop", V(true)},
        DefaultCase{"TEdit", "TabOrder", Int(-1)},
        DefaultCase{"TEdit", "ImeMode", Int(vcl::imDontCare)},
        DefaultCase{"TEdit", "OnChange", V(std::string())},
        DefaultCase{"TMaskEdit", "EditMask", V(std::string())},
        DefaultCase{"TLabel", "AutoSize", V(true)}, DefaultCase{"TLabel", "ShowAccelChar", V(true)},
        DefaultCase{"TLabel", "Transparent", V(false)},
        DefaultCase{"TLabel", "Alignment", Int(vcl::taLeftJustify)},
        DefaultCase{"TLabel", "Layout", Int(vcl::tlTop)},
        DefaultCase{"TLabel", "ParentColor", V(true)}, DefaultCase{"TLabel", "ParentFont", V(true)},
        DefaultCase{"TLabel", "Anchors", Bits(vcl::TAnchors{vcl::akLeft, vcl::akTop}.Bits())},
        DefaultCase{"TLabel", "Cursor", Int(vcl::crDefault)},
        DefaultCase{"TLabel", "DragCursor", Int(vcl::crDrag)},
        DefaultCase{"TLabel", "HelpType", Int(vcl::htContext)},
        DefaultCase{"TLabel", "Margins.Left", Int(3)},
        DefaultCase{"TLabel", "StyleElements",
                    Bits(vcl::TStyleElements{vcl::seFont, vcl::seClient, vcl::seBorder}.Bits())},
        DefaultCase{"TButton", "ModalResult", Int(vcl::mrNone)},
        DefaultCase{"TButton", "TabStop", V(true)},
        DefaultCase{"TCheckBox", "AllowGrayed", V(false)},
        DefaultCase{"TCheckBox", "State", Int(vcl::cbUnchecked)},
        DefaultCase{"TCheckBox", "Alignment", Int(vcl::taRightJustify)},
        DefaultCase{"TRadioButton", "Checked", V(false)},
        DefaultCase{"TRadioButton", "Alignment", Int(vcl::taRightJustify)},
        DefaultCase{"TGroupBox", "ParentBackground", V(true)},
        DefaultCase{"TGroupBox", "TabStop", V(false)},
        DefaultCase{"TRadioGroup", "Columns", Int(1)},
        DefaultCase{"TRadioGroup", "ItemIndex", Int(-1)},
        DefaultCase{"TRadioGroup", "Caption", V(std::string())},
        DefaultCase{"TPanel", "BevelInner", Int(vcl::bvNone)},
        DefaultCase{"TPanel", "BevelOuter", Int(vcl::bvRaised)},
        DefaultCase{"TPanel", "BevelWidth", Int(1)}, DefaultCase{"TPanel", "BorderWidth", Int(0)},
        DefaultCase{"TPanel", "BorderStyle", Int(vcl::bsNone)},
        DefaultCase{"TPanel", "Alignment", Int(vcl::taCenter)},
        DefaultCase{"TPanel", "FullRepaint", V(true)},
        DefaultCase{"TPanel", "Color", Int(vcl::clBtnFace)},
        DefaultCase{"TSpeedButton", "Down", V(false)},
        DefaultCase{"TSpeedButton", "GroupIndex", Int(0)},
        DefaultCase{"TSpeedButton", "AllowAllUp", V(false)},
        DefaultCase{"TSpeedButton", "Flat", V(false)},
        DefaultCase{"TSpeedButton", "NumGlyphs", Int(1)},
        DefaultCase{"TSpeedButton", "Spacing", Int(4)},
        DefaultCase{"TSpeedButton", "Margin", Int(-1)},
        DefaultCase{"TSpeedButton", "Layout", Int(vcl::blGlyphLeft)},
        DefaultCase{"TSpeedButton", "Transparent", V(true)},
        DefaultCase{"TForm", "Caption", V(std::string())},
        DefaultCase{"TForm", "ParentFont", V(false)},
        DefaultCase{"TForm", "Position", Int(vcl::poDesigned)},
        DefaultCase{"TForm", "BorderStyle", Int(vcl::bsSizeable)},
        DefaultCase{
            "TForm", "BorderIcons",
            Bits(vcl::TBorderIcons{vcl::biSystemMenu, vcl::biMinimize, vcl::biMaximize}.Bits())},
        DefaultCase{"TForm", "FormStyle", Int(vcl::fsNormal)},
        DefaultCase{"TForm", "Scaled", V(true)}, DefaultCase{"TForm", "KeyPreview", V(false)},
        DefaultCase{"TForm", "WindowState", Int(vcl::wsNormal)}));

// What every control publishes, the bounds first and the events after the
// other properties of its class, as the framework lists them.
TEST(ControlClasses, PublishedNamesPerClass) {
  // Compared as an exact prefix further down, so both the names and their order count.
  const std::vector<std::string> first = {
      "Name",         "Tag",         "AlignWithMargins", "Left",
      "Top",          "Width",       "Height",           "Cursor",
      "Hint",         "HelpType",    "HelpKeyword",      "HelpContext",
      "Margins.Left", "Margins.Top", "Margins.Right",    "Margins.Bottom"};
  // Only looked for, one by one; where they stand in the list is left open, apart from the rule on
  // events checked at the end.
  const std::vector<std::string> every = {"Align",
                                          "Anchors",
                                          "Color",
                                          "Constraints.MaxHeight",
                                          "Constraints.MaxWidth",
                                          "Constraints.MinHeight",
                                          "Constraints.MinWidth",
                                          "Enabled",
                                          "Font.Charset",
                                          "Font.Color",
                                          "Font.Height",
                                          "Font.Name",
                                          "Font.Pitch",
                                          "Font.Size",
                                          "Font.Style",
                                          "ParentFont",
                                          "ParentShowHint",
                                          "ShowHint",
                                          "Visible",
                                          "OnClick",
                                          "OnMouseDown",
                                          "OnMouseMove",
                                          "OnMouseUp"};
  // Asked only of controls that descend from TWinControl, and not of a form.
  const std::vector<std::string> window = {"TabOrder",  "TabStop",    "OnEnter", "OnExit",
                                           "OnKeyDown", "OnKeyPress", "OnKeyUp"};
  // What newer designers write after the events.
  const std::vector<std::string> trailing = {"ExplicitLeft",   "ExplicitTop", "ExplicitWidth",
                                             "ExplicitHeight", "DesignSize",  "PixelsPerInch",
                                             "TextHeight"};
  for (const char* name : kClasses) {
    SCOPED_TRACE(name);
    const vcl::TClassInfo* cls = vcl::FindClass(name);
    std::vector<std::string> all;
    for (const vcl::TPropInfo* p : cls->Properties()) all.push_back(p->Name());
    // Without this guard, a class publishing fewer than 16 properties would make the prefix below
    // run past the end of the list.
    ASSERT_GE(all.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + first.size()), first);
    // A form has no parent to take hints from, and no tab order.
    const bool form = cls->InheritsFrom(vcl::TForm::StaticClass());
    // Asking name by name makes a failure report the one property that is missing, and lets the
    // form skip a single name.
    for (const std::string& p : every)
      if (!form || p != "ParentShowHint") {
        EXPECT_THAT(all, testing::Contains(p));
      }
    if (cls->InheritsFrom(vcl::TWinControl::StaticClass()) && !form) {
      // Order and additional names do not matter here, so a class may publish more than these
      // without breaking the test.
      EXPECT_THAT(all, IsSupersetOf(window));
    }
    // Class by class: the events of each come after its other properties
    // and before what newer designers write last, in alphabetical order.
    for (const vcl::TClassInfo* c = cls; c != nullptr; c = c->Parent()) {
      // Both are reset for each class on the way up, because the order holds within a class's own
      // properties. Over the whole list, a derived class's plain properties may well follow the
      // events of its base.
      std::vector<std::string> events;
      // Turns true at the first trailing property; from then on, any event of the same class is a
      // failure.
      bool after_events = false;
      for (const vcl::TPropInfo& p : c->OwnProperties()) {
        const bool is_trailing =
            std::find(trailing.begin(), trailing.end(), p.Name()) != trailing.end();
        if (p.Kind() == vcl::TPropKind::Event) {
          EXPECT_FALSE(after_events) << c->Name() << "." << p.Name();
          events.push_back(p.Name());
        } else if (is_trailing) {
          after_events = true;
        } else {
          // A plain property is allowed only while no event has been seen. Own properties Align,
          // OnClick, ExplicitLeft pass; Align, OnClick, Color fail at Color.
          EXPECT_TRUE(events.empty()) << c->Name() << "." << p.Name() << " after its events";
        }
      }
      // The events were gathered in published order, so this tests the order of the class itself.
      // A class that adds no events passes with an empty list.
      EXPECT_TRUE(std::is_sorted(events.begin(), events.end())) << c->Name();
    }
  }
  // A check box publishes its mark both as Checked and as State. Were both stored, a form file
  // would carry the same fact twice, and a reader could meet two that disagree.
  EXPECT_FALSE(vcl::FindClass("TCheckBox")->FindProperty("Checked")->IsStored())
      << "State carries the value";
}

}  // namespace
