#include "vcl/stdctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TGroupBox::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TGroupBox>("TGroupBox", &TWinControl::StaticClass())
          .String("Caption", &TGroupBox::GetCaption, &TGroupBox::SetCaption)
          .Default("")
          .Build();
  return info;
}

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) {}

}  // namespace vcl
