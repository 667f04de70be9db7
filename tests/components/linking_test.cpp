// Linking controls to sources, the order of walks, and what happens when
// links change or objects go away while they are linked.
#include "fixture.h"

namespace components_test {
namespace {

using Regctrls::TIniCheckbox;
using Regctrls::TIniEdit;
using Regctrls::TIniSource;

class LinkingTest : public BindingTest {
 protected:
  // Reads record their order through the edits' change events.
  TIniEdit* Recorded(const std::string& item, TIniSource* source) {
    auto* edit = Make<TIniEdit>("S", item, source);
    edit->SetName(item);
    edit->SetOnChange([this, edit](vcl::TObject*) { order_.push_back(edit->GetName()); });
    return edit;
  }
  std::vector<std::string> order_;
};

TEST_F(LinkingTest, NewControlsOfEveryClassAreUnlinkedWithTheirDefaults) {
  auto* edit = new Regctrls::TIniEdit(&form_);
  auto* mask = new Regctrls::TIniMaskEdit(&form_);
  auto* check = new Regctrls::TIniCheckbox(&form_);
  auto* radio = new Regctrls::TIniRadioButton(&form_);
  auto* group = new Regctrls::TIniRadioGroup(&form_);
  auto* speed = new Regctrls::TIniSpeedButton(&form_);
  EXPECT_EQ(edit->GetDefault(), "");
  EXPECT_EQ(mask->GetDefault(), "");
  EXPECT_FALSE(check->GetDefault());
  EXPECT_FALSE(radio->GetDefault());
  EXPECT_EQ(group->GetDefault(), -1);
  EXPECT_FALSE(speed->GetDefault());
  EXPECT_EQ(edit->GetSection(), "");
  EXPECT_EQ(speed->GetItem(), "");
  EXPECT_EQ(group->GetIniSource(), nullptr);
  edit->SetText("shown");
  edit->ReadValue();  // unlinked: nothing happens
  edit->WriteValue();
  EXPECT_EQ(edit->GetText(), "shown");
}

TEST_F(LinkingTest, WalksFollowTheOrderOfLinking) {
  TIniSource* source = MakeSource();
  TIniEdit* a = Recorded("A", source);
  TIniEdit* b = Recorded("B", source);
  TIniEdit* c = Recorded("C", source);
  for (TIniEdit* e : {a, b, c}) Hive().WriteString("S", e->GetName(), "v" + e->GetName());
  source->ReadValues();
  EXPECT_EQ(order_, (std::vector<std::string>{"A", "B", "C"}));
  a->SetIniSource(source);  // relinking the same source moves A to the end
  EXPECT_EQ(Entries(*source), (std::vector<vcl::TObject*>{b, c, a}));
  for (TIniEdit* e : {a, b, c}) e->SetText("");
  order_.clear();
  source->ReadValues();
  EXPECT_EQ(order_, (std::vector<std::string>{"B", "C", "A"}));
}

TEST_F(LinkingTest, MovingToAnotherSourceLeavesTheFirst) {
  TIniSource* s1 = MakeSource("Software\\One");
  TIniSource* s2 = MakeSource("Software\\Two");
  auto* x = Make<TIniEdit>("S", "X", s2);
  auto* a = Make<TIniEdit>("S", "A", s1);
  a->SetIniSource(s2);
  EXPECT_EQ(s1->GetItems(), nullptr) << "the list goes with its last entry";
  EXPECT_EQ(Entries(*s2), (std::vector<vcl::TObject*>{x, a}));
  a->SetIniSource(nullptr);
  a->SetIniSource(nullptr);  // unlinking an unlinked control changes nothing
  EXPECT_EQ(Entries(*s2), (std::vector<vcl::TObject*>{x}));
  EXPECT_EQ(a->GetIniSource(), nullptr);
}

TEST_F(LinkingTest, RelinkingOneOfTwoSameClassControlsMovesOnlyThatOne) {
  TIniSource* source = MakeSource();
  auto* first = Make<TIniCheckbox>("S", "1", source);
  auto* second = Make<TIniCheckbox>("S", "2", source);
  auto* third = Make<TIniCheckbox>("S", "3", source);
  second->SetIniSource(source);
  EXPECT_EQ(Entries(*source), (std::vector<vcl::TObject*>{first, third, second}));
  first->SetIniSource(nullptr);
  EXPECT_EQ(Entries(*source), (std::vector<vcl::TObject*>{third, second}));
}

TEST_F(LinkingTest, AddItemTwiceGivesTwoEntriesAndTwoTransfers) {
  TIniSource* source = MakeSource();
  TIniEdit* a = Recorded("A", source);
  Hive().WriteString("S", "A", "x");
  source->AddItem(a);
  a->SetText("");
  order_.clear();
  source->ReadValues();
  EXPECT_EQ(order_.size(), 1u) << "the second read sets the same text: no change event";
  EXPECT_EQ(Entries(*source).size(), 2u);
  source->RemoveItem(a);
  EXPECT_EQ(Entries(*source), (std::vector<vcl::TObject*>{a}));
}

TEST_F(LinkingTest, RemovingWhatIsNotThereAndAddingNothingAreHarmless) {
  TIniSource* source = MakeSource();
  auto* stranger = new TIniEdit(&form_);
  source->RemoveItem(stranger);  // no list at all
  source->AddItem(nullptr);
  EXPECT_EQ(source->GetItems(), nullptr);
  auto* a = Make<TIniEdit>("S", "A", source);
  source->RemoveItem(stranger);  // a list, but no entry
  source->RemoveItem(nullptr);
  EXPECT_EQ(Entries(*source), (std::vector<vcl::TObject*>{a}));
}

TEST_F(LinkingTest, DestroyedControlLeavesItsSourcesList) {
  TIniSource* source = MakeSource();
  auto* a = Make<TIniEdit>("S", "A", source);
  auto* b = Make<TIniEdit>("S", "B", source);
  source->AddItem(a);  // two entries for a
  delete a;
  EXPECT_EQ(Entries(*source), (std::vector<vcl::TObject*>{b}));
  delete b;
  EXPECT_EQ(source->GetItems(), nullptr);
  source->WriteValues();
}

TEST_F(LinkingTest, DestroyedSourceLeavesItsControlsUnlinked) {
  TIniSource* source = MakeSource();
  auto* edit = Make<TIniEdit>("S", "A", source);
  edit->SetText("kept");
  delete source;
  EXPECT_EQ(edit->GetIniSource(), nullptr);
  edit->ReadValue();
  edit->WriteValue();
  EXPECT_EQ(edit->GetText(), "kept");
  edit->SetIniSource(MakeSource());  // and it can be linked anew
  EXPECT_NE(edit->GetIniSource(), nullptr);
}

// A control linked again from a notice of its own destruction (before or
// after the source heard of it) is not left in the list once it is gone.
struct LinkWhileGoing {
  const char* label;
  bool linked_before;  // linked first, with the notice subscribed before the link
  bool by_setter;      // relinked through SetIniSource, else through AddItem
  bool by_owner;       // its owner is deleted, else the control itself
};

class LinksWhileGoing : public LinkingTest, public ::testing::WithParamInterface<LinkWhileGoing> {};

TEST_P(LinksWhileGoing, LeaveNoEntryBehind) {
  const LinkWhileGoing& c = GetParam();
  TIniSource* source = MakeSource();
  auto* owner = new vcl::TComponent(&form_);  // owned by the form
  auto* edit = new TIniEdit(owner);           // owned by owner
  edit->SetSection("S");
  edit->SetItem("A");
  TIniEdit* keep = Make<TIniEdit>("S", "B", source);
  vcl::TDestroySubscription watch = edit->SubscribeDestroyed([&](vcl::TComponent*) {
    if (c.by_setter)
      edit->SetIniSource(source);
    else
      source->AddItem(edit);
  });
  if (c.linked_before) edit->SetIniSource(source);
  if (c.by_owner)
    delete owner;
  else
    delete edit;
  EXPECT_EQ(Entries(*source), (std::vector<vcl::TObject*>{keep}));
  Hive().WriteString("S", "B", "read");
  source->ReadValues();
  EXPECT_EQ(keep->GetText(), "read");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinksWhileGoing,
    ::testing::Values(LinkWhileGoing{"AddItemFromItsOwnNotice", false, false, false},
                      LinkWhileGoing{"SetterWhileItsOwnerGoes", false, true, true},
                      LinkWhileGoing{"AddItemBeforeTheSourceHears", true, false, false},
                      LinkWhileGoing{"SetterBeforeTheSourceHearsWhileItsOwnerGoes", true, true,
                                     true}),
    [](const auto& info) { return std::string(info.param.label); });

// Many controls unlinked or destroyed in some order: what is left is what
// was not taken, in the order of linking, and each one left still leaves the
// list when it is destroyed (its link is still found), so that none stays
// in the list after its object is gone.
struct UnlinkOrder {
  const char* label;
  // Whether control i of n is unlinked (or destroyed) in the first pass,
  // and the position in that pass.
  bool (*taken)(int i, int n);
  bool reversed;  // the pass goes from the last control to the first
  bool destroy;   // the pass destroys the controls instead of unlinking them
  // The list is asked for before the pass and looked at through the same
  // pointer after it, so it must follow every change.
  bool list_held = false;
};

class UnlinkOrders : public LinkingTest, public ::testing::WithParamInterface<UnlinkOrder> {};

TEST_P(UnlinkOrders, LeaveTheOthersLinkedInOrderAndForgettableOnDestruction) {
  constexpr int kCount = 300;
  TIniSource* source = MakeSource();
  std::vector<TIniEdit*> edits;
  for (int i = 0; i < kCount; ++i)
    edits.push_back(Make<TIniEdit>("S", "I" + std::to_string(i), source));
  for (int i = 0; i < kCount; i += 7) source->AddItem(edits[i]);  // a second entry for some
  std::vector<vcl::TObject*> expected;
  for (int i = 0; i < kCount; ++i)
    if (!GetParam().taken(i, kCount)) expected.push_back(edits[i]);
  for (int i = 0; i < kCount; i += 7)
    if (!GetParam().taken(i, kCount)) expected.push_back(edits[i]);
  const vcl::TStringList* held = GetParam().list_held ? source->GetItems() : nullptr;

  for (int k = 0; k < kCount; ++k) {
    const int i = GetParam().reversed ? kCount - 1 - k : k;
    if (!GetParam().taken(i, kCount)) continue;
    if (GetParam().destroy) {
      delete edits[i];
    } else {
      edits[i]->SetIniSource(nullptr);
      source->RemoveItem(edits[i]);  // the second entry, if any
    }
  }
  EXPECT_EQ(Entries(*source), expected);
  if (held != nullptr) {
    ASSERT_EQ(source->GetItems(), held);
    std::vector<vcl::TObject*> seen;
    for (int i = 0; i < held->GetCount(); ++i) seen.push_back(held->GetObject(i));
    EXPECT_EQ(seen, expected);
  }
  for (int i = 0; i < kCount; ++i)
    if (!GetParam().taken(i, kCount)) delete edits[i];
  EXPECT_EQ(source->GetItems(), nullptr);
  source->ReadValues();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnlinkOrders,
    ::testing::Values(
        UnlinkOrder{"AllFromTheFront", [](int, int) { return true; }, false, false},
        UnlinkOrder{"AllFromTheBack", [](int, int) { return true; }, true, false},
        UnlinkOrder{"EveryOther", [](int i, int) { return i % 2 == 0; }, false, false},
        UnlinkOrder{"EveryOtherWithTheListHeld", [](int i, int) { return i % 2 == 1; }, false,
                    false, true},
        UnlinkOrder{"FirstHalfFromItsMiddle", [](int i, int n) { return i < n / 2; }, true, false},
        UnlinkOrder{"DestroyEveryThird", [](int i, int) { return i % 3 == 1; }, false, true},
        UnlinkOrder{"DestroyEveryOtherFromTheBackWithTheListHeld",
                    [](int i, int) { return i % 2 == 0; }, true, true, true},
        UnlinkOrder{"DestroyTheLastHalfFirstCreatedFirst", [](int i, int n) { return i >= n / 2; },
                    false, true},
        // Entries taken from either end of a held list, and from its middle.
        UnlinkOrder{"DestroyAllButTheFirstFromTheBackWithTheListHeld",
                    [](int i, int) { return i > 0; }, true, true, true},
        UnlinkOrder{"AllButTheLastFromTheFrontWithTheListHeld",
                    [](int i, int n) { return i < n - 1; }, false, false, true},
        UnlinkOrder{"FirstHalfFromItsMiddleWithTheListHeld", [](int i, int n) { return i < n / 2; },
                    true, false, true},
        UnlinkOrder{"EveryThirdOfTheLastHalfWithTheListHeld",
                    [](int i, int n) { return i >= n / 2 && i % 3 == 0; }, false, true, true}),
    [](const auto& info) { return std::string(info.param.label); });

// An object with two entries whose entries go by different roads, ending
// with the object deleted: no entry of it stays behind, no walk reaches it,
// and the source, deleted last, touches nothing of it.
struct EntriesGoing {
  const char* label;
  bool component;  // the object is a bound control, else no component at all
  bool in_walk;    // `go` runs from A's change event during ReadValues
  bool read;       // that walk still reads x (a control that is not deleted)
  // Takes x's entries out, or some of them, and deletes x unless it says
  // so (false: x is deleted after the walk).
  bool (*go)(TIniSource* source, vcl::TObject* x);
};

class EntriesOfOneObject : public LinkingTest,
                           public ::testing::WithParamInterface<EntriesGoing> {};

TEST_P(EntriesOfOneObject, GoWithIt) {
  const EntriesGoing& c = GetParam();
  TIniSource* source = MakeSource();
  TIniEdit* a = Recorded("A", source);
  vcl::TObject* x = nullptr;
  if (c.component)
    x = Recorded("X", nullptr);
  else
    x = new vcl::TStringList;  // deleted by `go`
  source->AddItem(x);
  source->AddItem(x);
  Hive().WriteString("S", "A", "a");
  Hive().WriteString("S", "X", "x");
  bool deleted = false;
  if (c.in_walk) {
    a->SetOnChange([&](vcl::TObject*) {
      order_.push_back("A");
      deleted = c.go(source, x);
    });
    source->ReadValues();
    const std::vector<std::string> read =
        c.read ? std::vector<std::string>{"A", "X"} : std::vector<std::string>{"A"};
    EXPECT_EQ(order_, read);
    a->SetOnChange({});
  } else {
    deleted = c.go(source, x);
  }
  if (!deleted) delete x;
  EXPECT_EQ(Entries(*source), std::vector<vcl::TObject*>{a});
  a->SetText("");
  source->ReadValues();
  EXPECT_EQ(a->GetText(), "a");
  delete source;
  EXPECT_EQ(a->GetIniSource(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntriesOfOneObject,
    ::testing::Values(EntriesGoing{"ControlDeleted", true, false, false,
                                   [](TIniSource*, vcl::TObject* x) {
                                     delete x;
                                     return true;
                                   }},
                      EntriesGoing{"ControlUnlinkedOnceThenDeletedInAWalk", true, true, false,
                                   [](TIniSource* source, vcl::TObject* x) {
                                     source->RemoveItem(x);
                                     delete x;
                                     return true;
                                   }},
                      EntriesGoing{"ControlUnlinkedAndRelinkedInAWalkThenDeletedAfter", true, true,
                                   true,
                                   [](TIniSource* source, vcl::TObject* x) {
                                     source->RemoveItem(x);
                                     source->RemoveItem(x);
                                     source->AddItem(x);
                                     return false;
                                   }},
                      EntriesGoing{"ControlUnlinkedOnceFromItsOwnNotice", true, false, false,
                                   [](TIniSource* source, vcl::TObject* x) {
                                     auto* control = static_cast<TIniEdit*>(x);
                                     const vcl::TDestroySubscription notice =
                                         control->SubscribeDestroyed([source, x](vcl::TComponent*) {
                                           source->RemoveItem(x);
                                         });
                                     delete control;
                                     return true;
                                   }},
                      EntriesGoing{"ObjectDeleted", false, false, false,
                                   [](TIniSource*, vcl::TObject* x) {
                                     delete x;
                                     return true;
                                   }},
                      EntriesGoing{"ObjectUnlinkedOnceThenDeletedInAWalk", false, true, false,
                                   [](TIniSource* source, vcl::TObject* x) {
                                     source->RemoveItem(x);
                                     delete x;
                                     return true;
                                   }}),
    [](const auto& info) { return std::string(info.param.label); });

// Relinking a control after it left keeps the links of the others intact.
TEST_F(LinkingTest, RelinkedControlsGoToTheEndAndStayForgettable) {
  TIniSource* source = MakeSource();
  std::vector<TIniEdit*> edits;
  for (int i = 0; i < 40; ++i)
    edits.push_back(Make<TIniEdit>("S", "I" + std::to_string(i), source));
  for (int i = 0; i < 40; i += 2) edits[i]->SetIniSource(source);  // leaves and comes back
  std::vector<vcl::TObject*> expected;
  for (int i = 1; i < 40; i += 2) expected.push_back(edits[i]);
  for (int i = 0; i < 40; i += 2) expected.push_back(edits[i]);
  EXPECT_EQ(Entries(*source), expected);
  for (TIniEdit* edit : edits) delete edit;
  EXPECT_EQ(source->GetItems(), nullptr);
}

// Event handlers that change the links while a walk runs.
struct WalkChange {
  const char* label;
  // Runs when control "A" changes; `next` is "B", `source` the walking source.
  void (*change)(TIniSource* source, TIniEdit* next, vcl::TComponent* form);
  std::vector<std::string> expected;  // the controls whose text the walk set
};

class WalkChanges : public LinkingTest, public ::testing::WithParamInterface<WalkChange> {};

TEST_P(WalkChanges, WalkCoversTheEntriesItBeganWith) {
  TIniSource* source = MakeSource();
  TIniEdit* a = Recorded("A", source);
  TIniEdit* b = Recorded("B", source);
  Recorded("C", source);
  for (const char* item : {"A", "B", "C", "D"}) Hive().WriteString("S", item, item);
  a->SetOnChange([&, b](vcl::TObject*) {
    order_.push_back("A");
    GetParam().change(source, b, &form_);
  });
  source->ReadValues();
  EXPECT_EQ(order_, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkChanges,
    ::testing::Values(WalkChange{"UnlinkNext",
                                 [](TIniSource*, TIniEdit* next, vcl::TComponent*) {
                                   next->SetIniSource(nullptr);
                                 },
                                 {"A", "B", "C"}},
                      WalkChange{"DeleteNext",
                                 [](TIniSource*, TIniEdit* next, vcl::TComponent*) { delete next; },
                                 {"A", "C"}},
                      WalkChange{"UnlinkAll",
                                 [](TIniSource* source, TIniEdit*, vcl::TComponent*) {
                                   while (source->GetItems() != nullptr)
                                     source->RemoveItem(source->GetItems()->GetObject(0));
                                 },
                                 {"A", "B", "C"}},
                      WalkChange{"LinkAnother",
                                 [](TIniSource* source, TIniEdit*, vcl::TComponent* form) {
                                   auto* d = new TIniEdit(form);
                                   d->SetSection("S");
                                   d->SetItem("D");
                                   d->SetIniSource(source);
                                 },
                                 {"A", "B", "C"}},
                      // B, read by a walk started from A's handler, deletes
                      // C: neither walk may reach it.
                      WalkChange{"NestedWalkDeletesTheLast",
                                 [](TIniSource* source, TIniEdit* next, vcl::TComponent* form) {
                                   next->SetOnChange(
                                       [form](vcl::TObject*) { delete form->FindComponent("C"); });
                                   source->ReadValues();
                                 },
                                 {"A"}},
                      WalkChange{"UnlinkAndDeleteNext",
                                 [](TIniSource*, TIniEdit* next, vcl::TComponent*) {
                                   next->SetIniSource(nullptr);
                                   delete next;
                                 },
                                 {"A", "C"}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace components_test
