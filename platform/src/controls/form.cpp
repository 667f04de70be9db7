#include "controls/look.h"
#include "vcl/forms.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TForm::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TForm>("TForm", &TWinControl::StaticClass())
          .String("Caption", &TForm::GetCaption, &TForm::SetCaption)
          .Default("")
          .Integer("ClientWidth", &TForm::GetClientWidth, &TForm::SetClientWidth)
          .NotStored()
          .Integer("ClientHeight", &TForm::GetClientHeight, &TForm::SetClientHeight)
          .NotStored()
          .Build();
  return info;
}

TForm::TForm(TComponent* owner) : TWinControl(owner) {}

void TForm::SetClientWidth(std::int32_t value) {
  keeps_client_size_ = true;
  SetWidth(value);
}

void TForm::SetClientHeight(std::int32_t value) {
  keeps_client_size_ = true;
  SetHeight(value);
}

void TForm::SetPixelsPerInch(std::int32_t value) {
  detail::CheckRange(*this, "PixelsPerInch", value, 1, 0x7FFFFFFF,
                     "use a positive number of pixels");
  if (value == GetPixelsPerInch()) return;
  // The form's own font: its attributes stay, so ParentFont stays false.
  GetFont().SetPixelsPerInch(value);
}

void TForm::SetPosition(TPosition value) {
  detail::CheckRange(*this, "Position", value, poDesigned, poOwnerFormCenter,
                     "a position is one of poDesigned to poOwnerFormCenter");
  if (detail::Store(position_, value)) Changed(TControlChange::Look);
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
  detail::CheckRange(*this, "BorderStyle", value, bsNone, bsSizeToolWin,
                     "a form's border is bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow "
                     "or bsSizeToolWin");
  if (detail::Store(border_style_, value)) Changed(TControlChange::Look);
}

void TForm::SetBorderIcons(TBorderIcons value) {
  if (detail::Store(border_icons_, value.Bits() & 0x0FU)) Changed(TControlChange::Look);
}

void TForm::SetFormStyle(TFormStyle value) {
  detail::CheckRange(*this, "FormStyle", value, fsNormal, fsStayOnTop,
                     "a form style is fsNormal, fsMDIChild, fsMDIForm or fsStayOnTop");
  if (detail::Store(form_style_, value)) Changed(TControlChange::Look);
}

void TForm::SetWindowState(TWindowState value) {
  detail::CheckRange(*this, "WindowState", value, wsNormal, wsMaximized,
                     "a window state is wsNormal, wsMinimized or wsMaximized");
  if (detail::Store(window_state_, value)) Changed(TControlChange::Look);
}

}  // namespace vcl
