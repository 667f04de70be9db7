// Menus and the other components without a control: items nest under
// items in form files and come back as read; defaults stay out of a file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vcl/vcl.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Looks a component up by name and checks its class in one go, so a test can chain a getter
// straight onto the result. The reference stays owned by the form and dies with it.
template <class C>
C& Find(vcl::TComponent& root, const char* name) {
  // dynamic_cast gives nullptr both for a null argument and for a component of another class, so
  // the one test below covers a wrong name and a wrong type alike.
  auto* c = dynamic_cast<C*>(root.FindComponent(name));
  if (c == nullptr) throw std::runtime_error(std::string("no ") + name + " in the form");
  return *c;
}

// A main window's menus as a designer writes them: items two deep, a
// separator, check and radio items, short cuts, handlers; a pop-up menu, a
// timer and the file dialogs beside them.
const char* const kMenus = R"(object Main: TForm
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
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object Open1: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
        OnClick = Open1Click
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Recent1: TMenuItem
        Caption = 'Recent'
        Enabled = False
        object First1: TMenuItem
          Caption = 'first.txt'
        end
      end
    end
    object View1: TMenuItem
      Caption = '&View'
      object Small1: TMenuItem
        Caption = 'Small'
        Checked = True
        GroupIndex = 1
        RadioItem = True
      end
      object Large1: TMenuItem
        Caption = 'Large'
        GroupIndex = 1
        RadioItem = True
      end
    end
  end
  object PopupMenu1: TPopupMenu
    AutoPopup = False
    Left = 40
    Top = 8
    object Copy1: TMenuItem
      Caption = 'Copy'
      Default = True
      Hint = 'Copies the selection'
      ImageIndex = 2
      Tag = 7
    end
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 250
    OnTimer = Timer1Timer
    Left = 72
    Top = 8
  end
  object OpenDialog1: TOpenDialog
    DefaultExt = 'txt'
    Filter = 'Text (*.txt)|*.txt|All (*.*)|*.*'
    FilterIndex = 2
    Options = [ofHideReadOnly, ofFileMustExist, ofEnableSizing]
    Title = 'Open a text'
  end
  object SaveDialog1: TSaveDialog
    FileName = 'out.txt'
    Options = []
  end
end
)";

TEST(MenusTest, ItemsNestAsTheFileNestsThemAndWriteBackAsRead) {
  std::unique_ptr<vcl::TComponent> form = vcl::ReadFormText(kMenus);
  auto& menu = Find<vcl::TMainMenu>(*form, "MainMenu1");
  auto& file = Find<vcl::TMenuItem>(*form, "File1");
  auto& recent = Find<vcl::TMenuItem>(*form, "Recent1");
  auto& first = Find<vcl::TMenuItem>(*form, "First1");
  // ASSERT rather than EXPECT, because the next line takes item 0 and an empty menu must end the
  // test first. The count of 2 is File1 and View1 alone; deeper items are not counted.
  ASSERT_EQ(menu.GetCount(), 2);
  EXPECT_EQ(menu.GetItem(0), &file);
  EXPECT_EQ(file.GetCount(), 3);
  EXPECT_EQ(file.GetItem(2), &recent);
  // GetParent gives the item one level up, while GetMenu climbs the whole chain: First1, Recent1,
  // File1, MainMenu1.
  EXPECT_EQ(first.GetParent(), &recent);
  EXPECT_EQ(first.GetMenu(), &menu);
  // GetParentComponent is the holder whatever its class: the menu itself for File1, which has no
  // item above it, and the item Recent1 for First1.
  EXPECT_EQ(file.GetParentComponent(), &menu);
  EXPECT_EQ(first.GetParentComponent(), &recent);
  EXPECT_TRUE(file.GetItem(1)->IsLine());
  EXPECT_FALSE(recent.GetEnabled());
  EXPECT_EQ(Find<vcl::TMenuItem>(*form, "Open1").GetShortCut(), 16463);
  EXPECT_EQ(Find<vcl::TMenuItem>(*form, "Open1").GetEventMethod("OnClick"), "Open1Click");
  // Open1 lies under File1, not directly in the menu, so FindItem has to search below the top
  // level to find the short cut.
  EXPECT_EQ(menu.FindItem(16463), &Find<vcl::TMenuItem>(*form, "Open1"));
  EXPECT_EQ(Find<vcl::TPopupMenu>(*form, "PopupMenu1").GetDesignLeft(), 40);
  EXPECT_EQ(Find<vcl::TTimer>(*form, "Timer1").GetInterval(), 250);
  EXPECT_TRUE(
      Find<vcl::TOpenDialog>(*form, "OpenDialog1").GetOptions().Contains(vcl::ofFileMustExist));
  EXPECT_TRUE(Find<vcl::TSaveDialog>(*form, "SaveDialog1").GetOptions().Empty());
  // The whole text is compared, so a default that is written, a value that is lost or a changed
  // order fails here. Recent1 must show Enabled = False, for example, while Open1 must show no
  // Enabled line.
  EXPECT_EQ(vcl::WriteFormText(*form), kMenus);
}

TEST(MenusTest, CheckingARadioItemUnchecksItsGroupOnly) {
  std::unique_ptr<vcl::TComponent> form = vcl::ReadFormText(kMenus);
  auto& small = Find<vcl::TMenuItem>(*form, "Small1");
  auto& large = Find<vcl::TMenuItem>(*form, "Large1");
  auto& view = Find<vcl::TMenuItem>(*form, "View1");
  // The constructor's argument sets the owner only; the item joins a menu at the Add below, once
  // its radio group is set.
  auto* other = new vcl::TMenuItem(form.get());  // owned by the form
  other->SetRadioItem(true);
  other->SetGroupIndex(2);
  other->SetChecked(true);
  view.Add(other);
  // Small1 starts checked in group 1, which Large1 shares, so it must lose its check. The added
  // item is their sibling but sits in group 2, so it must keep its own.
  large.SetChecked(true);
  EXPECT_FALSE(small.GetChecked());
  EXPECT_TRUE(large.GetChecked());
  EXPECT_TRUE(other->GetChecked());
}

