// InspectValues / InspectValue and ResetValues: the origin of what a read
// gives each control, and resetting items, without touching the controls.
#include <Regctrls.h>

#include <functional>
#include <string>
#include <vector>

#include "fixture.h"

namespace components_test {
namespace {

using Regctrls::TValueOrigin;

// Base for the tests below: a source open on kStore, and a second way into the same hive, so that
// a test can plant a value without a control having written it. What InspectValue, InspectValues
// and ResetValues give is then held against the hive and the controls.
class InspectTest : public BindingTest {
 protected:
  void SetUp() override { source_ = MakeSource(); }
  // Writes values with their type under a full key path, so a case can store an integer where a
  // control would expect text.
  vcl::THive hive_view_;
  // Owned by form_, which MakeSource passes as the owner, so no test deletes it.
  Regctrls::TIniSource* source_ = nullptr;
};

// One control kind, what is stored (or nothing), and what the report must say.
struct OriginCase {
  // Becomes the last part of the test's name, so it must be unique in the list and hold only
  // characters that GoogleTest allows there.
  const char* name;
  // Takes the base fixture because InspectOriginTest, which has this struct as its parameter, is
  // not declared yet; the makers cast down to it.
  std::function<vcl::TComponent*(InspectTest&, Regctrls::TIniSource*)> make;
  // When empty, nothing is written, and the report's own stored value must be empty too.
  std::optional<vcl::TRegValue> stored;
  TValueOrigin origin;
  std::string read_value;
};

// Opens the protected Make to the free maker functions through a public member. The section and
// item are fixed here and must match those the test body writes to.
class InspectOriginTest : public InspectTest, public ::testing::WithParamInterface<OriginCase> {
 public:
  template <class C>
  C* MakeControl(Regctrls::TIniSource* source) {
    return Make<C>("Sec", "Item", source);
  }
};

// The cast holds because the makers run only from the TEST_P body, where the fixture is an
// InspectOriginTest; calling one from a plain InspectTest would be undefined behavior.
vcl::TComponent* Edit(InspectTest& t, Regctrls::TIniSource* s) {
  auto* c = static_cast<InspectOriginTest&>(t).MakeControl<Regctrls::TIniEdit>(s);
  c->SetDefault("fallback");
  return c;
}
vcl::TComponent* Check(InspectTest& t, Regctrls::TIniSource* s) {
  auto* c = static_cast<InspectOriginTest&>(t).MakeControl<Regctrls::TIniCheckbox>(s);
  // A default of True keeps two cases apart: a missing value reads as True, an unreadable one as
  // False.
  c->SetDefault(true);
  return c;
}
vcl::TComponent* Speed(InspectTest& t, Regctrls::TIniSource* s) {
  auto* c = static_cast<InspectOriginTest&>(t).MakeControl<Regctrls::TIniSpeedButton>(s);
  c->SetGroupIndex(1);  // a speed button of group 0 never stays down
  c->SetAllowAllUp(true);
  return c;
}
vcl::TComponent* Group(InspectTest& t, Regctrls::TIniSource* s) {
  auto* c = static_cast<InspectOriginTest&>(t).MakeControl<Regctrls::TIniRadioGroup>(s);
  // Three items make 2 the highest index. With the default at 1, missing and unreadable values
  // both read as 1, so only the origin tells them apart.
  for (const char* item : {"a", "b", "c"}) c->GetItems().Add(item);
  c->SetDefault(1);
  return c;
}

using V = vcl::TRegValue;

// An unreadable value ends differently by kind: the check box and the speed button read as off,
// the radio group as its default. 4294967296 is 2 to the power 32: cut to 32 bits it would be 0, a
// valid index, so the expected 1 shows that it is refused whole. " x " keeps its spaces.
INSTANTIATE_TEST_SUITE_P(
    Origins, InspectOriginTest,
    ::testing::Values(
        OriginCase{"EditMissing", Edit, std::nullopt, TValueOrigin::Default, "fallback"},
        OriginCase{"EditText", Edit, V::String(" x "), TValueOrigin::Store, " x "},
        OriginCase{"EditNumberReadsAsText", Edit, V::Integer(7), TValueOrigin::Store, "7"},
        OriginCase{"CheckMissing", Check, std::nullopt, TValueOrigin::Default, "True"},
        OriginCase{"CheckFalse", Check, V::String("False"), TValueOrigin::Store, "False"},
        OriginCase{"CheckLowerCaseTrue", Check, V::String("true"), TValueOrigin::Unreadable,
                   "False"},
        OriginCase{"CheckNumber", Check, V::Integer(1), TValueOrigin::Unreadable, "False"},
        OriginCase{"SpeedDown", Speed, V::String("Down"), TValueOrigin::Store, "Down"},
        OriginCase{"SpeedTrueIsNoKeyword", Speed, V::String("True"), TValueOrigin::Unreadable,
                   "Up"},
        OriginCase{"GroupMissing", Group, std::nullopt, TValueOrigin::Default, "1"},
        OriginCase{"GroupNumber", Group, V::Integer(2), TValueOrigin::Store, "2"},
        OriginCase{"GroupDigitsText", Group, V::String("-1"), TValueOrigin::Store, "-1"},
        OriginCase{"GroupWord", Group, V::String("two"), TValueOrigin::Unreadable, "1"},
        OriginCase{"GroupBeyond32Bits", Group, V::String("4294967296"), TValueOrigin::Unreadable,
                   "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(InspectOriginTest, ReportsWhereTheReadValueComesFromAndAgreesWithARead) {
  const OriginCase& c = GetParam();
  vcl::TComponent* control = c.make(*this, source_);
  if (c.stored) hive_view_.WriteValue(kStore, "Sec", "Item", *c.stored);

  // Inspected before ReadValues, while the control still holds what its maker left, so the report
  // cannot be taken from the result of a read.
  const Regctrls::TValueReport report = Regctrls::InspectValue(*source_, *control);
  EXPECT_EQ(report.origin, c.origin);
  EXPECT_EQ(report.read_value, c.read_value);
  // Compares the value as stored, not as read: for EditNumberReadsAsText this is the integer 7,
  // while read_value is the text "7".
  EXPECT_EQ(report.stored, c.stored);
  EXPECT_EQ(report.store_key, kStore);

  // The report says what a real read then gives.
  source_->ReadValues();
  std::string shown;
  // One of the four casts matches. A control class added to the cases needs its own branch here,
  // or shown stays empty.
  if (auto* e = dynamic_cast<Regctrls::TIniEdit*>(control)) shown = e->GetText();
  if (auto* k = dynamic_cast<Regctrls::TIniCheckbox*>(control))
    shown = k->GetChecked() ? "True" : "False";
  if (auto* s = dynamic_cast<Regctrls::TIniSpeedButton*>(control))
    shown = s->GetDown() ? "Down" : "Up";
  if (auto* g = dynamic_cast<Regctrls::TIniRadioGroup*>(control))
    shown = std::to_string(g->GetItemIndex());
  EXPECT_EQ(shown, c.read_value);
}

TEST_F(InspectTest, ChangesNoControlAndFiresNoHandler) {
  auto* edit = Make<Regctrls::TIniEdit>("S", "Name", source_);
  edit->SetText("typed");
  int changes = 0;
  // Set after SetText, so that the test's own change is not counted.
  edit->SetOnChange([&](vcl::TObject*) { ++changes; });
  hive_view_.WriteValue(kStore, "S", "Name", V::String("stored"));

  const auto reports = Regctrls::InspectValues(*source_);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].read_value, "stored");
  EXPECT_EQ(edit->GetText(), "typed");
  EXPECT_EQ(changes, 0);
}

TEST_F(InspectTest, ReportsEachLinkedControlOnceInLinkingOrder) {
  auto* a = Make<Regctrls::TIniEdit>("S", "A", source_);
  auto* b = Make<Regctrls::TIniCheckbox>("S", "B", source_);
  // Make has already linked it through SetIniSource, so the list now runs a, b, a and then the
  // plain component, and the report must come down to a, b.
  source_->AddItem(a);                            // a second entry for the same control
  source_->AddItem(new vcl::TComponent(&form_));  // not a bound control: passed over
  const auto reports = Regctrls::InspectValues(*source_);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].control, a);
  EXPECT_EQ(reports[1].control, b);
}

