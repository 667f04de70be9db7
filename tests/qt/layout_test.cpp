// The rules of Align and Anchors, over rectangles: which room each aligned
// control takes, in which order, and where anchored controls go when their
// parent is not the size it was designed at.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "layout.h"

namespace vcl::qt {

// For readable failures.
void PrintTo(const LayoutBox& box, std::ostream* out) {
  *out << "(" << box.left << ", " << box.top << ", " << box.width << " x " << box.height << ")";
}

namespace {

using A = LayoutAlign;

// A child given its place in a parent of 300 x 200.
LayoutItem Item(A align, LayoutBox designed, LayoutAnchors anchors = {}, bool takes_room = true) {
  return {designed, align, anchors, takes_room, 300, 200};
}

struct AlignCase {
  std::string name;
  std::vector<LayoutItem> items;
  std::vector<LayoutBox> expected;
};

// A parent whose client area is 300 x 200 and whose aligned controls share
// all of it.
TEST(LayoutTest, AlignedControlsShareTheClientAreaInTheFrameworksOrder) {
  const std::vector<AlignCase> cases = {
      {"each kind alone takes its edge",
       {Item(A::Top, {5, 5, 50, 30}), Item(A::Bottom, {5, 5, 50, 20}),
        Item(A::Left, {5, 5, 40, 10}), Item(A::Right, {5, 5, 60, 10}),
        Item(A::Client, {5, 5, 1, 1})},
       {{0, 0, 300, 30},
        {0, 180, 300, 20},
        {0, 30, 40, 150},
        {240, 30, 60, 150},
        {40, 30, 200, 150}}},
      {"top before bottom before left before right, whatever the creation order",
       {Item(A::Client, {0, 0, 10, 10}), Item(A::Right, {0, 0, 60, 10}),
        Item(A::Left, {0, 0, 40, 10}), Item(A::Bottom, {0, 0, 10, 20}),
        Item(A::Top, {0, 0, 10, 30})},
       {{40, 30, 200, 150},
        {240, 30, 60, 150},
        {0, 30, 40, 150},
        {0, 180, 300, 20},
        {0, 0, 300, 30}}},
      {"two tops go by their designed Top, ties in creation order",
       {Item(A::Top, {0, 40, 10, 25}), Item(A::Top, {0, 0, 10, 40}), Item(A::Top, {0, 40, 10, 5})},
       {{0, 40, 300, 25}, {0, 0, 300, 40}, {0, 65, 300, 5}}},
      {"two bottoms: the lower one is nearest the edge",
       {Item(A::Bottom, {0, 100, 10, 30}), Item(A::Bottom, {0, 150, 10, 50})},
       {{0, 120, 300, 30}, {0, 150, 300, 50}}},
      {"two lefts by Left, two rights by right edge from the outside in",
       {Item(A::Left, {50, 0, 20, 10}), Item(A::Left, {0, 0, 50, 10}),
        Item(A::Right, {200, 0, 30, 10}), Item(A::Right, {230, 0, 70, 10})},
       {{50, 0, 20, 200}, {0, 0, 50, 200}, {200, 0, 30, 200}, {230, 0, 70, 200}}},
      {"a hidden aligned control takes no room",
       {Item(A::Top, {0, 0, 10, 30}, {}, false), Item(A::Top, {0, 30, 10, 20})},
       {{0, 0, 300, 30}, {0, 0, 300, 20}}},
      {"two client controls both take what is left",
       {Item(A::Client, {0, 0, 1, 1}), Item(A::Top, {0, 0, 1, 50}), Item(A::Client, {0, 0, 1, 1})},
       {{0, 50, 300, 150}, {0, 0, 300, 50}, {0, 50, 300, 150}}},
      {"more than there is: what is left stays 0, the last one overlaps",
       {Item(A::Top, {0, 0, 1, 150}), Item(A::Bottom, {0, 0, 1, 100}),
        Item(A::Client, {0, 0, 1, 1}), Item(A::Left, {0, 0, 400, 1})},
       {{0, 0, 300, 150}, {0, 100, 300, 100}, {400, 150, 0, 0}, {0, 150, 400, 0}}},
      {"unaligned controls keep their place among aligned ones",
       {Item(A::Top, {0, 0, 1, 30}), Item(A::None, {7, 8, 9, 10}), Item(A::Custom, {1, 2, 3, 4})},
       {{0, 0, 300, 30}, {7, 8, 9, 10}, {1, 2, 3, 4}}},
  };
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LayOut(c.items, {0, 0, 300, 200}, 300, 200), c.expected);
  }
}

TEST(LayoutTest, AlignedControlsStayInsideTheAlignArea) {
  // A panel 200 x 100 with 2 pixels of bevel and 3 of border all round.
  const std::vector<LayoutItem> items = {Item(A::Top, {0, 0, 1, 20}),
                                         Item(A::Client, {0, 0, 1, 1})};
  EXPECT_EQ(LayOut(items, {5, 5, 190, 90}, 200, 100),
            (std::vector<LayoutBox>{{5, 5, 190, 20}, {5, 25, 190, 70}}));
}

