// Controls that only draw: bevels, shapes, images and splitters. None has a
// window of its own or takes the focus.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/controls.h"
#include "vcl/export.h"
#include "vcl/graphics.h"

namespace vcl {

// The framework gives four of its enumerations the prefix "bs": a bevel's
// shape and style, a brush's style and a border's style (TBorderStyle,
// bsNone, bsSingle). In C++ all four would share the namespace and the
// names would collide, or nearly, so the three kept here are scoped: the
// names a form file writes are the framework's (bsBox, bsLowered,
// bsSolid, ...), kept by each property's TEnumInfo, while code writes
// TBevelShape::Box, TBevelStyle::Lowered, TBrushStyle::Solid.
enum class TBevelShape : int { Box, Frame, TopLine, BottomLine, LeftLine, RightLine, Spacer };
enum class TBevelStyle : int { Lowered, Raised };
enum class TBrushStyle : int {
  Solid,
  Clear,
  Horizontal,
  Vertical,
  FDiagonal,
  BDiagonal,
  Cross,
  DiagCross,
};

enum TPenStyle : int { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

enum TShapeType : int {
  stRectangle,
  stSquare,
  stRoundRect,
  stRoundSquare,
  stEllipse,
  stCircle,
};

// How a shape fills its inside.
struct TBrush {
  TColor color = clWhite;
  TBrushStyle style = TBrushStyle::Solid;
  friend bool operator==(const TBrush&, const TBrush&) = default;
};

// How a shape draws its outline.
struct TPen {
  TColor color = clBlack;
  std::int32_t width = 1;
  TPenStyle style = psSolid;
  friend bool operator==(const TPen&, const TPen&) = default;
};

// A box, a frame or a line that looks cut into the form or raised from it.
class VCL_API TBevel : public TControl {
  VCL_CLASS(TBevel)

 public:
  explicit TBevel(TComponent* owner);

  TBevelShape GetShape() const { return shape_; }
  // Raises EPropertyError for a value outside the enumeration.
  void SetShape(TBevelShape value);
  TBevelStyle GetStyle() const { return style_; }
  // Raises EPropertyError for a value outside the enumeration.
  void SetStyle(TBevelStyle value);

 private:
  TBevelShape shape_ = TBevelShape::Box;
  TBevelStyle style_ = TBevelStyle::Lowered;
};

// A rectangle, a square, rounded ones, an ellipse or a circle, filled with
// its Brush and outlined with its Pen. A form file gives the brush and the
// pen by their parts: Brush.Color, Pen.Width, ...
class VCL_API TShape : public TControl {
  VCL_CLASS(TShape)

 public:
  explicit TShape(TComponent* owner);

  TShapeType GetShape() const { return shape_; }
  // Raises EPropertyError for a value outside the enumeration.
  void SetShape(TShapeType value);

  const TBrush& GetBrush() const { return brush_; }
  void SetBrush(const TBrush& value);
  const TPen& GetPen() const { return pen_; }
  // Raises EPropertyError for a negative width or a style outside the
  // enumeration.
  void SetPen(const TPen& value);

 private:
  TShapeType shape_ = stRectangle;
  TBrush brush_;
  TPen pen_;
};

// A picture. Picture.Data holds the picture as a form file stores it: the
// name of its graphic class (a length byte, then the name: "TBitmap",
// "TIcon", ...) followed by that class's data. The image keeps the bytes as
// read and writes them back; a widget toolkit may decode the ones it knows.
class VCL_API TImage : public TControl {
  VCL_CLASS(TImage)

 public:
  explicit TImage(TComponent* owner);

  const std::string& GetPictureData() const { return picture_data_; }
  void SetPictureData(const std::string& value);
  // The graphic class named at the start of Picture.Data ("TBitmap"), empty
  // for no picture or data too short to name one.
  std::string GetGraphicClassName() const;
  // The graphic's own data: Picture.Data after the class name (for a
  // TBitmap, after the 4-byte size that precedes the bitmap file too).
  std::string GetGraphicData() const;

  bool GetStretch() const { return stretch_; }
  void SetStretch(bool value);
  bool GetCenter() const { return center_; }
  void SetCenter(bool value);
  bool GetTransparent() const { return transparent_; }
  void SetTransparent(bool value);
  bool GetProportional() const { return proportional_; }
  void SetProportional(bool value);

 private:
  std::string picture_data_;
  bool stretch_ = false;
  bool center_ = false;
  bool transparent_ = false;
  bool proportional_ = false;
};

enum TResizeStyle : int { rsNone, rsLine, rsUpdate, rsPattern };

// A bar between two aligned controls that the user drags to share the
// room between them. It starts aligned to the left, 3 pixels wide.
class VCL_API TSplitter : public TControl {
  VCL_CLASS(TSplitter)

 public:
  explicit TSplitter(TComponent* owner);

  bool GetAutoSnap() const { return auto_snap_; }
  void SetAutoSnap(bool value) { auto_snap_ = value; }
  bool GetBeveled() const { return beveled_; }
  void SetBeveled(bool value);
  std::int32_t GetMinSize() const { return min_size_; }
  // Raises EPropertyError for a value below 1.
  void SetMinSize(std::int32_t value);
  TResizeStyle GetResizeStyle() const { return resize_style_; }
  // Raises EPropertyError for a value outside the enumeration.
  void SetResizeStyle(TResizeStyle value);

  // Whether the bar runs across (aligned to the top or the bottom) rather
  // than up and down.
  bool IsHorizontal() const { return GetAlign() == alTop || GetAlign() == alBottom; }

 private:
  bool auto_snap_ = true;
  bool beveled_ = false;
  std::int32_t min_size_ = 30;
  TResizeStyle resize_style_ = rsPattern;
};

}  // namespace vcl
