// The further standard controls: their defaults, their form files, and the
// rules each keeps (a bit button's kind, a list's choice, a page control's
// active page, a progress bar's range).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vcl/vcl.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// A cast to a base class succeeds too, so asking for a parent type finds its descendants. The
// component stays owned by the form it was found in.
template <class C>
C& Find(vcl::TComponent& root, const char* name) {
  auto* c = dynamic_cast<C*>(root.FindComponent(name));
  // Throwing ends the test with the missing name in the message, where a null reference would
  // crash the whole run.
  if (c == nullptr) throw std::runtime_error(std::string("no ") + name + " in the form");
  return *c;
}

// What the framework's constructors give each class.
TEST(MoreControlsTest, AFreshControlHasTheFrameworksSizeAndStoresNoPropertyOfItsOwn) {
  struct Case {
    const char* class_name;
    int width;
    int height;
  };
  // TTabSheet is not in the table: it is placed by its page control and has no size of its own to
  // expect.
  const Case cases[] = {
      {"TComboBox", 145, 21},     {"TListBox", 121, 97},   {"TMemo", 185, 89},
      {"TStaticText", 65, 17},    {"TBitBtn", 75, 25},     {"TBevel", 50, 50},
      {"TPageControl", 289, 193}, {"TScrollBox", 185, 41}, {"TImage", 105, 105},
      {"TShape", 65, 65},         {"TSplitter", 3, 100},   {"TProgressBar", 150, 16},
  };
  vcl::TForm form(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.class_name);
    const vcl::TClassInfo* cls = vcl::FindClass(c.class_name);
    ASSERT_NE(cls, nullptr);
    // Create returns a plain TComponent, and the size getters need a TControl, hence the checked
    // cast. The form owns the result, so nothing is deleted here.
    auto* control = dynamic_cast<vcl::TControl*>(cls->Create(&form));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetWidth(), c.width);
    EXPECT_EQ(control->GetHeight(), c.height);
    // Only the properties that the class itself declares are asked. Inherited ones must stay out
    // of this, as the bounds have no default and are stored even on a new control.
    for (const vcl::TPropInfo& p : cls->OwnProperties())
      EXPECT_FALSE(p.ShouldStore(*control)) << p.Name();
  }
}

