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

}  // namespace vcl
