/*
 * Gives the push button its published properties, starting size and click, on top of a small base
 * that TCheckBox also builds on. The setters store through detail::Store and send a Look notice
 * only when it returns true; Click runs the OnClick event.
 */
#include "controls/look.h"
#include "controls/published.h"
#include "vcl/stdctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TButtonControl::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TButtonControl>("TButtonControl", &TWinControl::StaticClass()).Build();
  return info;
}

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {}

// The base has no state to report, so it reads as unchecked and SetChecked drops its value;
// TCheckBox supplies a pair of its own.
bool TButtonControl::GetChecked() const { return false; }

void TButtonControl::SetChecked(bool) {}

const TClassInfo& TButton::StaticClass() {
  static const TClassInfo info = [] {
    // Own and shared properties alternate to keep the list alphabetical, with the events and
    // Explicit after it.
    TClassBuilder<TButton> b("TButton", &TButtonControl::StaticClass());
    detail::Publish(b, {"Align", "Anchors", "BiDiMode"});
    b.Boolean("Cancel", &TButton::GetCancel, &TButton::SetCancel).Default(false);
    b.String("Caption", &TButton::GetCaption, &TButton::SetCaption).Default("");
    detail::Publish(b, {"Color", "Constraints"});
    b.Boolean("Default", &TButton::GetDefault, &TButton::SetDefault).Default(false);
    detail::Publish(b, {"DoubleBuffered", "DragCursor", "DragKind", "DragMode", "Enabled", "Font"});
    // Written as a number, as the framework writes it (its names are no
    // identifiers a form file gives).
    b.Integer("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult).Default(mrNone);
    detail::Publish(
        b, {"ParentBiDiMode", "ParentColor", "ParentDoubleBuffered", "ParentFont", "ParentShowHint",
            "PopupMenu", "ShowHint", "StyleElements", "TabOrder", "TabStop"});
    // Belongs to TabStop, the last name in the Publish call above, and matches InitTabStop(true)
    // in the constructor; TabStop has to stay last there.
    b.Default(true);
    detail::Publish(b, {"Visible"});
    b.Boolean("WordWrap", &TButton::GetWordWrap, &TButton::SetWordWrap).Default(false);
    b.Events({"OnClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown",
              "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
    detail::Publish(b, {"Explicit"});
    return b.Build();
  }();
  return info;
}

TButton::TButton(TComponent* owner) : TButtonControl(owner) {
  InitSize(75, 25);
  InitTabStop(true);
}

void TButton::Click() { FireEvent(on_click_); }

void TButton::SetDefault(bool value) {
  if (detail::Store(default_, value)) Changed(TControlChange::Look);
}

void TButton::SetCancel(bool value) {
  if (detail::Store(cancel_, value)) Changed(TControlChange::Look);
}

void TButton::SetWordWrap(bool value) {
  if (detail::Store(word_wrap_, value)) Changed(TControlChange::Look);
}

}  // namespace vcl