// Every new class with values other than its defaults, in published order,
// so that writing gives the same text. Tab sheets have no bounds of their
// own: their page control places them.
const char* const kEveryNewControl = R"(object Options: TForm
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
  object Kind: TComboBox
    Left = 1
    Top = 2
    Width = 41
    Height = 21
    Style = csDropDownList
    CharCase = ecUpperCase
    DropDownCount = 12
    ItemHeight = 13
    ItemIndex = 1
    Sorted = True
    TabOrder = 0
    Text = 'GREEN'
    OnChange = KindChange
    Items.Strings = (
      'Blue'
      'Green'
      'Red')
  end
  object Names: TListBox
    Left = 2
    Top = 3
    Width = 42
    Height = 22
    Columns = 2
    Items.Strings = (
      'Ada'
      'Grace')
    ItemIndex = 0
    MultiSelect = True
    TabOrder = 1
  end
  object Notes: TMemo
    Left = 3
    Top = 4
    Width = 43
    Height = 23
    Alignment = taCenter
    Lines.Strings = (
      'first'
      'second')
    ReadOnly = True
    ScrollBars = ssVertical
    TabOrder = 2
    WantReturns = False
    WordWrap = False
  end
  object Heading: TStaticText
    Left = 4
    Top = 5
    Width = 44
    Height = 24
    BorderStyle = sbsSunken
    Caption = '&Heading'
    TabOrder = 3
  end
  object OK: TBitBtn
    Left = 5
    Top = 6
    Width = 45
    Height = 25
    TabOrder = 4
    Kind = bkOK
  end
  object Later: TBitBtn
    Left = 6
    Top = 7
    Width = 46
    Height = 26
    Caption = '&Later'
    TabOrder = 5
    Kind = bkCancel
  end
  object Line: TBevel
    Left = 7
    Top = 8
    Width = 47
    Height = 27
    Shape = bsTopLine
    Style = bsRaised
  end
  object Pages: TPageControl
    Left = 8
    Top = 9
    Width = 48
    Height = 28
    ActivePage = Second
    TabOrder = 6
    TabPosition = tpBottom
    object First: TTabSheet
      Caption = 'First'
    end
    object Second: TTabSheet
      Caption = 'Second'
      object Inside: TBevel
        Left = 9
        Top = 10
        Width = 49
        Height = 29
        Shape = bsFrame
      end
    end
    object Hidden: TTabSheet
      Caption = 'Hidden'
      TabVisible = False
    end
  end
  object Box: TScrollBox
    Left = 10
    Top = 11
    Width = 50
    Height = 30
    AutoScroll = False
    BorderStyle = bsNone
    TabOrder = 7
  end
  object Picture: TImage
    Left = 11
    Top = 12
    Width = 51
    Height = 31
    Center = True
    Picture.Data = {
      07544269746D617004000000424D0000}
    Stretch = True
  end
  object Dot: TShape
    Left = 12
    Top = 13
    Width = 52
    Height = 32
    Brush.Color = clRed
    Brush.Style = bsDiagCross
    Pen.Color = clNavy
    Pen.Style = psDot
    Pen.Width = 2
    Shape = stCircle
  end
  object Bar: TSplitter
    Left = 13
    Top = 14
    Width = 53
    Height = 33
    Beveled = True
    MinSize = 10
    ResizeStyle = rsUpdate
  end
  object Progress: TProgressBar
    Left = 14
    Top = 15
    Width = 54
    Height = 34
    Max = 50
    Min = 10
    Orientation = pbVertical
    Position = 20
    Smooth = True
    Step = 5
    TabOrder = 8
  end
end
)";

TEST(MoreControlsTest, AFormOfEveryNewControlLoadsAndWritesBackAsRead) {
  std::unique_ptr<vcl::TComponent> form = vcl::ReadFormText(kEveryNewControl);
  auto& kind = Find<vcl::TComboBox>(*form, "Kind");
  // The file gives ItemIndex before Items.Strings, so the index has to be kept until the list is
  // there; applied at once to an empty list it would be lost.
  EXPECT_EQ(kind.GetItemIndex(), 1);
  // Item 1 is 'Green', but CharCase = ecUpperCase applies to the text of the box and not to the
  // items, which are written back as they were.
  EXPECT_EQ(kind.GetText(), "GREEN");
  EXPECT_EQ(kind.GetEventMethod("OnChange"), "KindChange");
  EXPECT_EQ(Find<vcl::TListBox>(*form, "Names").GetItemIndex(), 0);
  // Lines are joined with a carriage return and line feed between them, and none after the last.
  EXPECT_EQ(Find<vcl::TMemo>(*form, "Notes").GetText(), "first\r\nsecond");
  auto& ok = Find<vcl::TBitBtn>(*form, "OK");
  // The file gives this button neither a caption nor a result; both come from Kind = bkOK.
  EXPECT_EQ(ok.GetCaption(), "OK");
  EXPECT_EQ(ok.GetModalResult(), vcl::mrOk);
  auto& later = Find<vcl::TBitBtn>(*form, "Later");
  // Caption comes before Kind in the file, and the later kind must not overwrite it. The result
  // was not given, so bkCancel supplies that.
  EXPECT_EQ(later.GetCaption(), "&Later");
  EXPECT_EQ(later.GetModalResult(), vcl::mrCancel);
  EXPECT_EQ(Find<vcl::TBevel>(*form, "Line").GetShape(), vcl::TBevelShape::TopLine);
  auto& pages = Find<vcl::TPageControl>(*form, "Pages");
  ASSERT_EQ(pages.GetPageCount(), 3);
  // ActivePage names a sheet that is read only after it, so the link is made once the sheets
  // exist.
  EXPECT_EQ(pages.GetActivePage(), &Find<vcl::TTabSheet>(*form, "Second"));
  EXPECT_EQ(pages.GetTabIndex(), 1);
  // The page index counts hidden sheets as well, so the invisible third sheet still has index 2.
  EXPECT_EQ(Find<vcl::TTabSheet>(*form, "Hidden").GetPageIndex(), 2);
  EXPECT_EQ(Find<vcl::TImage>(*form, "Picture").GetGraphicClassName(), "TBitmap");
  // The length is passed because the data holds zero bytes; without it the string would end at the
  // first one and be 2 bytes long instead of 4.
  EXPECT_EQ(Find<vcl::TImage>(*form, "Picture").GetGraphicData(), std::string("BM\0\0", 4));
  auto& dot = Find<vcl::TShape>(*form, "Dot");
  EXPECT_EQ(dot.GetBrush().color, vcl::clRed);
  EXPECT_EQ(dot.GetPen().width, 2);
  EXPECT_EQ(Find<vcl::TProgressBar>(*form, "Progress").GetPosition(), 20);
  // Covers whatever the checks above do not ask for: a property read wrongly, dropped or written
  // out of order changes the text.
  EXPECT_EQ(vcl::WriteFormText(*form), kEveryNewControl);
}

