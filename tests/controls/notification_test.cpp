// Change notices: one per change of visible state, none for a value the
// control already has, also while loading; subscriptions that cancel, move
// and outlive their control.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "loading.h"
#include "vcl/vcl.h"

namespace {

using Change = vcl::TControlChange;

// Records every notice a control sends.
class Recorder {
 public:
  // The handler captures this, so a recorder has to stay at the address where it was built: a copy
  // or a move would leave the notices going to the old object.
  explicit Recorder(vcl::TControl& control)
      : sub_(control.SubscribeChanged([this](vcl::TControl& c, Change what) {
          // Both vectors grow by one entry per notice, so entry i of seen and entry i of senders
          // describe the same notice.
          seen.push_back(what);
          senders.push_back(&c);
        })) {}
  std::vector<Change> seen;
  std::vector<vcl::TControl*> senders;

 private:
  // Declared after the vectors on purpose. Members are built in order and destroyed in reverse, so
  // the vectors exist before the first notice can arrive and outlast the subscription whose
  // handler writes to them.
  vcl::TChangeSubscription sub_;
};

// One row of the table. The change is run twice on the same control, so it must be repeatable: the
// second run may only set values the first run left behind. The expected list holds the notices of
// the first run, in the order they are sent.
struct NoticeCase {
  const char* name;
  // Builds the control with the given form as its owner and returns a plain pointer, which the
  // test never deletes itself.
  std::function<vcl::TControl*(vcl::TForm&)> make;
  std::function<void(vcl::TControl&)> change;
  std::vector<Change> expected;
};

class ChangeNotice : public ::testing::TestWithParam<NoticeCase> {};

// Each row runs through here twice over: the first change must give exactly the expected notices,
// the second none at all.
TEST_P(ChangeNotice, OneNoticePerChangeAndNoneForTheSameValue) {
  vcl::TForm form(nullptr);
  vcl::TControl* control = GetParam().make(form);
  // The parent is set before the recorder listens, so the notices this causes are not counted. The
  // ParentAway row also needs a parent here, or setting it to null would change nothing.
  control->SetParent(&form);
  Recorder recorder(*control);
  GetParam().change(*control);
  EXPECT_EQ(recorder.seen, GetParam().expected);
  // Builds a vector with the control's address repeated once per expected notice. For a row
  // expecting {EditMask, Text} that is {control, control}, so a notice sent in the name of a
  // parent or a child fails.
  EXPECT_EQ(recorder.senders, std::vector<vcl::TControl*>(GetParam().expected.size(), control));
  // Only the kinds are cleared and compared again; senders keeps the entries of the first run.
  recorder.seen.clear();
  GetParam().change(*control);  // again: the control has that state already
  EXPECT_EQ(recorder.seen, std::vector<Change>{});
}

// Gives a maker for a control class, so that a row can name the class as a template argument
// instead of writing out a lambda.
template <class C>
std::function<vcl::TControl*(vcl::TForm&)> Make() {
  return [](vcl::TForm& form) { return new C(&form); };
}
// Lets a row's change work on the concrete class while the table stores functions of a plain
// TControl. The function is captured by value, as the parameter is gone when the test runs.
// Casting to a reference throws std::bad_cast if a row's Make and Do name unrelated classes, so a
// mismatched row fails instead of calling into the wrong type.
template <class C>
std::function<void(vcl::TControl&)> Do(std::function<void(C&)> fn) {
  return [fn](vcl::TControl& c) { fn(dynamic_cast<C&>(c)); };
}

// A row's name becomes part of the test's name through the lambda at the end, so names have to be
// unique and made of letters, digits and underscores. Rows with several setters expect one entry
// per setter that changes something, even when the kinds are equal: notices are not merged.
INSTANTIATE_TEST_SUITE_P(
    Properties, ChangeNotice,
    ::testing::Values(NoticeCase{"Left",
                                 Make<vcl::TLabel>(),
                                 Do<vcl::TLabel>([](auto& c) { c.SetLeft(5); }),
                                 {Change::Bounds}},
                      NoticeCase{"Width",
                                 Make<vcl::TPanel>(),
                                 Do<vcl::TPanel>([](auto& c) { c.SetWidth(50); }),
                                 {Change::Bounds}},
                      NoticeCase{"Bounds",
                                 Make<vcl::TPanel>(),
                                 Do<vcl::TPanel>([](auto& c) { c.SetBounds(1, 2, 3, 4); }),
                                 {Change::Bounds}},
                      NoticeCase{"Enabled",
                                 Make<vcl::TEdit>(),
                                 Do<vcl::TEdit>([](auto& c) { c.SetEnabled(false); }),
                                 {Change::Enabled}},
                      NoticeCase{"Visible",
                                 Make<vcl::TEdit>(),
                                 Do<vcl::TEdit>([](auto& c) { c.SetVisible(false); }),
                                 {Change::Visible}},
                      NoticeCase{"Caption",
                                 Make<vcl::TButton>(),
                                 Do<vcl::TButton>([](auto& c) { c.SetCaption("OK"); }),
                                 {Change::Caption}},
                      NoticeCase{"Text",
                                 Make<vcl::TEdit>(),
                                 Do<vcl::TEdit>([](auto& c) { c.SetText("x"); }),
                                 {Change::Text}},
                      NoticeCase{"MaxLength",
                                 Make<vcl::TEdit>(),
                                 Do<vcl::TEdit>([](auto& c) { c.SetMaxLength(3); }),
                                 {Change::MaxLength}},
                      NoticeCase{"EditMask",
                                 Make<vcl::TMaskEdit>(),
                                 Do<vcl::TMaskEdit>([](auto& c) { c.SetEditMask("00"); }),
                                 {Change::EditMask, Change::Text}},
                      NoticeCase{"MaskText",
                                 Make<vcl::TMaskEdit>(),
                                 Do<vcl::TMaskEdit>([](auto& c) {
                                   // The mask alone accounts for EditMask and the first Text, as
                                   // in the row above; the typed "1" adds the second Text. In the
                                   // second run the mask is the same, so the text is kept and "1"
                                   // is no change either.
                                   c.SetEditMask("00");
                                   c.SetEditText("1");
                                 }),
                                 {Change::EditMask, Change::Text, Change::Text}},
                      NoticeCase{"CheckBoxState",
                                 Make<vcl::TCheckBox>(),
                                 Do<vcl::TCheckBox>([](auto& c) { c.SetState(vcl::cbGrayed); }),
                                 {Change::Checked}},
                      NoticeCase{"AllowGrayed",
                                 Make<vcl::TCheckBox>(),
                                 Do<vcl::TCheckBox>([](auto& c) { c.SetAllowGrayed(true); }),
                                 {Change::AllowGrayed}},
                      NoticeCase{"RadioChecked",
                                 Make<vcl::TRadioButton>(),
                                 Do<vcl::TRadioButton>([](auto& c) { c.SetChecked(true); }),
                                 {Change::Checked}},
                      NoticeCase{"Down",
                                 Make<vcl::TSpeedButton>(),
                                 Do<vcl::TSpeedButton>([](auto& c) {
                                   // The group index and AllowAllUp are both reported as Group,
                                   // which is why that kind comes twice before Down.
                                   c.SetGroupIndex(1);
                                   c.SetAllowAllUp(true);
                                   c.SetDown(true);
                                 }),
                                 {Change::Group, Change::Group, Change::Down}},
                      NoticeCase{"Flat",
                                 Make<vcl::TSpeedButton>(),
                                 Do<vcl::TSpeedButton>([](auto& c) { c.SetFlat(true); }),
                                 {Change::Flat}},
                      NoticeCase{"Items",
                                 Make<vcl::TRadioGroup>(),
                                 Do<vcl::TRadioGroup>([](auto& c) {
                                   // Add appends whatever the list already holds, so without this
                                   // check the second run would add another "a" and rightly send
                                   // another Items notice.
                                   if (c.GetItems().GetCount() == 0) c.GetItems().Add("a");
                                 }),
                                 {Change::Items}},
                      NoticeCase{"ItemIndex",
                                 Make<vcl::TRadioGroup>(),
                                 Do<vcl::TRadioGroup>([](auto& c) {
                                   // Index 0 refers to an item only once the list has one, so the
                                   // item goes in first. The check keeps the second run from
                                   // growing the list.
                                   if (c.GetItems().GetCount() == 0) c.GetItems().Add("a");
                                   c.SetItemIndex(0);
                                 }),
                                 {Change::Items, Change::ItemIndex}},
                      NoticeCase{"Columns",
                                 Make<vcl::TRadioGroup>(),
                                 Do<vcl::TRadioGroup>([](auto& c) { c.SetColumns(2); }),
                                 {Change::Columns}},
                      NoticeCase{"ParentAway",
                                 Make<vcl::TLabel>(),
                                 Do<vcl::TLabel>([](auto& c) { c.SetParent(nullptr); }),
                                 {Change::Parent}},
                      NoticeCase{"Align",
                                 Make<vcl::TPanel>(),
                                 Do<vcl::TPanel>([](auto& c) { c.SetAlign(vcl::alClient); }),
                                 {Change::Align}},
                      NoticeCase{"Anchors",
                                 Make<vcl::TButton>(),
                                 Do<vcl::TButton>(
                                     [](auto& c) {
                                       // Anchors have no kind of their own; a listener learns of
                                       // them through Align.
                                       c.SetAnchors({vcl::akRight, vcl::akBottom});
                                     }),
                                 {Change::Align}},
                      NoticeCase{"Color",
                                 Make<vcl::TLabel>(),
                                 Do<vcl::TLabel>([](auto& c) { c.SetColor(vcl::clRed); }),
                                 {Change::Color}},
                      NoticeCase{"FontHeight",
                                 Make<vcl::TEdit>(),
                                 Do<vcl::TEdit>([](auto& c) { c.GetFont().SetHeight(-20); }),
                                 {Change::Font}},
                      NoticeCase{"FontStyle",
                                 Make<vcl::TLabel>(),
                                 Do<vcl::TLabel>(
                                     [](auto& c) {
                                       // The set is assigned as a whole, so two styles that change
                                       // together make one notice, not two.
                                       c.GetFont().SetStyle({vcl::fsBold, vcl::fsItalic});
                                     }),
                                 {Change::Font}},
                      NoticeCase{
                          "LabelLook",
                          Make<vcl::TLabel>(),
                          Do<vcl::TLabel>(
                              [](auto& c) {
                                // Five setters, five notices, so each value here has to differ
                                // from what a new label starts with. If a default were changed to
                                // one of these values, that call would fall silent and the row
                                // would see only four.
                                c.SetAlignment(vcl::taCenter);
                                c.SetLayout(vcl::tlBottom);
                                c.SetWordWrap(true);
                                c.SetTransparent(true);
                                c.SetShowAccelChar(false);
                              }),
                          {Change::Look, Change::Look, Change::Look, Change::Look, Change::Look}},
                      NoticeCase{"PanelLook",
                                 Make<vcl::TPanel>(),
                                 Do<vcl::TPanel>(
                                     [](auto& c) {
                                       // The last call counts as well: left alignment is a change
                                       // for a panel, so it does not start out left-aligned.
                                       c.SetBevelInner(vcl::bvLowered);
                                       c.SetBevelOuter(vcl::bvNone);
                                       c.SetBevelWidth(2);
                                       c.SetBorderWidth(3);
                                       c.SetBorderStyle(vcl::bsSingle);
                                       c.SetAlignment(vcl::taLeftJustify);
                                     }),
                                 {Change::Look, Change::Look, Change::Look, Change::Look,
                                  Change::Look, Change::Look}},
                      NoticeCase{"ButtonLook",
                                 Make<vcl::TButton>(),
                                 Do<vcl::TButton>(
                                     [](auto& c) {
                                       // Look stands for the settings without a kind of their own,
                                       // here the default and cancel roles as well as the word
                                       // wrap.
                                       c.SetDefault(true);
                                       c.SetCancel(true);
                                       c.SetWordWrap(true);
                                     }),
                                 {Change::Look, Change::Look, Change::Look}},
                      NoticeCase{"EditLook",
                                 Make<vcl::TEdit>(),
                                 Do<vcl::TEdit>(
                                     [](auto& c) {
                                       // All three report Look and none reports Text: a password
                                       // character alters how the text is shown, not the text
                                       // held.
                                       c.SetReadOnly(true);
                                       c.SetPasswordChar("*");
                                       c.SetBorderStyle(vcl::bsNone);
                                     }),
                                 {Change::Look, Change::Look, Change::Look}},
                      NoticeCase{"CharCaseOfAText",
                                 Make<vcl::TEdit>(),
                                 Do<vcl::TEdit>(
                                     [](auto& c) {
                                       // Assigning "abc" sends Text; the upper case then sends
                                       // Look for the setting and Text because "abc" becomes
                                       // "ABC". In the second run "abc" is turned to "ABC" before
                                       // it is compared with the text held, so nothing is sent.
                                       // Comparing first would break this row.
                                       c.SetText("abc");
                                       c.SetCharCase(vcl::ecUpperCase);
                                     }),
                                 {Change::Text, Change::Look, Change::Text}},
                      NoticeCase{"GlyphAndLayout",
                                 Make<vcl::TSpeedButton>(),
                                 Do<vcl::TSpeedButton>([](auto& c) {
                                   // The glyph, its place and its number of pictures are all
                                   // reported as Look.
                                   c.SetGlyphData("BM");
                                   c.SetLayout(vcl::blGlyphRight);
                                   c.SetNumGlyphs(2);
                                 }),
                                 {Change::Look, Change::Look, Change::Look}},
                      NoticeCase{"FormLook",
                                 Make<vcl::TForm>(),
                                 Do<vcl::TForm>(
                                     [](auto& c) {
                                       // The control under test is a form of its own, placed
                                       // inside the test's outer form like the controls of the
                                       // other rows.
                                       c.SetBorderStyle(vcl::bsDialog);
                                       c.SetPosition(vcl::poScreenCenter);
                                     }),
                                 {Change::Look, Change::Look}}),
    [](const auto& info) { return std::string(info.param.name); });

// The recorder is attached before the edit exists. Being created with the form as owner sends
// nothing; the first SetParent gives one Children notice, the repeated one none, and the deletion
// the second.
TEST(ChangeNotice, ParentHearsChildrenComeAndGo) {
  vcl::TForm form(nullptr);
  Recorder recorder(form);
  auto* edit = new vcl::TEdit(&form);
  edit->SetParent(&form);
  edit->SetParent(&form);
  delete edit;
  EXPECT_EQ(recorder.seen, (std::vector<Change>{Change::Children, Change::Children}));
}

// Checking one radio button unchecks its sibling. The sibling has to report that too, though
// nobody called a setter on it.
TEST(ChangeNotice, RuleChangesNotifyTheSiblingsTheyTouch) {
  vcl::TForm form(nullptr);
  auto* a = new vcl::TRadioButton(&form);
  auto* b = new vcl::TRadioButton(&form);
  a->SetParent(&form);
  b->SetParent(&form);
  a->SetChecked(true);
  // Attached after a was checked, so the only notice it can hold is the one from a losing its
  // check.
  Recorder heard_a(*a);
  // When the first notice goes out, every state is already settled.
  bool consistent = false;
  // Reads both buttons from inside the notice b sends. A button that notified first and cleared
  // its sibling afterwards would be caught here with both checked. The flag starts false, so a
  // notice that never comes fails the test as well.
  auto sub = b->SubscribeChanged(
      [&](vcl::TControl&, Change) { consistent = b->GetChecked() && !a->GetChecked(); });
  b->SetChecked(true);
  EXPECT_EQ(heard_a.seen, std::vector<Change>{Change::Checked});
  EXPECT_TRUE(consistent);
}

// A notice tells listeners about state, so it is sent during loading too, while OnClick stays
// quiet. The handler and the recorder are both in place before the value changes, so the two
// counts concern the same change.
TEST(ChangeNotice, SentWhileLoadingUnlikeEvents) {
  vcl::TForm form(nullptr);
  auto* box = new vcl::TCheckBox(&form);
  int clicks = 0;
  box->SetOnClick([&](vcl::TObject*) { ++clicks; });
  Recorder recorder(*box);
  {
    // The inner block limits loading to the one assignment; it is over before the results are
    // checked.
    controls_test::ScopedLoading loading{box};
    box->SetChecked(true);
  }
  EXPECT_EQ(recorder.seen, std::vector<Change>{Change::Checked});
  EXPECT_EQ(clicks, 0);
}

TEST(ChangeSubscription, CancelMoveAndOutliveTheControl) {
  std::vector<std::string> log;
  // Has no owner, so the test deletes it itself, at a moment of its choosing.
  auto* edit = new vcl::TEdit(nullptr);
  vcl::TChangeSubscription first =
      edit->SubscribeChanged([&](vcl::TControl&, Change) { log.push_back("first"); });
  vcl::TChangeSubscription moved =
      edit->SubscribeChanged([&](vcl::TControl&, Change) { log.push_back("second"); });
  // The subscription now belongs to target. The second handler must go on being called, and the
  // emptied moved must not end it when it is destroyed.
  vcl::TChangeSubscription target = std::move(moved);
  edit->SetText("1");
  // Text "1" reached both handlers in the order they subscribed. After this only the second is
  // left for "2", which gives first, second, second.
  first.Cancel();
  edit->SetText("2");
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second"}));
  // All the subscriptions are still in scope, so their destructors run after the control is gone,
  // just as the explicit Cancel below does.
  delete edit;
  target.Cancel();  // the control is gone: harmless
  // A subscription that never had a control accepts Cancel as well.
  vcl::TChangeSubscription empty;
  empty.Cancel();
}

// Changes the list of handlers while it is being walked, in both directions: one entry is
// cancelled before its turn and one is added.
TEST(ChangeSubscription, HandlersMaySubscribeAndCancelDuringANotice) {
  vcl::TEdit edit(nullptr);
  // Declared ahead of the first handler, which captures them by reference and uses them when a
  // notice comes, not when it subscribes.
  vcl::TChangeSubscription later, added;
  int later_calls = 0, added_calls = 0;
  bool subscribed = false;
  auto first = edit.SubscribeChanged([&](vcl::TControl& c, Change) {
    // Runs at every notice, so from the second one on it cancels a subscription that is cancelled
    // already.
    later.Cancel();
    // Without this guard every notice would subscribe anew and replace the subscription held in
    // added.
    if (subscribed) return;
    subscribed = true;
    added = c.SubscribeChanged([&](vcl::TControl&, Change) { ++added_calls; });
  });
  // Subscribed after first, so its turn in the notice for "x" would come after first has cancelled
  // it.
  later = edit.SubscribeChanged([&](vcl::TControl&, Change) { ++later_calls; });
  edit.SetText("x");
  EXPECT_EQ(later_calls, 0) << "cancelled during the notice: not called";
  EXPECT_EQ(added_calls, 0) << "subscribed during the notice: from the next one on";
  // The second notice finds the added handler in place from its start and calls it exactly once.
  // The first handler now returns early, so nothing more is added.
  edit.SetText("y");
  EXPECT_EQ(added_calls, 1);
}

TEST(ChangeSubscription, NoNoticesWhileTheOwnerTearsDown) {
  std::vector<Change> heard;
  // Lives outside the block, so it is still active while the form and its controls are destroyed,
  // and it is itself destroyed after its control.
  vcl::TChangeSubscription sub;
  {
    vcl::TForm form(nullptr);
    auto* panel = new vcl::TPanel(&form);
    auto* edit = new vcl::TEdit(&form);
    panel->SetParent(&form);
    // The edit sits two levels down, so its parent goes away during the teardown as well. Neither
    // that nor its own end may reach the handler, which could otherwise look at a half-destroyed
    // control.
    edit->SetParent(panel);
    sub = edit->SubscribeChanged([&](vcl::TControl&, Change what) { heard.push_back(what); });
  }
  EXPECT_EQ(heard, std::vector<Change>{});
}

}  // namespace
