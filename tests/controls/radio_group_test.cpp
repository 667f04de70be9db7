// Radio groups: the range rules of ItemIndex and how edits of the items
// move or drop the selection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vcl/exceptions.h"
#include "vcl/extctrls.h"
#include "vcl/strings.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// With three items only 0 to 2 are valid. `assigned` goes to SetItemIndex as it is, and `index` is
// what GetItemIndex must give back afterwards.
struct RangeCase {
  std::int32_t assigned;
  std::int32_t index;
};

class RadioGroupRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RadioGroupRange, OutOfRangeSelectsNoneWithoutError) {
  vcl::TRadioGroup group(nullptr);
  for (const char* item : {"Red", "Green", "Blue"}) group.GetItems().Add(item);
  // Starts from a valid selection, so that a value which was merely ignored would leave 1 behind
  // and fail against the expected -1.
  group.SetItemIndex(1);
  group.SetItemIndex(GetParam().assigned);
  EXPECT_EQ(group.GetItemIndex(), GetParam().index);
}

// 0 and 2 are the ends of the valid range, -2 and 3 lie just beyond the values with a meaning, and
// the two INT32 limits would show a range check that overflows.
INSTANTIATE_TEST_SUITE_P(Table, RadioGroupRange,
                         ::testing::Values(RangeCase{0, 0}, RangeCase{2, 2}, RangeCase{-1, -1},
                                           RangeCase{-2, -1}, RangeCase{3, -1},
                                           RangeCase{INT32_MAX, -1}, RangeCase{INT32_MIN, -1}));

struct ItemEditCase {
  const char* name;
  std::int32_t selected;  // before the edit, of Red Green Blue
  // Receives the group's own list, so the edit reaches the group only through the strings and no
  // group method is called.
  std::function<void(vcl::TStrings&)> edit;
  std::int32_t index;  // after
};

class RadioGroupItems : public ::testing::TestWithParam<ItemEditCase> {};

TEST_P(RadioGroupItems, SelectionFollowsItsItemOrGoes) {
  vcl::TRadioGroup group(nullptr);
  for (const char* item : {"Red", "Green", "Blue"}) group.GetItems().Add(item);
  group.SetItemIndex(GetParam().selected);
  std::vector<std::int32_t> clicks;
  // Set after the first selection so that this one is not counted. The handler reads the index
  // itself, which requires the new value to be in place before the click is told.
  group.SetOnClick([&](vcl::TObject*) { clicks.push_back(group.GetItemIndex()); });
  GetParam().edit(group.GetItems());
  EXPECT_EQ(group.GetItemIndex(), GetParam().index);
  // A click follows the number, not the item: DeleteBefore keeps Blue selected but moves it from 2
  // to 1, so {1} is expected, while RenameSelected stays at 1 and expects none.
  bool moved = GetParam().index != GetParam().selected;
  EXPECT_EQ(clicks,
            moved ? std::vector<std::int32_t>{GetParam().index} : std::vector<std::int32_t>{});
}