// Each kind's caption and result, and when they are the button's own.
TEST(MoreControlsTest, ABitButtonsKindGivesTheCaptionAndResultItHasNoneOf) {
  struct Case {
    vcl::TBitBtnKind kind;
    const char* caption;
    vcl::TModalResult result;
  };
  // Help and Close give mrNone, so a kind may bring a caption without a result.
  const Case cases[] = {
      {vcl::bkOK, "OK", vcl::mrOk},
      {vcl::bkCancel, "Cancel", vcl::mrCancel},
      {vcl::bkHelp, "&Help", vcl::mrNone},
      {vcl::bkYes, "&Yes", vcl::mrYes},
      {vcl::bkNo, "&No", vcl::mrNo},
      {vcl::bkClose, "&Close", vcl::mrNone},
      {vcl::bkAbort, "Abort", vcl::mrAbort},
      {vcl::bkRetry, "&Retry", vcl::mrRetry},
      {vcl::bkIgnore, "&Ignore", vcl::mrIgnore},
      {vcl::bkAll, "&All", vcl::mrAll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    vcl::TBitBtn button(nullptr);
    button.SetKind(c.kind);
    EXPECT_EQ(button.GetCaption(), c.caption);
    EXPECT_EQ(button.GetModalResult(), c.result);
    // A caption that equals the one its kind gives does not count as the button's own, which is
    // what lets the file above carry Kind alone.
    EXPECT_FALSE(button.IsCustomCaption());
    EXPECT_FALSE(button.IsCustomModalResult());
    // Another kind replaces what the kind gave, and nothing of the button's own.
    button.SetKind(vcl::bkRetry);
    EXPECT_EQ(button.GetCaption(), "&Retry");
    // From here on caption and result are set by hand, so the change of kind that follows must
    // leave both alone.
    button.SetCaption("Again");
    button.SetModalResult(vcl::mrYes);
    button.SetKind(c.kind);
    EXPECT_EQ(button.GetCaption(), "Again");
    EXPECT_EQ(button.GetModalResult(), vcl::mrYes);
    // Only the caption is asked. In the bkYes row the result mrYes, set by hand, is also the one
    // the kind gives, so it does not stand out as the button's own.
    EXPECT_TRUE(button.IsCustomCaption());
  }
  vcl::TBitBtn custom(nullptr);
  // The cast lets a number without an enumerator through the compiler, so the setter has to check
  // the range at run time.
  EXPECT_THAT([&] { custom.SetKind(static_cast<vcl::TBitBtnKind>(11)); },
              ThrowsMessage<vcl::EPropertyError>(HasSubstr("not a value of TBitBtnKind")));
}

TEST(MoreControlsTest, AChoiceFollowsItsItemThroughEditsOfTheList) {
  vcl::TComboBox box(nullptr);
  box.GetItems().Add("b");
  box.GetItems().Add("c");
  box.SetItemIndex(1);
  EXPECT_EQ(box.GetText(), "c");
  // An insertion before the chosen item moves the index from 1 to 2, so that it still means "c".
  box.GetItems().Insert(0, "a");
  EXPECT_EQ(box.GetItemIndex(), 2);
  // This removes the chosen item itself, so no choice is left; the index must not slide to a
  // neighbour.
  box.GetItems().Delete(2);
  EXPECT_EQ(box.GetItemIndex(), -1);
  EXPECT_EQ(box.GetText(), "c");  // the text stays as typed or chosen
  // The list holds two items, a and b. An index beyond them means no choice and is not an error.
  box.SetItemIndex(7);
  EXPECT_EQ(box.GetItemIndex(), -1);
  box.SetCharCase(vcl::ecUpperCase);
  EXPECT_EQ(box.GetText(), "C");
  // The ü takes more than one byte in UTF-8, so raising the case byte by byte for ASCII letters
  // alone would leave it small.
  box.SetText("grün");
  EXPECT_EQ(box.GetText(), "GRÜN");

  vcl::TListBox list(nullptr);
  list.GetItems().Add("zeta");
  list.GetItems().Add("Alpha");
  list.SetItemIndex(0);
  // Sorting moves "zeta" from place 0 to place 1, and the index has to move with it.
  list.SetSorted(true);
  EXPECT_EQ(list.GetItems().Get(0), "Alpha");
  EXPECT_EQ(list.GetItemIndex(), 1);  // still "zeta"
  // Once the list is sorted, Add puts an item in its place instead of at the end: "beta" lands at
  // 1 and pushes the chosen "zeta" to 2.
  list.GetItems().Add("beta");
  EXPECT_EQ(list.GetItems().ToVector(), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
  EXPECT_EQ(list.GetItemIndex(), 2);
}

TEST(MoreControlsTest, AMemosTextIsItsLinesJoined) {
  vcl::TMemo memo(nullptr);
  int changes = 0;
  memo.SetOnChange([&](vcl::TObject*) { ++changes; });
  // A bare line feed and a carriage return with line feed both end a line on the way in; on the
  // way out only the longer form is used.
  memo.SetText("one\ntwo\r\nthree");
  EXPECT_EQ(memo.GetLines().ToVector(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(memo.GetText(), "one\r\ntwo\r\nthree");
  // This is the text the memo already holds, so the handler must not run again and the count stays
  // at 1 from the first call.
  memo.SetText("one\r\ntwo\r\nthree");
  EXPECT_EQ(changes, 1);
  memo.SetMaxLength(5);
  // Eight characters are cut to the limit of five without an error.
  memo.SetText("abcdefgh");
  EXPECT_EQ(memo.GetText(), "abcde");
}

TEST(MoreControlsTest, APageControlKeepsItsActivePageAmongItsOwnSheets) {
  vcl::TForm form(nullptr);
  // The form owns the page control and the sheets alike. Becoming a page is a matter of SetParent,
  // which is why stray, owned but without a parent, is no page.
  auto* pages = new vcl::TPageControl(&form);
  pages->SetParent(&form);
  auto* first = new vcl::TTabSheet(&form);
  auto* second = new vcl::TTabSheet(&form);
  auto* stray = new vcl::TTabSheet(&form);
  first->SetParent(pages);
  second->SetParent(pages);
  // Adding sheets chooses none of them; the active page stays empty until it is set.
  EXPECT_EQ(pages->GetActivePage(), nullptr);
  EXPECT_EQ(pages->GetTabIndex(), -1);
  pages->SetTabIndex(1);
  EXPECT_EQ(pages->GetActivePage(), second);
  // The tab index counts visible tabs only. With the first sheet hidden, the second moves from tab
  // 1 to tab 0 although it is still the active page.
  first->SetTabVisible(false);
  EXPECT_EQ(pages->GetTabIndex(), 0);
  EXPECT_THAT([&] { pages->SetActivePage(stray); },
              ThrowsMessage<vcl::EComponentError>(HasSubstr("it is no page of it")));
  // Moves the sheet to the front. The active page is held as a sheet and not as a number, so it
  // does not change with the order.
  second->SetPageIndex(0);
  EXPECT_EQ(pages->GetPage(0), second);
  EXPECT_EQ(pages->GetActivePage(), second);
  // The page control must drop the sheet from its pages and forget it as the active one; it does
  // not turn to the remaining sheet.
  delete second;
  EXPECT_EQ(pages->GetActivePage(), nullptr);
  EXPECT_EQ(pages->GetPageCount(), 1);
}

TEST(MoreControlsTest, AProgressBarKeepsItsPositionInItsRange) {
  vcl::TProgressBar bar(nullptr);
  // A new bar runs from 0 to 100, and a position beyond the range is moved to its nearer end
  // instead of being refused.
  bar.SetPosition(150);
  EXPECT_EQ(bar.GetPosition(), 100);
  // Lowering Max pulls the position along, from 100 to 40. A Min above Max, tried next, is
  // refused, since no position could satisfy both.
  bar.SetMax(40);
  EXPECT_EQ(bar.GetPosition(), 40);
  EXPECT_THAT([&] { bar.SetMin(41); },
              ThrowsMessage<vcl::EPropertyError>(HasSubstr("it lies above Max (40)")));
  bar.StepIt();  // from Max it starts again at Min
  EXPECT_EQ(bar.GetPosition(), 0);
  // A file may give Position before Min and Max.
  std::unique_ptr<vcl::TComponent> form = vcl::ReadFormText(
      "object F: TForm\n  object P: TProgressBar\n    Position = 300\n    Max = 500\n"
      "    Min = 200\n  end\nend\n");
  // Checked line by line, 300 would be cut to the initial Max of 100 and then raised to 200 by
  // Min. It survives only if the range is applied after the whole object is read.
  EXPECT_EQ(Find<vcl::TProgressBar>(*form, "P").GetPosition(), 300);
}

TEST(MoreControlsTest, ValuesOutsideTheirEnumerationsAreRefused) {
  vcl::TBevel bevel(nullptr);
  EXPECT_THAT([&] { bevel.SetShape(static_cast<vcl::TBevelShape>(9)); },
              ThrowsMessage<vcl::EPropertyError>(HasSubstr("not a value of TBevelShape")));
  vcl::TShape shape(nullptr);
  EXPECT_THAT(
      [&] {
        // The fields are colour, width and style in that order, so the width is the one refused;
        // the smallest allowed is 0.
        shape.SetPen({vcl::clBlack, -1, vcl::psSolid});
      },
      ThrowsMessage<vcl::EPropertyError>(HasSubstr("0 or more pixels wide")));
  vcl::TScrollBox box(nullptr);
  // bsDialog is a real value of this enumeration, but a scroll box takes only two of them, so a
  // check of the enumeration's range would not be enough.
  EXPECT_THAT([&] { box.SetBorderStyle(vcl::bsDialog); },
              ThrowsMessage<vcl::EPropertyError>(HasSubstr("bsNone or bsSingle")));
  // Shape and Style of a bevel both use names that begin with bs, such as bsTopLine and bsRaised.
  // The reader has to look a name up in the enumeration of the property at hand, and to report the
  // one it does not find.
  EXPECT_THAT(
      [] {
        (void)vcl::ReadFormText(
            "object F: TForm\n  object B: TBevel\n    Shape = bsLowered\n  end\nend\n");
      },
      ThrowsMessage<vcl::EReadError>(HasSubstr("bsLowered")));
}

}  // namespace
