/*
 * Publishes a panel's properties and guards the setters of its bevels, borders and alignment. The
 * class metadata is built once, mixing the panel's own properties with common ones in a fixed
 * order. The constructor's start values have to agree with the defaults declared there. Each
 * setter checks the range first, then stores, and announces a changed look only if the store
 * reports a change.
 */
#include "controls/look.h"
#include "controls/published.h"
#include "vcl/extctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TPanel::StaticClass() {
  // The lambda lets the builder be fed in several statements while the result is still a static,
  // built on the first call.
  static const TClassInfo info = [] {
    TClassBuilder<TPanel> b("TPanel", &TWinControl::StaticClass());
    detail::Publish(b, {"Align"});
    b.Enum("Alignment", detail::AlignmentInfo(), &TPanel::GetAlignment, &TPanel::SetAlignment)
        .Default(taCenter);
    detail::Publish(b, {"Anchors", "AutoSize"});
    b.Enum("BevelInner", detail::BevelCutInfo(), &TPanel::GetBevelInner, &TPanel::SetBevelInner)
        .Default(bvNone);
    b.Enum("BevelOuter", detail::BevelCutInfo(), &TPanel::GetBevelOuter, &TPanel::SetBevelOuter)
        .Default(bvRaised);
    b.Integer("BevelWidth", &TPanel::GetBevelWidth, &TPanel::SetBevelWidth).Default(1);
    detail::Publish(b, {"BiDiMode"});
    b.Integer("BorderWidth", &TPanel::GetBorderWidth, &TPanel::SetBorderWidth).Default(0);
    b.Enum("BorderStyle", detail::BorderStyleInfo(), &TPanel::GetBorderStyle,
           &TPanel::SetBorderStyle)
        .Default(bsNone);
    b.String("Caption", &TPanel::GetCaption, &TPanel::SetCaption).Default("");
    detail::Publish(b, {"Color"});
    // Falls on Color, the last property added, and replaces the common default clWindow. A
    // property put between the two lines would take this default instead.
    b.Default(clBtnFace);
    detail::Publish(b, {"Constraints", "Ctl3D", "DoubleBuffered", "DragCursor", "DragKind",
                        "DragMode", "Enabled"});
    b.Boolean("FullRepaint", &TPanel::GetFullRepaint, &TPanel::SetFullRepaint).Default(true);
    detail::Publish(b, {"Font", "ParentBackground", "ParentBiDiMode", "ParentColor"});
    // ParentColor has to stay last in the list above, because this default is meant for it: a
    // panel starts with a colour of its own.
    b.Default(false);
    detail::Publish(
        b, {"ParentCtl3D", "ParentDoubleBuffered", "ParentFont", "ParentShowHint", "PopupMenu",
            "ShowHint", "StyleElements", "TabOrder", "TabStop", "Visible"});
    b.Events({"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit",
              "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp",
              "OnStartDrag"});
    detail::Publish(b, {"Explicit", "DesignSize"});
    return b.Build();
  }();
  return info;
}

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  InitSize(185, 41);
  // Goes with the defaults of Color and ParentColor in StaticClass; change them together, or a new
  // panel would differ from what its metadata calls the default.
  InitColor(clBtnFace, false);
}

namespace {
constexpr const char* kBevels = "a bevel is bvNone, bvLowered, bvRaised or bvSpace";
}

void TPanel::SetBevelInner(TPanelBevel value) {
  // The check compares enumerators by order, so it relies on bvNone being the first and bvSpace
  // the last of them.
  detail::CheckRange(*this, "BevelInner", value, bvNone, bvSpace, kBevels);
  if (detail::Store(bevel_inner_, value)) Changed(TControlChange::Look);
}

void TPanel::SetBevelOuter(TPanelBevel value) {
  detail::CheckRange(*this, "BevelOuter", value, bvNone, bvSpace, kBevels);
  if (detail::Store(bevel_outer_, value)) Changed(TControlChange::Look);
}

void TPanel::SetBevelWidth(std::int32_t value) {
  // 0x7FFFFFFF is the largest 32-bit value, so in effect only the lower bound restricts. A width
  // of 0 is outside the range; a panel without a bevel is expressed by bvNone.
  detail::CheckRange(*this, "BevelWidth", value, 1, 0x7FFFFFFF, "a bevel is 1 pixel wide or more");
  if (detail::Store(bevel_width_, value)) Changed(TControlChange::Look);
}

void TPanel::SetBorderWidth(std::int32_t value) {
  // Unlike the bevel's width, 0 is allowed here and is the default.
  detail::CheckRange(*this, "BorderWidth", value, 0, 0x7FFFFFFF,
                     "a border is 0 pixels wide or more");
  if (detail::Store(border_width_, value)) Changed(TControlChange::Look);
}

void TPanel::SetBorderStyle(TBorderStyle value) {
  detail::CheckRange(*this, "BorderStyle", value, bsNone, bsSingle,
                     "a panel's border is bsNone or bsSingle");
  if (detail::Store(border_style_, value)) Changed(TControlChange::Look);
}

void TPanel::SetAlignment(TAlignment value) {
  // The upper end is taCenter, so all three alignments named in the message pass, whereas a radio
  // button stops at taRightJustify.
  detail::CheckRange(*this, "Alignment", value, taLeftJustify, taCenter,
                     "an alignment is taLeftJustify, taRightJustify or taCenter");
  if (detail::Store(alignment_, value)) Changed(TControlChange::Look);
}

}  // namespace vcl
