// The parent tree: children in order, moves, refused placements, and
// destruction in every order an owner may choose (run under ASan).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/vcl.h"

namespace {

using ::testing::StartsWith;

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Reads the children through the public count and index, so that one comparison checks number,
// order and identity together.
std::vector<vcl::TControl*> Children(const vcl::TWinControl& parent) {
  std::vector<vcl::TControl*> out;
  for (int i = 0; i < parent.GetControlCount(); ++i) out.push_back(parent.GetControl(i));
  return out;
}

TEST(ControlTree, ChildrenInOrderAndMovesBetweenParents) {
  vcl::TForm form(nullptr);
  // The constructor argument is the owner, which deletes the control. It does not place the
  // control anywhere: that takes SetParent.
  auto* panel = new vcl::TPanel(&form);
  auto* a = new vcl::TLabel(&form);
  auto* b = new vcl::TEdit(&form);
  panel->SetParent(&form);
  a->SetParent(panel);
  b->SetParent(panel);
  EXPECT_EQ(Children(*panel), (std::vector<vcl::TControl*>{a, b}));
  EXPECT_EQ(a->GetParentComponent(), panel);
  // The edit sits in the panel and the panel in the form, so the search has to go down more than
  // one level. The next check shows that it does not go up.
  EXPECT_TRUE(form.ContainsControl(b));
  EXPECT_FALSE(panel->ContainsControl(panel->GetParent()));

  a->SetParent(&form);  // leaves the panel, goes to the end of the form
  EXPECT_EQ(Children(*panel), (std::vector<vcl::TControl*>{b}));
  EXPECT_EQ(Children(form), (std::vector<vcl::TControl*>{panel, a}));
  EXPECT_EQ(panel->IndexOfControl(a), -1);
  a->SetParent(nullptr);
  // Only the panel is left. Both the label and the edit are still owned by the form, but ownership
  // does not count here.
  EXPECT_EQ(form.GetControlCount(), 1);
  EXPECT_EQ(a->GetParent(), nullptr);
}

TEST(ControlTree, ControlIndexOutOfRangeNamesIndexAndCount) {
  vcl::TPanel panel(nullptr);
  panel.SetName("Buttons");
  new vcl::TButton(&panel);
  // The button was kept in no variable, so it is fetched back as the panel's first owned
  // component. Until this call the panel owns it without holding it as a child.
  panel.GetComponent(0)->SetParentComponent(&panel);
  // With one child only index 0 is valid, and these are its two neighbours.
  for (int bad : {-1, 1}) {
    EXPECT_THAT([&] { panel.GetControl(bad); },
                ThrowsMessage<vcl::EComponentError>(
                    AllOf(HasSubstr(std::to_string(bad)), HasSubstr("Buttons: it holds 1"))));
  }
}

TEST(ControlTree, RefusesCyclesAndKeepsTheOldParent) {
  vcl::TForm form(nullptr);
  auto* outer = new vcl::TPanel(&form);
  auto* inner = new vcl::TGroupBox(&form);
  outer->SetName("Outer");
  outer->SetParent(&form);
  inner->SetParent(outer);
  EXPECT_THROW(outer->SetParent(outer), vcl::EComponentError);
  // The inner box already lies in the outer panel, so this move would close a loop and cut both
  // off from the form. The check must therefore follow the chain of parents, not just compare the
  // two controls.
  EXPECT_THAT([&] { outer->SetParent(inner); },
              ThrowsMessage<vcl::EComponentError>(HasSubstr("TPanel Outer")));
  EXPECT_EQ(outer->GetParent(), &form);
  EXPECT_EQ(inner->GetParent(), outer);
}

TEST(ControlTree, ParentComponentMustBeAWindowControl) {
  vcl::TForm form(nullptr);
  auto* store = new vcl::TComponent(&form);
  auto* label = new vcl::TLabel(&form);
  auto* edit = new vcl::TEdit(&form);
  store->SetName("Store");
  label->SetName("Title");
  edit->SetName("UserName");
  edit->SetParentComponent(&form);
  // One is no control at all, the other a control without a window. The cast gives both list
  // entries the same pointer type.
  for (vcl::TComponent* not_a_window : {store, static_cast<vcl::TComponent*>(label)}) {
    EXPECT_THAT([&] { edit->SetParentComponent(not_a_window); },
                ThrowsMessage<vcl::EComponentError>(
                    AllOf(StartsWith("Cannot place TEdit UserName in " +
                                     vcl::ComponentForMessage(*not_a_window) + ": "),
                          HasSubstr(not_a_window->ClassName() + " is not a window control"))));
    // The edit is still in the form after each refusal, so the second round starts from the same
    // state as the first.
    EXPECT_EQ(edit->GetParent(), &form);
  }
  // Null is not a refused placement: it takes the edit out of its parent.
  edit->SetParentComponent(nullptr);
  EXPECT_EQ(edit->GetParent(), nullptr);
}

// Who owns the controls and which was created first decide the order in
// which they are deleted; none may matter.
struct DestroyCase {
  const char* name;
  bool parent_first;   // the parent is created before the child
  bool parent_owns;    // the child is owned by its parent, not the form
  bool delete_parent;  // then one of them is deleted on its own first
  bool delete_child;
};

class ControlDestruction : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(ControlDestruction, NoControlReachesADestroyedOne) {
  const DestroyCase& c = GetParam();
  auto form = std::make_unique<vcl::TForm>(nullptr);
  vcl::TPanel* panel = nullptr;
  vcl::TRadioButton* child = nullptr;
  vcl::TRadioButton* sibling = nullptr;
  if (c.parent_first) panel = new vcl::TPanel(form.get());
  // The panel can own the child only if it exists by now. When the child is created first, the
  // form owns it whatever parent_owns says.
  vcl::TComponent* child_owner =
      c.parent_owns && panel ? static_cast<vcl::TComponent*>(panel) : form.get();
  child = new vcl::TRadioButton(child_owner);
  // Owned by the form in each case, so it outlives both the child and the panel and can be asked
  // about them after either is deleted.
  sibling = new vcl::TRadioButton(form.get());
  if (!c.parent_first) panel = new vcl::TPanel(form.get());
  panel->SetParent(form.get());
  child->SetParent(panel);
  sibling->SetParent(panel);
  // The child may go together with the panel, and a raw pointer could not tell. The weak reference
  // turns null when that happens.
  vcl::TWeakRef<vcl::TRadioButton> child_ref(child);
  std::vector<vcl::TControlChange> heard;
  auto sub = sibling->SubscribeChanged(
      [&](vcl::TControl&, vcl::TControlChange what) { heard.push_back(what); });