TEST(MenusTest, ItemsAndMenusGoInAnyOrderWithoutDanglingLinks) {
  // One pass deletes the holder at the top, the other the item in the middle. In both, what is
  // left is asked for its links while it is still alive.
  for (bool menu_first : {true, false}) {
    // A form for each pass, which destroys the remaining components when the pass ends. The one
    // deleted by hand must have left the form's list by then, or it would be destroyed twice.
    vcl::TForm form(nullptr);
    auto* menu = new vcl::TMainMenu(&form);
    auto* top = new vcl::TMenuItem(&form);
    auto* sub = new vcl::TMenuItem(&form);
    menu->Add(top);
    top->Add(sub);
    if (menu_first) {
      delete menu;
      EXPECT_EQ(top->GetParentComponent(), nullptr);
      EXPECT_EQ(sub->GetMenu(), nullptr);
    } else {
      // Deleting an item does not delete the items under it: sub belongs to the form, so it
      // survives and only loses its parent.
      delete top;
      EXPECT_EQ(menu->GetCount(), 0);
      EXPECT_EQ(sub->GetParent(), nullptr);
    }
  }
}

TEST(MenusTest, AnItemRefusesToHoldItselfOrToLieOutsideAMenu) {
  vcl::TForm form(nullptr);
  auto* top = new vcl::TMenuItem(&form);
  auto* sub = new vcl::TMenuItem(&form);
  top->Add(sub);
  // Since top already holds sub, this would close a loop in which a climb through the parents, as
  // from an item to its menu, finds no end.
  EXPECT_THAT([&] { sub->Add(top); },
              ThrowsMessage<vcl::EComponentError>(HasSubstr("this item lies inside it")));
  EXPECT_EQ(sub->GetParent(), top);
  EXPECT_THAT(
      [] {
        (void)vcl::ReadFormText(
            "object F: TForm\n  object P: TPanel\n    object I: TMenuItem\n    end\n  end\nend\n");
      },
      ThrowsMessage<vcl::EReadError>(HasSubstr("TPanel is no menu or menu item")));
}

TEST(MenusTest, FreshComponentsWithoutAControlStreamNothingButTheirNames) {
  vcl::TForm form(nullptr);
  form.SetName("F");
  const char* const names[] = {"TMainMenu", "TPopupMenu",  "TMenuItem",
                               "TTimer",    "TOpenDialog", "TSaveDialog"};
  std::string expected;
  int n = 0;
  for (const char* name : names) {
    vcl::TComponent* c = vcl::FindClass(name)->Create(&form);
    c->SetName("C" + std::to_string(++n));
    // The number was raised in the line above, so names run from C1 for TMainMenu to C6 for
    // TSaveDialog. An object with no lines before its end is one whose values are all left out.
    expected += "  object C" + std::to_string(n) + ": " + name + "\n  end\n";
  }
  expected += "end\n";
  const std::string text = vcl::WriteFormText(form);
  // Cuts off the form's own header and properties, so that only the six components are compared.
  // Were C1 missing, find would return npos and substr would throw.
  EXPECT_EQ(text.substr(text.find("  object C1")), expected);
}

// A form's Menu and a control's PopupMenu name menus of the form, are
// written back by name, and turn to nullptr when the menu goes.
TEST(MenusTest, TheFormsMenuAndAControlsPopupMenuAreWeakLinks) {
  // The two lines go where the writer puts them, or the round trip below would not match. They
  // name menus that come further down in the text, so the reader can link them only after those
  // objects exist.
  const std::string text =
      std::string(kMenus).insert(std::string(kMenus).find("  PixelsPerInch"),
                                 "  Menu = MainMenu1\n  PopupMenu = PopupMenu1\n");
  std::unique_ptr<vcl::TComponent> root = vcl::ReadFormText(text);
  auto& form = dynamic_cast<vcl::TForm&>(*root);
  EXPECT_EQ(form.GetMenu(), &Find<vcl::TMainMenu>(form, "MainMenu1"));
  EXPECT_EQ(form.GetPopupMenu(), &Find<vcl::TPopupMenu>(form, "PopupMenu1"));
  EXPECT_EQ(vcl::WriteFormText(form), text);
  // The menus are deleted while the form lives on, so the form has to hear of it and clear its
  // pointers; the form's own destruction must not meet them again.
  delete form.GetMenu();
  delete form.GetPopupMenu();
  EXPECT_EQ(form.GetMenu(), nullptr);
  EXPECT_EQ(form.GetPopupMenu(), nullptr);
  // The name P exists in this form but belongs to a TPopupMenu, so the link must be checked by
  // class as well as by name.
  EXPECT_THAT(
      [] {
        (void)vcl::ReadFormText(
            "object F: TForm\n  Menu = P\n  object P: TPopupMenu\n  end\nend\n");
      },
      ThrowsMessage<vcl::EReadError>(HasSubstr("TMainMenu")));
}

TEST(MenusTest, ATimerRefusesANegativeInterval) {
  vcl::TTimer timer(nullptr);
  EXPECT_THAT([&] { timer.SetInterval(-1); },
              ThrowsMessage<vcl::EPropertyError>(HasSubstr("0 or more milliseconds")));
  // A refused value leaves the old one in place, here the 1000 a new timer starts with.
  EXPECT_EQ(timer.GetInterval(), 1000);
}

}  // namespace
