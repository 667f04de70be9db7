/*
 * Implements a text label: its class description, its starting state and the setters of its look.
 * Each look setter goes through detail::Store and sends a Look change only when the field really
 * took a new value. The control that the label points to is kept apart, in the extras record,
 * which a label may not have.
 */
#include "controls/control_extras.h"
#include "controls/look.h"
#include "controls/published.h"
#include "vcl/stdctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

namespace {
const TEnumInfo& LayoutInfo() {
  static const TEnumInfo info{"TTextLayout", {"tlTop", "tlCenter", "tlBottom"}};
  return info;
}
}  // namespace

const TClassInfo& TLabel::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TLabel> b("TLabel", &TControl::StaticClass());
    detail::Publish(b, {"Align"});
    b.Enum("Alignment", detail::AlignmentInfo(), &TLabel::GetAlignment, &TLabel::SetAlignment)
        .Default(taLeftJustify);
    detail::Publish(b, {"Anchors", "AutoSize"});
    // Default belongs to the entry added last, here AutoSize, so that name has to stay at the end
    // of the list above. The value matches InitAutoSize(true) in the constructor.
    b.Default(true);
    b.String("Caption", &TLabel::GetCaption, &TLabel::SetCaption).Default("");
    detail::Publish(b, {"Color", "Constraints", "DragCursor", "DragKind", "DragMode", "Enabled"});
    b.Reference<TWinControl>("FocusControl", &TLabel::GetFocusControl, &TLabel::SetFocusControl);
    detail::Publish(b, {"Font"});
    b.Enum("Layout", LayoutInfo(), &TLabel::GetLayout, &TLabel::SetLayout).Default(tlTop);
    detail::Publish(b, {"ParentColor", "ParentFont", "ParentShowHint"});
    b.Boolean("ShowAccelChar", &TLabel::GetShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
    detail::Publish(b, {"PopupMenu", "ShowHint", "StyleElements"});
    b.Boolean("Transparent", &TLabel::GetTransparent, &TLabel::SetTransparent).Default(false);
    detail::Publish(b, {"Visible"});
    b.Boolean("WordWrap", &TLabel::GetWordWrap, &TLabel::SetWordWrap).Default(false);
    b.Events({"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown",
              "OnMouseMove", "OnMouseUp", "OnStartDrag"});
    detail::Publish(b, {"Explicit"});
    return b.Build();
  }();
  return info;
}

TLabel::TLabel(TComponent* owner) : TControl(owner) {
  InitSize(65, 13);
  InitAutoSize(true);
}

TWinControl* TLabel::GetFocusControl() const {
  // FindExtras may give null, and a label without extras simply has no focus control.
  const detail::ControlExtras* extras = FindExtras();
  return extras != nullptr ? extras->focus_control.Get() : nullptr;
}

void TLabel::SetFocusControl(TWinControl* value) {
  // Comparing through the getter means that setting null on a label without extras returns before
  // Extras() is called.
  if (value == GetFocusControl()) return;
  Extras().focus_control = value;
}

void TLabel::SetAlignment(TAlignment value) {
  // The range ends at taCenter because it is the last of the three values, after taRightJustify. A
  // bad value raises before anything is stored.
  detail::CheckRange(*this, "Alignment", value, taLeftJustify, taCenter,
                     "an alignment is taLeftJustify, taRightJustify or taCenter");
  if (detail::Store(alignment_, value)) Changed(TControlChange::Look);
}

void TLabel::SetLayout(TTextLayout value) {
  detail::CheckRange(*this, "Layout", value, tlTop, tlBottom,
                     "a layout is tlTop, tlCenter or tlBottom");
  if (detail::Store(layout_, value)) Changed(TControlChange::Look);
}

void TLabel::SetWordWrap(bool value) {
  if (detail::Store(word_wrap_, value)) Changed(TControlChange::Look);
}

void TLabel::SetTransparent(bool value) {
  if (detail::Store(transparent_, value)) Changed(TControlChange::Look);
}

void TLabel::SetShowAccelChar(bool value) {
  if (detail::Store(show_accel_char_, value)) Changed(TControlChange::Look);
}

}  // namespace vcl
