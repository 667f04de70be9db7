// What links controls to menus: a control's PopupMenu and a form's Menu.
// Both are weak: a menu that goes leaves them at nullptr.
#include "controls/control_extras.h"
#include "vcl/controls.h"
#include "vcl/forms.h"
#include "vcl/menus.h"

namespace vcl {

TPopupMenu* TControl::GetPopupMenu() const {
  const detail::ControlExtras* extras = FindExtras();
  return extras != nullptr ? extras->popup_menu.Get() : nullptr;
}

void TControl::SetPopupMenu(TPopupMenu* value) {
  if (value == nullptr && FindExtras() == nullptr) return;
  Extras().popup_menu = value;
}

void TForm::SetMenu(TMainMenu* value) {
  if (value == menu_.Get()) return;
  menu_ = value;
  menu_gone_ =
      value == nullptr ? TDestroySubscription() : value->SubscribeDestroyed([this](TComponent*) {
        menu_.Reset();
        Changed(TControlChange::Look);
      });
  Changed(TControlChange::Look);
}

}  // namespace vcl