// Single edits keep the selection by position, so renaming Green to Lime leaves 1. Replacing the
// whole text looks for the selected string again: Blue is found at 1 in "Red\nBlue", and Green is
// not among A to D, which gives -1.
INSTANTIATE_TEST_SUITE_P(
    Edits, RadioGroupItems,
    ::testing::Values(
        ItemEditCase{"DeleteSelected", 1, [](vcl::TStrings& s) { s.Delete(1); }, -1},
        ItemEditCase{"DeleteLastSelected", 2, [](vcl::TStrings& s) { s.Delete(2); }, -1},
        ItemEditCase{"DeleteBefore", 2, [](vcl::TStrings& s) { s.Delete(0); }, 1},
        ItemEditCase{"DeleteAfter", 0, [](vcl::TStrings& s) { s.Delete(2); }, 0},
        ItemEditCase{"InsertBefore", 1, [](vcl::TStrings& s) { s.Insert(0, "Black"); }, 2},
        ItemEditCase{"Append", 2, [](vcl::TStrings& s) { s.Add("White"); }, 2},
        ItemEditCase{"Clear", 0, [](vcl::TStrings& s) { s.Clear(); }, -1},
        ItemEditCase{"RenameSelected", 1, [](vcl::TStrings& s) { s.Put(1, "Lime"); }, 1},
        ItemEditCase{"ReplaceWithShorter", 2, [](vcl::TStrings& s) { s.SetText("Red\nBlue"); }, 1},
        ItemEditCase{"ReplaceWithoutIt", 1, [](vcl::TStrings& s) { s.SetText("A\nB\nC\nD"); }, -1},
        ItemEditCase{"NoneSelected", -1, [](vcl::TStrings& s) { s.Delete(0); }, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RadioGroup, OnClickFiresWhenTheSelectionChanges) {
  vcl::TRadioGroup group(nullptr);
  group.GetItems().SetText("a\nb");
  int clicks = 0;
  group.SetOnClick([&](vcl::TObject* sender) {
    EXPECT_EQ(sender, &group);
    ++clicks;
  });
  // Nothing is selected at first, so this is the first change, and the same value again is none. 5
  // then drops the selection for the second click, and -3 also means none, so it adds nothing.
  group.SetItemIndex(0);
  group.SetItemIndex(0);
  group.SetItemIndex(5);  // becomes -1: a change
  group.SetItemIndex(-3);
  EXPECT_EQ(clicks, 2);
}

TEST(RadioGroup, ColumnsFromOneToSixteen) {
  vcl::TRadioGroup group(nullptr);
  group.SetName("Colour");
  EXPECT_EQ(group.GetColumns(), 1);
  // Moves away from the default of 1, so that the last check can tell a kept value from a reset
  // one.
  group.SetColumns(16);
  for (std::int32_t bad : {0, 17, -1}) {
    EXPECT_THAT([&] { group.SetColumns(bad); },
                ThrowsMessage<vcl::EPropertyError>(HasSubstr("TRadioGroup Colour ")))
        << bad;
  }
  EXPECT_EQ(group.GetColumns(), 16);
}

}  // namespace

// Showing a group costs a button per item: past the limit every way of
// filling the items is refused and leaves them as they were.
TEST(RadioGroup, HoldsAtMostTheItemLimit) {
  vcl::TRadioGroup group(nullptr);
  group.SetName("Colour");
  std::string lines;
  // Each line ends in a newline, and the count asserted below shows that the last one does not add
  // an empty item.
  for (int i = 0; i < vcl::TRadioGroup::kMaxItems; ++i) lines += "i" + std::to_string(i) + "\n";
  group.GetItems().SetText(lines);
  ASSERT_EQ(group.GetItems().GetCount(), vcl::TRadioGroup::kMaxItems);
  group.SetItemIndex(3);
  int changes = 0;
  group.SetOnClick([&](vcl::TObject*) { ++changes; });
  // A plain string list is not bound by the group's limit, so it can hold the one item too many
  // that Assign needs.
  vcl::TStringList more;
  more.SetText(lines + "one more\n");
  const std::vector<std::pair<const char*, std::function<void()>>> fills = {
      {"Add", [&] { group.GetItems().Add("one more"); }},
      {"Insert", [&] { group.GetItems().Insert(0, "one more"); }},
      {"Assign", [&] { group.GetItems().Assign(more); }},
      {"SetText", [&] { group.GetItems().SetText(lines + "one more\n"); }},
  };
  for (const auto& [how, fill] : fills) {
    // The limit is spelled out here but taken from kMaxItems elsewhere, so a change of the
    // constant has to be carried into this text.
    EXPECT_THAT(fill, ThrowsMessage<vcl::EPropertyError>(
                          AllOf(HasSubstr("TRadioGroup Colour "), HasSubstr("at most 1024 items"))))
        << how;
    EXPECT_EQ(group.GetItems().GetCount(), vcl::TRadioGroup::kMaxItems) << how;
  }
  // A fill that cleared the list before it was refused would have lost the selection or raised a
  // click.
  EXPECT_EQ(group.GetItemIndex(), 3);
  EXPECT_EQ(changes, 0);
  // The list still tells the group of edits after a refused Assign.
  group.GetItems().Delete(0);
  // Item 0 is gone, so the selected item moves from 3 to 2. A group no longer told of edits would
  // still say 3.
  EXPECT_EQ(group.GetItemIndex(), 2);
}
