/*
 * Implements the check box around a single three-valued state. Checked is a two-valued view of it,
 * and Click picks the next state; both end in SetState, which refuses unknown values, stores the
 * new one, sends the Checked notice and then runs OnClick. Alignment and WordWrap send a Look
 * notice instead and leave the state alone.
 */
#include "controls/control_names.h"
#include "controls/look.h"
#include "controls/published.h"
#include "vcl/exceptions.h"
#include "vcl/stdctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

namespace {
const TEnumInfo kCheckBoxState{"TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"}};
}

// State carries the whole value, grayed included; Checked is published for
// form files that give it, but State is what is written.
const TClassInfo& TCheckBox::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TCheckBox> b("TCheckBox", &TButtonControl::StaticClass());
    detail::Publish(b, {"Align"});
    b.Enum("Alignment", detail::AlignmentInfo(), &TCheckBox::GetAlignment, &TCheckBox::SetAlignment)
        .Default(taRightJustify);
    b.Boolean("AllowGrayed", &TCheckBox::GetAllowGrayed, &TCheckBox::SetAllowGrayed).Default(false);
    detail::Publish(b, {"Anchors", "BiDiMode"});
    b.String("Caption", &TCheckBox::GetCaption, &TCheckBox::SetCaption).Default("");
    b.Boolean("Checked", &TCheckBox::GetChecked, &TCheckBox::SetChecked).Default(false).NotStored();
    detail::Publish(
        b, {"Color", "Constraints", "Ctl3D", "DoubleBuffered", "DragCursor", "DragKind", "DragMode",
            "Enabled", "Font", "ParentBiDiMode", "ParentColor", "ParentCtl3D",
            "ParentDoubleBuffered", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"});
    b.Enum("State", kCheckBoxState, &TCheckBox::GetState, &TCheckBox::SetState)
        .Default(cbUnchecked);
    detail::Publish(b, {"StyleElements", "TabOrder", "TabStop"});
    // The default of TabStop, the last name published above; the constructor starts with the same
    // value.
    b.Default(true);
    detail::Publish(b, {"Visible"});
    b.Boolean("WordWrap", &TCheckBox::GetWordWrap, &TCheckBox::SetWordWrap).Default(false);
    b.Events({"OnClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown",
              "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
    detail::Publish(b, {"Explicit"});
    return b.Build();
  }();
  return info;
}

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) {
  InitSize(97, 17);
  InitTabStop(true);
}

bool TCheckBox::GetChecked() const { return state_ == cbChecked; }

// A grayed box reads as unchecked, yet SetChecked(false) still changes it, from cbGrayed to
// cbUnchecked.
void TCheckBox::SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }

// One change gives one notice and one OnClick, whether it came from Click or from code that set
// State or Checked. Setting the present state again gives neither.
void TCheckBox::SetState(TCheckBoxState value) {
  if (value != cbUnchecked && value != cbChecked && value != cbGrayed)
    throw EPropertyError("Cannot set State of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(static_cast<int>(value)) +
                         ": a check box is cbUnchecked, cbChecked or cbGrayed");
  if (value == state_) return;
  // Stored before the notice and the event, so a handler that reads State sees the new value, and
  // one that sets the same value again returns early instead of looping.
  state_ = value;
  Changed(TControlChange::Checked);
  FireEvent(on_click_);
}

// Turning this off does not touch the state: a grayed box stays grayed until the next Click or
// SetState.
void TCheckBox::SetAllowGrayed(bool value) {
  ChangeField(allow_grayed_, value, TControlChange::AllowGrayed);
}

// With AllowGrayed the round is unchecked, checked, grayed, unchecked; without it a checked box
// goes straight to unchecked. OnClick comes from SetState, so firing it here as well would run it
// twice for one click.
void TCheckBox::Click() {
  switch (state_) {
    case cbUnchecked:
      SetState(cbChecked);
      break;
    case cbChecked:
      SetState(allow_grayed_ ? cbGrayed : cbUnchecked);
      break;
    case cbGrayed:
      SetState(cbUnchecked);
      break;
  }
}

void TCheckBox::SetAlignment(TAlignment value) {
  detail::CheckRange(*this, "Alignment", value, taLeftJustify, taRightJustify,
                     "a check box's caption is on the right (taRightJustify) or the left "
                     "(taLeftJustify)");
  if (detail::Store(alignment_, value)) Changed(TControlChange::Look);
}

void TCheckBox::SetWordWrap(bool value) {
  if (detail::Store(word_wrap_, value)) Changed(TControlChange::Look);
}

}  // namespace vcl
