// Which binding a control gets. Derived classes come before their bases: a
// masked edit is an edit, a radio group a group box.
#include <QWidget>

#include "bindings.h"
#include "vcl/mask.h"

namespace vcl::qt {

// Tries the control's run-time class against one kind after another; a failed dynamic_cast gives
// null and falls through, so the first match decides and later tests are not reached. The maker
// gets the control already cast to its kind. The binding it returns is not yet attached: it
// follows the model, and first shows its state, only once Attach has subscribed it and run
// Refresh.
std::unique_ptr<ControlBinding> BindControl(FormBinding& form, vcl::TControl& control,
                                            QWidget* parent) {
  if (auto* edit = dynamic_cast<vcl::TEdit*>(&control)) return BindEdit(form, *edit, parent);
  if (auto* box = dynamic_cast<vcl::TCheckBox*>(&control)) return BindCheckBox(form, *box, parent);
  if (auto* radio = dynamic_cast<vcl::TRadioButton*>(&control))
    return BindRadioButton(form, *radio, parent);
  // Below the TGroupBox test this one could not be reached, and a radio group would get
  // GroupBoxBinding, which shows just a title.
  if (auto* group = dynamic_cast<vcl::TRadioGroup*>(&control))
    return BindRadioGroup(form, *group, parent);
  if (auto* box = dynamic_cast<vcl::TGroupBox*>(&control)) return BindGroupBox(form, *box, parent);
  if (auto* panel = dynamic_cast<vcl::TPanel*>(&control)) return BindPanel(form, *panel, parent);
  if (auto* speed = dynamic_cast<vcl::TSpeedButton*>(&control))
    return BindSpeedButton(form, *speed, parent);
  // A TBitBtn matches here too; ButtonBinding casts again on a Look change to set its icon.
  if (auto* button = dynamic_cast<vcl::TButton*>(&control))
    return BindButton(form, *button, parent);
  if (auto* label = dynamic_cast<vcl::TLabel*>(&control)) return BindLabel(form, *label, parent);
  if (auto* box = dynamic_cast<vcl::TComboBox*>(&control)) return BindComboBox(form, *box, parent);
  if (auto* box = dynamic_cast<vcl::TListBox*>(&control)) return BindListBox(form, *box, parent);
  if (auto* memo = dynamic_cast<vcl::TMemo*>(&control)) return BindMemo(form, *memo, parent);
  if (auto* text = dynamic_cast<vcl::TStaticText*>(&control))
    return BindStaticText(form, *text, parent);
  if (auto* pages = dynamic_cast<vcl::TPageControl*>(&control))
    return BindPageControl(form, *pages, parent);
  // The widget starts as a child of `parent`; the sheet's first Refresh has the page control's
  // SyncPages move it into a tab.
  if (auto* sheet = dynamic_cast<vcl::TTabSheet*>(&control))
    return BindTabSheet(form, *sheet, parent);
  if (auto* bar = dynamic_cast<vcl::TProgressBar*>(&control))
    return BindProgressBar(form, *bar, parent);
  if (auto* box = dynamic_cast<vcl::TScrollBox*>(&control))
    return BindScrollBox(form, *box, parent);
  if (auto* bevel = dynamic_cast<vcl::TBevel*>(&control)) return BindBevel(form, *bevel, parent);
  if (auto* shape = dynamic_cast<vcl::TShape*>(&control)) return BindShape(form, *shape, parent);
  if (auto* image = dynamic_cast<vcl::TImage*>(&control)) return BindImage(form, *image, parent);
  if (auto* splitter = dynamic_cast<vcl::TSplitter*>(&control))
    return BindSplitter(form, *splitter, parent);
  if (auto* placeholder = dynamic_cast<vcl::TPlaceholder*>(&control))
    return BindPlaceholder(form, *placeholder, parent);
  // No kind fitted: a bare QWidget still follows bounds, visibility, font and colour through
  // ControlBinding::Apply, and can hold children.
  return BindPlain(form, control, parent);
}

}  // namespace vcl::qt
