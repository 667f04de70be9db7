// Where the children of one parent lie on screen: the component framework's
// Align and Anchors, computed over plain rectangles so that the rules are
// tested without widgets. The model's bounds stay as the form file gave
// them; only the widgets move.
//
// Every coordinate and size the backend hands Qt lies within kMaxCoordinate
// (32,767, the largest an X11 window's place can be and well inside what a
// QWidget takes): a form's Left = 2147483647 shows at 32,767, a Width of
// 2147483647 as 32,767 wide, a negative size as 0. The arithmetic below runs
// in 64 bits on values that are 32-bit, and only its results are cut to the
// bound, so no sum overflows on the way.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/qtform.h"

namespace vcl::qt {

inline constexpr int kMaxCoordinate = TQtForm::kMaxCoordinate;

// A place, cut to [-kMaxCoordinate, kMaxCoordinate].
int ClampCoordinate(std::int64_t value);
// A size, cut to [0, kMaxCoordinate].
int ClampExtent(std::int64_t value);

// A rectangle by its top left corner and its size.
struct LayoutBox {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;

  friend bool operator==(const LayoutBox&, const LayoutBox&) = default;
};

// The same rectangle with its place and size within the bound.
LayoutBox ClampBox(const LayoutBox& box);

enum class LayoutAlign { None, Top, Bottom, Left, Right, Client, Custom };

struct LayoutAnchors {
  bool left = true;
  bool top = true;
  bool right = false;
  bool bottom = false;
};

// One child as the model has it.
struct LayoutItem {
  LayoutBox designed;  // Left, Top, Width, Height, in the parent's client area
  LayoutAlign align = LayoutAlign::None;
  LayoutAnchors anchors;
  // Whether it takes room from the aligned controls after it: a hidden
  // control takes none at run time, every control does in a designer.
  bool takes_room = true;
  // The size of the parent's client area that `designed` was given for:
  // what the anchors keep their distances from.
  std::int64_t parent_width = 0;
  std::int64_t parent_height = 0;
};

// The rectangles of `items` (one each, in the same order) in a parent whose
// client area now is `width` x `height`. `align_area` is the part of the
// client area that aligned controls share (less a panel's bevels and
// border, a group box's title), in client coordinates.
//
// The framework's order: first the alTop controls, each from the top of
// what is left, then alBottom from its bottom, alLeft, alRight, and last
// alClient, which takes all that is left. Within one kind the controls go
// by their designed place (alTop by Top, alBottom by bottom edge from the
// lowest up, alLeft by Left, alRight by right edge from the rightmost in),
// and controls at the same place in creation order, which is how a form
// file saved after an alignment comes back as it was. Width and height of
// what is left never go below 0.
//
// A control with no alignment (alNone, alCustom) keeps its designed place
// when the parent has the size the place was given for. When the parent is
// wider than that by dw: anchored
// left and right it grows by dw, anchored right only it moves by dw, and
// anchored neither it moves by dw / 2; the same for heights. A control
// anchored left only, as most are, stays.
//
// Every result lies within the bound of ClampBox.
std::vector<LayoutBox> LayOut(const std::vector<LayoutItem>& items, const LayoutBox& align_area,
                              std::int64_t width, std::int64_t height);

}  // namespace vcl::qt
