/*
 * Makes radio buttons under one parent exclude each other and publishes their properties. A click
 * and an assignment to Checked both go through SetChecked, which settles the states, sends the
 * notices and fires OnClick last. The setters for alignment and word wrap give notice only when
 * the stored value changes.
 */
#include <vector>
#include "controls/look.h"
#include "controls/published.h"

#include "controls/siblings.h"
#include "vcl/stdctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TRadioButton::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TRadioButton> b("TRadioButton", &TButtonControl::StaticClass());
    detail::Publish(b, {"Align"});
    b.Enum("Alignment", detail::AlignmentInfo(), &TRadioButton::GetAlignment,
           &TRadioButton::SetAlignment)
        .Default(taRightJustify);
    detail::Publish(b, {"Anchors", "BiDiMode"});
    b.String("Caption", &TRadioButton::GetCaption, &TRadioButton::SetCaption).Default("");
    b.Boolean("Checked", &TRadioButton::GetChecked, &TRadioButton::SetChecked).Default(false);
    detail::Publish(b, {"Color",
                        "Constraints",
                        "Ctl3D",
                        "DoubleBuffered",
                        "DragCursor",
                        "DragKind",
                        "DragMode",
                        "Enabled",
                        "Font",
                        "ParentBiDiMode",
                        "ParentColor",
                        "ParentCtl3D",
                        "ParentDoubleBuffered",
                        "ParentFont",
                        "ParentShowHint",
                        "PopupMenu",
                        "ShowHint",
                        "StyleElements",
                        "TabOrder",
                        "TabStop"});
    // Changes TabStop, which must stay last in the list above; it matches InitTabStop(true) in the
    // constructor.
    b.Default(true);
    detail::Publish(b, {"Visible"});
    b.Boolean("WordWrap", &TRadioButton::GetWordWrap, &TRadioButton::SetWordWrap).Default(false);
    b.Events({"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit",
              "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp",
              "OnStartDrag"});
    detail::Publish(b, {"Explicit"});
    return b.Build();
  }();
  return info;
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
  InitSize(113, 17);
  InitTabStop(true);
}

void TRadioButton::SetChecked(bool value) {
  // Ends the call for a button already on, so clicking it again sends no notice and fires no
  // OnClick.
  if (value == checked_) return;
  checked_ = value;
  // Exclusivity is the parent's: the others of this parent go off. Every
  // state is settled before the first notice goes out, and only the button
  // that went on fires OnClick.
  std::vector<TWeakRef<TRadioButton>> released;
  // Turning a button off skips the siblings, which can leave the parent with none checked.
  if (value)
    detail::ForEachSibling<TRadioButton>(*this, [&released](TRadioButton& other) {
      // Only buttons that really change are recorded and notified later. With A on and B off,
      // checking B switches A off, then notifies B, then A, and fires B's OnClick.
      if (!other.checked_) return;
      other.checked_ = false;
      // Held weakly, because code that runs on an earlier notice may destroy a button still
      // waiting for its own; Get then yields nullptr and it is passed over.
      released.emplace_back(&other);
    });
  Changed(TControlChange::Checked);
  for (const auto& ref : released)
    if (TRadioButton* other = ref.Get()) other->Changed(TControlChange::Checked);
  if (value) FireEvent(on_click_);
}

// A click can only turn the button on; it goes off when a sibling is chosen or Checked is set to
// false.
void TRadioButton::Click() { SetChecked(true); }

void TRadioButton::SetAlignment(TAlignment value) {
  // The range ends at taRightJustify, which leaves out taCenter although the shared AlignmentInfo
  // describes that value too.
  detail::CheckRange(*this, "Alignment", value, taLeftJustify, taRightJustify,
                     "a radio button's caption is on the right (taRightJustify) or the left "
                     "(taLeftJustify)");
  if (detail::Store(alignment_, value)) Changed(TControlChange::Look);
}

void TRadioButton::SetWordWrap(bool value) {
  if (detail::Store(word_wrap_, value)) Changed(TControlChange::Look);
}

}  // namespace vcl
