/*
 * Exercises a string list through its public calls: positions and attached objects, index errors,
 * splitting and joining of text, and change events. The lists are locals, and the objects attached
 * to strings serve only as addresses to compare.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "vcl/vcl.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

TEST(StringList, KeepsStringsWithObjectsInOrder) {
  vcl::TStringList list;
  vcl::TStringList marker1, marker2;
  EXPECT_EQ(list.Add("a"), 0);
  EXPECT_EQ(list.AddObject("b", &marker1), 1);
  list.Insert(0, "first");
  list.AddObject("B", &marker2);
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"first", "a", "b", "B"}));
  EXPECT_EQ(list.IndexOf("B"), 2) << "case-insensitive, first match";
  EXPECT_EQ(list.IndexOfObject(&marker2), 3);
  // A null object matches the first string that has none, here "first" at 0.
  EXPECT_EQ(list.IndexOfObject(nullptr), 0);
  list.Delete(1);
  // Deleting "a" moved "b" from 2 to 1, and its object moved with it.
  EXPECT_EQ(list.GetObject(1), &marker1);
  EXPECT_EQ(list.IndexOfObject(&list), -1);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(StringList, IndexErrorsNameIndexAndCount) {
  vcl::TStringList list;
  list.Add("x");
  for (int bad : {-1, 1, 5}) {
    EXPECT_THAT([&] { list.Get(bad); },
                ThrowsMessage<vcl::EStringListError>(HasSubstr(std::to_string(bad))))
        << bad;
  }
  EXPECT_THROW(list.Delete(1), vcl::EStringListError);
  EXPECT_THROW(list.Insert(2, "y"), vcl::EStringListError);
  // Insert also takes an index equal to the count, which appends; Delete above refuses the same
  // index 1.
  EXPECT_NO_THROW(list.Insert(1, "y"));
}

TEST(StringList, TextSplitsAtEveryLineBreakKind) {
  vcl::TStringList list;
  list.SetText("a\r\nb\nc\rd");
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"a", "b", "c", "d"}));
  // Joining ends the last line with a break too, though the input had none there.
  EXPECT_EQ(list.GetText(), "a\nb\nc\nd\n");
  list.SetText("one\n\ntwo\n");
  // The blank line is kept, but the break at the end starts no fourth string.
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"one", "", "two"}));
}

TEST(StringList, ChangeEventAndAssign) {
  vcl::TStringList list, other;
  int changes = 0;
  list.SetOnChange([&](vcl::TObject* sender) {
    EXPECT_EQ(sender, &list);
    ++changes;
  });
  list.Add("x");
  EXPECT_EQ(changes, 1);
  other.Add("p");
  other.Add("q");
  list.Assign(other);
  EXPECT_EQ(changes, 2) << "one change for a whole assignment";
  EXPECT_EQ(list.ToVector(), other.ToVector());
  vcl::TComponent notAList(nullptr);
  EXPECT_THROW(list.Assign(notAList), vcl::Exception);
}

}  // namespace
