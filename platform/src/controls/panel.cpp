#include "vcl/extctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TPanel::StaticClass() {
  static const TClassInfo info = TClassBuilder<TPanel>("TPanel", &TWinControl::StaticClass())
                                     .String("Caption", &TPanel::GetCaption, &TPanel::SetCaption)
                                     .Default("")
                                     .Build();
  return info;
}

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {}

}  // namespace vcl
