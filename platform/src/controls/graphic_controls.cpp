/*
 * Defines four controls, the bevel, shape, image and splitter: their published properties,
 * starting sizes and checked setters. Each StaticClass builds its class info once and routes
 * values set by name to the setters below it. The setters test a value before storing it, so a
 * refused value leaves the control as it was, and those that affect the look report a change when
 * Store returns true. The name tables serve twice, for publishing an enumeration and as the bound
 * that CheckEnum tests against. An image keeps its picture as raw bytes and takes them apart when
 * asked.
 */
#include <cstring>

#include "controls/control_names.h"
#include "controls/look.h"
#include "controls/published.h"
#include "vcl/exceptions.h"
#include "vcl/graphctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

namespace {

// The names stand in the order of the enumerators, starting at ordinal 0. CheckEnum takes the
// number of names as its limit, so a new enumerator must also be added here or its setter will
// refuse it.
const TEnumInfo kBevelShape{
    "TBevelShape",
    {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"}};
const TEnumInfo kBevelStyle{"TBevelStyle", {"bsLowered", "bsRaised"}};
const TEnumInfo kBrushStyle{"TBrushStyle",
                            {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                             "bsBDiagonal", "bsCross", "bsDiagCross"}};
const TEnumInfo kPenStyle{
    "TPenStyle",
    {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"}};
const TEnumInfo kShapeType{
    "TShapeType",
    {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"}};
const TEnumInfo kAlign{
    "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}};
const TEnumInfo kResizeStyle{"TResizeStyle", {"rsNone", "rsLine", "rsUpdate", "rsPattern"}};

// Accepts an ordinal that has a name in the table. kBevelStyle has two names, so 0 and 1 pass,
// while 2 or -1 throws an error that names the property, the control and the number. This works
// for enumerations that count up from 0 without gaps.
template <class E>
void CheckEnum(const TComponent& control, const char* property, E value, const TEnumInfo& type) {
  // The signed ordinal lets the test below catch negative values; the table size is cast to int to
  // match it.
  auto ordinal = static_cast<int>(value);
  if (ordinal >= 0 && ordinal < static_cast<int>(type.values.size())) return;
  throw EPropertyError("Cannot set " + std::string(property) + " of " +
                       detail::ClassAndName(control) + " to " + std::to_string(ordinal) +
                       ": it is not a value of " + type.name);
}

}  // namespace

const TClassInfo& TBevel::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TBevel> b("TBevel", &TControl::StaticClass());
    detail::Publish(b, {"Align", "Anchors", "Constraints", "ParentShowHint"});
    b.Enum("Shape", kBevelShape, &TBevel::GetShape, &TBevel::SetShape).Default(TBevelShape::Box);
    detail::Publish(b, {"ShowHint"});
    b.Enum("Style", kBevelStyle, &TBevel::GetStyle, &TBevel::SetStyle)
        .Default(TBevelStyle::Lowered);
    detail::Publish(b, {"Visible", "Explicit"});
    return b.Build();
  }();
  return info;
}

TBevel::TBevel(TComponent* owner) : TControl(owner) { InitSize(50, 50); }

// The check comes first because a caller can cast any number to the enumeration; after a throw
// neither shape_ nor the look has changed.
void TBevel::SetShape(TBevelShape value) {
  CheckEnum(*this, "Shape", value, kBevelShape);
  if (detail::Store(shape_, value)) Changed(TControlChange::Look);
}

void TBevel::SetStyle(TBevelStyle value) {
  CheckEnum(*this, "Style", value, kBevelStyle);
  if (detail::Store(style_, value)) Changed(TControlChange::Look);
}

// The brush and the pen are published by their parts, under the dotted
// names a form file gives them.
const TClassInfo& TShape::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TShape> b("TShape", &TControl::StaticClass());
    detail::Publish(b, {"Align", "Anchors"});
    // The setter copies the whole brush, changes one part and hands the copy to SetBrush. The
    // other part is kept, and the check and the change report stay in one place. The pen's parts
    // below work the same way.
    b.Integer(
         "Brush.Color", [](const TShape& s) { return s.GetBrush().color; },
         [](TShape& s, std::int32_t v) {
           TBrush brush = s.GetBrush();
           brush.color = v;
           s.SetBrush(brush);
         })
        .Default(clWhite)
        .Constants(ColorConstants());
    // An ordinal outside the table, set under this name, is refused by SetBrush and not by the
    // lambda.
    b.Enum(
         "Brush.Style", kBrushStyle, [](const TShape& s) { return s.GetBrush().style; },
         [](TShape& s, TBrushStyle v) {
           TBrush brush = s.GetBrush();
           brush.style = v;
           s.SetBrush(brush);
         })
        .Default(TBrushStyle::Solid);
    detail::Publish(
        b, {"Constraints", "DragCursor", "DragKind", "DragMode", "Enabled", "ParentShowHint"});
    b.Integer(
         "Pen.Color", [](const TShape& s) { return s.GetPen().color; },
         [](TShape& s, std::int32_t v) {
           TPen pen = s.GetPen();
           pen.color = v;
           s.SetPen(pen);
         })
        .Default(clBlack)
        .Constants(ColorConstants());
    b.Enum(
         "Pen.Style", kPenStyle, [](const TShape& s) { return s.GetPen().style; },
         [](TShape& s, TPenStyle v) {
           TPen pen = s.GetPen();
           pen.style = v;
           s.SetPen(pen);
         })
        .Default(psSolid);
    // A width of -1 set under this name reaches SetPen, which throws before the shape's pen
    // changes.
    b.Integer(
         "Pen.Width", [](const TShape& s) { return s.GetPen().width; },
         [](TShape& s, std::int32_t v) {
           TPen pen = s.GetPen();
           pen.width = v;
           s.SetPen(pen);
         })
        .Default(1);
    b.Enum("Shape", kShapeType, &TShape::GetShape, &TShape::SetShape).Default(stRectangle);
    detail::Publish(b, {"ShowHint", "Visible"});
    for (const char* event : {"OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDrag",
                              "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"})
      b.Event(event);
    detail::Publish(b, {"Explicit"});
    return b.Build();
  }();
  return info;
}

TShape::TShape(TComponent* owner) : TControl(owner) { InitSize(65, 65); }

void TShape::SetShape(TShapeType value) {
  CheckEnum(*this, "Shape", value, kShapeType);
  if (detail::Store(shape_, value)) Changed(TControlChange::Look);
}

// The style is checked but the colour is not: any 32-bit value is stored. Setting both parts in
// one call reports one change at most, where the dotted properties report one for each part.
void TShape::SetBrush(const TBrush& value) {
  CheckEnum(*this, "Brush.Style", value.style, kBrushStyle);
  if (detail::Store(brush_, value)) Changed(TControlChange::Look);
}

void TShape::SetPen(const TPen& value) {
  CheckEnum(*this, "Pen.Style", value.style, kPenStyle);
  // Both checks stand before Store, so a pen with a valid style and a width of -1 is refused as a
  // whole. A width of 0 is allowed.
  if (value.width < 0)
    throw EPropertyError("Cannot set Pen.Width of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(value.width) + ": a pen is 0 or more pixels wide");
  if (detail::Store(pen_, value)) Changed(TControlChange::Look);
}

const TClassInfo& TImage::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TImage> b("TImage", &TControl::StaticClass());
    detail::Publish(b, {"Align", "Anchors", "AutoSize"});
    b.Boolean("Center", &TImage::GetCenter, &TImage::SetCenter).Default(false);
    detail::Publish(
        b, {"Constraints", "DragCursor", "DragKind", "DragMode", "Enabled", "ParentShowHint"});
    // The picture travels as one block of bytes, and no default is declared for it.
    b.Binary("Picture.Data", &TImage::GetPictureData, &TImage::SetPictureData);
    detail::Publish(b, {"PopupMenu"});
    b.Boolean("Proportional", &TImage::GetProportional, &TImage::SetProportional).Default(false);
    detail::Publish(b, {"ShowHint"});
    b.Boolean("Stretch", &TImage::GetStretch, &TImage::SetStretch).Default(false);
    b.Boolean("Transparent", &TImage::GetTransparent, &TImage::SetTransparent).Default(false);
    detail::Publish(b, {"Visible"});
    for (const char* event :
         {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
          "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"})
      b.Event(event);
    detail::Publish(b, {"Explicit"});
    return b.Build();
  }();
  return info;
}

TImage::TImage(TComponent* owner) : TControl(owner) { InitSize(105, 105); }

// The bytes are stored without being parsed, so malformed data raises no error here; the two
// getters below return empty text when they cannot read a class name.
void TImage::SetPictureData(const std::string& value) {
  if (detail::Store(picture_data_, value)) Changed(TControlChange::Look);
}

// The data opens with one length byte and then that many bytes of class name: a 7 followed by
// `TBitmap` gives `TBitmap`. Empty data, or data shorter than the length byte promises, gives an
// empty name.
std::string TImage::GetGraphicClassName() const {
  if (picture_data_.empty()) return {};
  // Without the unsigned cast, a length byte above 127 could turn negative where char is signed.
  auto length = static_cast<unsigned char>(picture_data_[0]);
  if (picture_data_.size() < 1U + length) return {};
  return picture_data_.substr(1, length);
}

// Returns what follows the class name. An empty name also covers missing, cut-off and zero-length
// names, so past that test the offset lies within the data and substr cannot throw. For `TBitmap`
// the offset is 1 + 7 = 8, and it moves to 12 when the data has at least 12 bytes; a shorter block
// is returned from 8.
std::string TImage::GetGraphicData() const {
  std::string name = GetGraphicClassName();
  if (name.empty()) return {};
  std::size_t at = 1 + name.size();
  // A bitmap's data is its size in 4 bytes, then the bitmap file.
  if (name == "TBitmap" && picture_data_.size() >= at + 4) at += 4;
  return picture_data_.substr(at);
}

void TImage::SetStretch(bool value) {
  if (detail::Store(stretch_, value)) Changed(TControlChange::Look);
}
void TImage::SetCenter(bool value) {
  if (detail::Store(center_, value)) Changed(TControlChange::Look);
}
void TImage::SetTransparent(bool value) {
  if (detail::Store(transparent_, value)) Changed(TControlChange::Look);
}
void TImage::SetProportional(bool value) {
  if (detail::Store(proportional_, value)) Changed(TControlChange::Look);
}

const TClassInfo& TSplitter::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TSplitter> b("TSplitter", &TControl::StaticClass());
    // A splitter starts at the left, with the cursor that says it moves
    // sideways: the framework publishes both again with those defaults.
    b.Integer("Cursor", &TSplitter::GetCursor, &TSplitter::SetCursor)
        .Default(crHSplit)
        .Constants(CursorConstants());
    detail::Publish(b, {"Align"});
    // Applies to Align, the property published just before; the colour default below depends on
    // its place in the same way.
    b.Default(alLeft);
    b.Boolean("AutoSnap", &TSplitter::GetAutoSnap, &TSplitter::SetAutoSnap).Default(true);
    b.Boolean("Beveled", &TSplitter::GetBeveled, &TSplitter::SetBeveled).Default(false);
    detail::Publish(b, {"Color"});
    b.Default(clBtnFace);
    detail::Publish(b, {"Constraints"});
    b.Integer("MinSize", &TSplitter::GetMinSize, &TSplitter::SetMinSize).Default(30);
    detail::Publish(b, {"ParentColor"});
    b.Enum("ResizeStyle", kResizeStyle, &TSplitter::GetResizeStyle, &TSplitter::SetResizeStyle)
        .Default(rsPattern);
    detail::Publish(b, {"Visible"});
    for (const char* event : {"OnCanResize", "OnMoved", "OnPaint"}) b.Event(event);
    detail::Publish(b, {"Explicit"});
    return b.Build();
  }();
  return info;
}

// The alignment, cursor and colour set here equal the defaults declared in StaticClass. Keep the
// two in step, or a new splitter will differ from its own declared defaults.
TSplitter::TSplitter(TComponent* owner) : TControl(owner) {
  InitSize(3, 100);
  InitColor(clBtnFace, true);
  SetAlign(alLeft);
  SetCursor(crHSplit);
}

void TSplitter::SetBeveled(bool value) {
  if (detail::Store(beveled_, value)) Changed(TControlChange::Look);
}

// Zero and negative sizes throw. An accepted size is assigned directly and no change is reported,
// unlike SetBeveled, which alters the look.
void TSplitter::SetMinSize(std::int32_t value) {
  if (value < 1)
    throw EPropertyError("Cannot set MinSize of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(value) +
                         ": the controls a splitter parts keep 1 or more "
                         "pixels");
  min_size_ = value;
}

void TSplitter::SetResizeStyle(TResizeStyle value) {
  // Checked like the other enumerations, but stored without a change report.
  CheckEnum(*this, "ResizeStyle", value, kResizeStyle);
  resize_style_ = value;
}

}  // namespace vcl