struct AnchorCase {
  std::string name;
  LayoutAnchors anchors;
  LayoutBox expected;
};

TEST(LayoutTest, AnchorsKeepTheDistancesToTheirEdgesWhenTheParentGrows) {
  // Designed at 20, 30, 100 x 40 in a parent of 300 x 200, now 360 x 180.
  const std::vector<AnchorCase> cases = {
      {"left and top, the default: stays", {true, true, false, false}, {20, 30, 100, 40}},
      {"right only: moves with the right edge", {false, true, true, false}, {80, 30, 100, 40}},
      {"left and right: grows", {true, true, true, false}, {20, 30, 160, 40}},
      {"bottom only: moves up with the bottom edge", {true, false, false, true}, {20, 10, 100, 40}},
      {"top and bottom: shrinks", {true, true, false, true}, {20, 30, 100, 20}},
      {"all four", {true, true, true, true}, {20, 30, 160, 20}},
      {"none: keeps its place in the middle", {false, false, false, false}, {50, 20, 100, 40}},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (A align : {A::None, A::Custom})
      EXPECT_EQ(LayOut({Item(align, {20, 30, 100, 40}, c.anchors)}, {0, 0, 360, 180}, 360, 180),
                std::vector<LayoutBox>{c.expected});
  }
  // Each control keeps its distances to the parent it was given its place
  // in: one placed after the parent grew stays where it was put.
  LayoutItem later = Item(A::None, {20, 30, 100, 40}, {false, false, true, true});
  later.parent_width = 360;
  later.parent_height = 180;
  EXPECT_EQ(LayOut({Item(A::None, {20, 30, 100, 40}, {false, false, true, true}), later},
                   {0, 0, 360, 180}, 360, 180),
            (std::vector<LayoutBox>{{80, 10, 100, 40}, {20, 30, 100, 40}}));
  // Shrunk below its size, a control anchored on both sides keeps no
  // negative width.
  EXPECT_EQ(LayOut({Item(A::None, {20, 30, 100, 40}, {true, true, true, true})}, {0, 0, 100, 50},
                   100, 50),
            std::vector<LayoutBox>{LayoutBox({20, 30, 0, 0})});
  // Aligned controls ignore their anchors: the alignment places them.
  EXPECT_EQ(LayOut({Item(A::Top, {0, 0, 10, 10}, {false, false, true, true})}, {0, 0, 360, 180},
                   360, 180),
            std::vector<LayoutBox>{LayoutBox({0, 0, 360, 10})});
}

TEST(LayoutTest, HugeGeometryIsCutToTheBoundWithoutOverflow) {
  constexpr std::int64_t kMax = INT32_MAX;
  constexpr std::int64_t kMin = INT32_MIN;
  constexpr std::int64_t kBound = kMaxCoordinate;
  EXPECT_EQ(ClampBox({kMax, kMin, kMax, kMin}), LayoutBox({kBound, -kBound, kBound, 0}));
  EXPECT_EQ(ClampCoordinate(INT64_MIN), -kBound);
  EXPECT_EQ(ClampExtent(INT64_MAX), kBound);

  std::vector<LayoutItem> items = {
      Item(A::Top, {kMax, kMax, kMax, kMax}),
      Item(A::Bottom, {kMin, kMin, kMin, kMax}),
      Item(A::Left, {kMax, kMin, kMax, kMin}),
      Item(A::Right, {kMax, kMax, kMax, kMax}),
      Item(A::Client, {kMax, kMax, kMax, kMax}),
      Item(A::None, {kMax, kMax, kMax, kMax}, {false, false, true, true}),
      Item(A::None, {kMin, kMin, kMax, kMax}, {false, false, false, false}),
      Item(A::None, {kMin, kMin, kMax, kMax}, {true, true, true, true}),
  };
  for (const LayoutBox& area : {LayoutBox{0, 0, 300, 200}, LayoutBox{kMax, kMax, kMax, kMax},
                                LayoutBox{kMin, kMin, kMin, kMin}})
    for (std::int64_t designed : {kMin, std::int64_t{0}, kMax})
      for (std::int64_t actual : {kMin, std::int64_t{0}, kMax}) {
        for (LayoutItem& item : items) item.parent_width = item.parent_height = designed;
        for (const LayoutBox& box : LayOut(items, area, actual, actual)) {
          EXPECT_EQ(box, ClampBox(box));
          // The right and bottom edges fit an int, as QRect keeps them.
          EXPECT_LE(box.left + box.width, 2 * kBound);
          EXPECT_LE(box.top + box.height, 2 * kBound);
        }
      }
}

}  // namespace
}  // namespace vcl::qt
