#include "controls/look.h"
#include "vcl/stdctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TButtonControl::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TButtonControl>("TButtonControl", &TWinControl::StaticClass()).Build();
  return info;
}

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {}

bool TButtonControl::GetChecked() const { return false; }

void TButtonControl::SetChecked(bool) {}

const TClassInfo& TButton::StaticClass() {
  static const TClassInfo info = TClassBuilder<TButton>("TButton", &TButtonControl::StaticClass())
                                     .String("Caption", &TButton::GetCaption, &TButton::SetCaption)
                                     .Default("")
                                     .Build();
  return info;
}

TButton::TButton(TComponent* owner) : TButtonControl(owner) {}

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