  if (c.delete_child) {
    delete child;
    EXPECT_EQ(Children(*panel), std::vector<vcl::TControl*>{sibling});
    sibling->SetChecked(true);  // walks the siblings: the deleted one is gone
  }
  if (c.delete_parent) {
    // Repeats the condition that chose the owner above, and leaves out a child that was already
    // deleted on its own.
    bool owned_child_goes = c.parent_owns && c.parent_first && !c.delete_child;
    delete panel;
    EXPECT_EQ(sibling->GetParent(), nullptr);
    // Only the last notice is compared, since checking the sibling earlier may have added others
    // before it.
    EXPECT_EQ(heard.back(), vcl::TControlChange::Parent);
    // ParentAlone expects the child to survive, as the form owns it. ParentAloneOwningChild and
    // ChildThenParent expect null, the first because the panel took it along, the second because
    // it went before.
    EXPECT_EQ(bool(child_ref), !owned_child_goes && !c.delete_child);
    if (child_ref) {
      EXPECT_EQ(child_ref->GetParent(), nullptr);
    }
    sibling->SetChecked(true);  // no parent: no siblings, nothing to reach
    EXPECT_EQ(Children(*form), std::vector<vcl::TControl*>{});
  }
  form.reset();  // deletes what is left, in the owner's order
}

// Owners delete the last created first. ParentFirstByForm thus loses both radio buttons before the
// panel, and ChildFirstByForm loses the panel while both are still in it.
INSTANTIATE_TEST_SUITE_P(
    Orders, ControlDestruction,
    ::testing::Values(DestroyCase{"ParentFirstByForm", true, false, false, false},
                      DestroyCase{"ChildFirstByForm", false, false, false, false},
                      DestroyCase{"ChildOwnedByParent", true, true, false, false},
                      DestroyCase{"ParentAlone", true, false, true, false},
                      DestroyCase{"ParentAloneChildFirst", false, false, true, false},
                      DestroyCase{"ParentAloneOwningChild", true, true, true, false},
                      DestroyCase{"ChildAlone", true, false, false, true},
                      DestroyCase{"ChildThenParent", false, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlDestruction, NestedContainersLetGoLevelByLevel) {
  vcl::TForm form(nullptr);
  auto* panel = new vcl::TPanel(&form);
  auto* box = new vcl::TGroupBox(&form);
  auto* edit = new vcl::TEdit(&form);
  panel->SetParent(&form);
  box->SetParent(panel);
  edit->SetParent(box);
  // The form owns all three controls, so the box and the edit survive the panel. The box is left
  // without a parent and is not handed up to the form, which ends with no children.
  delete panel;
  EXPECT_EQ(box->GetParent(), nullptr);
  EXPECT_EQ(edit->GetParent(), box) << "only the direct children are let go";
  EXPECT_EQ(form.GetControlCount(), 0);
}

TEST(ControlDestruction, ParentsWithoutOwnersAndChildrenOfOtherOwners) {
  auto children = std::make_unique<vcl::TComponent>(nullptr);
  // Owner and parent are unrelated here, so either can go first. The inner block destroys the
  // parent before the child, and the reset below destroys the child before its parent.
  auto* edit = new vcl::TEdit(children.get());
  {
    vcl::TForm form(nullptr);  // owns nothing, parents the edit
    edit->SetParent(&form);
  }
  EXPECT_EQ(edit->GetParent(), nullptr);
  vcl::TForm other(nullptr);
  edit->SetParent(&other);
  children.reset();  // the owner deletes the edit: it leaves the form
  EXPECT_EQ(other.GetControlCount(), 0);
}

}  // namespace
