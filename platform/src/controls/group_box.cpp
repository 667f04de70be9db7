/*
 * Builds the class description of a group box on the first call of StaticClass and hands the same
 * object out afterwards; the constructor gives a new box its size of 185 by 105. The description
 * hangs below that of TWinControl, and most entries are published by name alone.
 */
#include "controls/published.h"
#include "vcl/stdctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TGroupBox::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TGroupBox> b("TGroupBox", &TWinControl::StaticClass());
    detail::Publish(b, {"Align", "Anchors", "BiDiMode"});
    // Caption brings its own accessors, so it stands between two Publish calls: entries are kept
    // in the order in which they are added here.
    b.String("Caption", &TGroupBox::GetCaption, &TGroupBox::SetCaption).Default("");
    detail::Publish(b, {"Color",          "Constraints",
                        "Ctl3D",          "DoubleBuffered",
                        "DragCursor",     "DragKind",
                        "DragMode",       "Enabled",
                        "Font",           "ParentBackground",
                        "ParentBiDiMode", "ParentColor",
                        "ParentCtl3D",    "ParentDoubleBuffered",
                        "ParentFont",     "ParentShowHint",
                        "PopupMenu",      "ShowHint",
                        "StyleElements",  "TabOrder",
                        "TabStop",        "Visible"});
    b.Events({"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit",
              "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp",
              "OnStartDrag"});
    detail::Publish(b, {"Explicit", "DesignSize"});
    return b.Build();
  }();
  return info;
}

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) { InitSize(185, 105); }

}  // namespace vcl
