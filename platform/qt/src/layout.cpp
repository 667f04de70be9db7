/*
 * Computes child rectangles with plain arithmetic, without touching widgets. LayOut cuts its
 * inputs to the coordinate bound, then places the aligned items kind by kind, each taking its
 * strip from the four edges of the room still left. A second pass shifts or stretches the items
 * without alignment by how much the parent has grown since they were designed. Both passes write
 * into one vector by item index, and its boxes are cut to the bound once more before they are
 * returned.
 */
#include "layout.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace vcl::qt {

int ClampCoordinate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, -kMaxCoordinate, kMaxCoordinate));
}

int ClampExtent(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, kMaxCoordinate));
}

LayoutBox ClampBox(const LayoutBox& box) {
  return {ClampCoordinate(box.left), ClampCoordinate(box.top), ClampExtent(box.width),
          ClampExtent(box.height)};
}

namespace {

// The key a kind of alignment orders its controls by, smallest first.
std::int64_t OrderKey(LayoutAlign align, const LayoutBox& box) {
  switch (align) {
    case LayoutAlign::Top:
      return box.top;
    case LayoutAlign::Bottom:
      return -(box.top + box.height);  // the lowest bottom edge goes first
    case LayoutAlign::Left:
      return box.left;
    case LayoutAlign::Right:
      return -(box.left + box.width);  // the rightmost right edge goes first
    default:
      return 0;
  }
}

// Where a control without alignment lies along one axis.
void Anchor(std::int64_t& start, std::int64_t& extent, bool near, bool far, std::int64_t grown) {
  // With grown = 30, both anchors add 30 to the extent, far alone moves the start by 30, neither
  // moves it by 15, and near alone changes nothing. A shrinking parent gives a negative grown, and
  // a stretched extent then stops at 0.
  if (near && far)
    extent = std::max<std::int64_t>(0, extent + grown);
  else if (far)
    start += grown;
  else if (!near)
    start += grown / 2;
}

}  // namespace

std::vector<LayoutBox> LayOut(const std::vector<LayoutItem>& items, const LayoutBox& align_area,
                              std::int64_t width, std::int64_t height) {
  std::vector<LayoutBox> boxes(items.size());

  // Each input is cut to the bound first: then no sum below comes near the
  // limits of 64 bits, whatever the model holds.
  const LayoutBox area = ClampBox(align_area);
  std::int64_t left = area.left;
  std::int64_t top = area.top;
  std::int64_t right = area.left + area.width;
  std::int64_t bottom = area.top + area.height;

  constexpr std::array<LayoutAlign, 5> kOrder = {LayoutAlign::Top, LayoutAlign::Bottom,
                                                 LayoutAlign::Left, LayoutAlign::Right,
                                                 LayoutAlign::Client};
  std::vector<std::size_t> order(items.size());
  for (LayoutAlign kind : kOrder) {
    order.clear();
    // Indexes are gathered in item order and sorted stably, so items with equal keys, and all
    // Client items, keep that order.
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].align == kind) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return OrderKey(kind, ClampBox(items[a].designed)) <
             OrderKey(kind, ClampBox(items[b].designed));
    });
    for (std::size_t i : order) {
      const LayoutBox own = ClampBox(items[i].designed);
      // The edges may cross when the strips need more than there is: in an area 50 high, Top items
      // of 40 and 30 leave top at 70 and bottom at 50, and the room counts as 0 instead of -20.
      const std::int64_t room_x = std::max<std::int64_t>(0, right - left);
      const std::int64_t room_y = std::max<std::int64_t>(0, bottom - top);
      LayoutBox& box = boxes[i];
      switch (kind) {
        case LayoutAlign::Top:
          box = {left, top, room_x, own.height};
          break;
        case LayoutAlign::Bottom:
          box = {left, bottom - own.height, room_x, own.height};
          break;
        case LayoutAlign::Left:
          box = {left, top, own.width, room_y};
          break;
        case LayoutAlign::Right:
          box = {right - own.width, top, own.width, room_y};
          break;
        default:
          box = {left, top, room_x, room_y};
          break;
      }
      // An item that takes no room still gets its box, but the edges stay put, so the next one
      // starts from the same edge.
      if (!items[i].takes_room) continue;
      switch (kind) {
        case LayoutAlign::Top:
          top += own.height;
          break;
        case LayoutAlign::Bottom:
          bottom -= own.height;
          break;
        case LayoutAlign::Left:
          left += own.width;
          break;
        case LayoutAlign::Right:
          right -= own.width;
          break;
        default:
          break;  // every client-aligned control has all that is left
      }
    }
  }

  for (std::size_t i = 0; i < items.size(); ++i) {
    const LayoutItem& item = items[i];
    if (item.align != LayoutAlign::None && item.align != LayoutAlign::Custom) continue;
    LayoutBox box = ClampBox(item.designed);
    // Growth is measured against the client size the item was designed for: 360 now and 300 then
    // gives 60. The whole client area counts here, not align_area.
    Anchor(box.left, box.width, item.anchors.left, item.anchors.right,
           ClampExtent(width) - ClampExtent(item.parent_width));
    Anchor(box.top, box.height, item.anchors.top, item.anchors.bottom,
           ClampExtent(height) - ClampExtent(item.parent_height));
    boxes[i] = box;
  }
  for (LayoutBox& box : boxes) box = ClampBox(box);
  return boxes;
}

}  // namespace vcl::qt
