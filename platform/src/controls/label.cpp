#include "vcl/stdctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TLabel::StaticClass() {
  static const TClassInfo info = TClassBuilder<TLabel>("TLabel", &TControl::StaticClass())
                                     .String("Caption", &TLabel::GetCaption, &TLabel::SetCaption)
                                     .Default("")
                                     .Build();
  return info;
}

TLabel::TLabel(TComponent* owner) : TControl(owner) {}

}  // namespace vcl