TEST_F(InspectTest, RefusesAControlOfAnotherSourceAndASourceWithoutStore) {
  auto* other = new Regctrls::TIniSource(&form_);  // never opened: no store
  // Linked to the other source, so source_ must refuse it although the control itself is valid.
  auto* edit = Make<Regctrls::TIniEdit>("S", "A", other);
  EXPECT_THROW(Regctrls::InspectValue(*source_, *edit), vcl::EComponentError);
  EXPECT_THROW(Regctrls::InspectValues(*other), vcl::EComponentError);
}

TEST_F(InspectTest, ResetDeletesAllOrTheNamedItemsAndIsIdempotent) {
  auto* a = Make<Regctrls::TIniEdit>("S", "A", source_);
  auto* b = Make<Regctrls::TIniCheckbox>("S", "B", source_);
  auto* c = Make<Regctrls::TIniRadioGroup>("T", "C", source_);
  a->SetText("text");
  b->SetChecked(true);
  // Stores all three items, the radio group's too, although the test gave it no index.
  source_->WriteValues();
  ASSERT_TRUE(Stored("S", "A") && Stored("S", "B") && Stored("T", "C"));

  // A dry run lists what is stored and deletes nothing.
  auto listed = Regctrls::ResetValues(*source_, {a, c}, /*dry_run=*/true);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].item, "A");
  EXPECT_EQ(listed[1].item, "C");
  EXPECT_TRUE(Stored("S", "A") && Stored("T", "C"));

  // The named controls only, and the controls keep what they show.
  EXPECT_EQ(Regctrls::ResetValues(*source_, {a, c}).size(), 2u);
  EXPECT_FALSE(Stored("S", "A"));
  EXPECT_FALSE(Stored("T", "C"));
  EXPECT_TRUE(Stored("S", "B"));
  EXPECT_EQ(a->GetText(), "text");

  // All of them: only B is left to delete; again, nothing.
  auto all = Regctrls::ResetValues(*source_);
  // A and C are already gone, so the result lists what was deleted, not every linked control.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].control, b);
  EXPECT_FALSE(Stored("S", "B"));
  EXPECT_TRUE(Regctrls::ResetValues(*source_).empty());

  // With the items deleted, a read brings the defaults: the edit goes from "text" to empty and the
  // check box from checked to unchecked.
  source_->ReadValues();
  EXPECT_EQ(a->GetText(), "");
  EXPECT_FALSE(b->GetChecked());
  EXPECT_EQ(c->GetItemIndex(), -1);
}

}  // namespace
}  // namespace components_test
