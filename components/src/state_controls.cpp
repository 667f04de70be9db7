/*
 * Class records and constructors of the bound check box, radio button and speed button, all built
 * the same way.
 */
#include "Regctrls/state_controls.h"

#include "binding.h"

namespace Regctrls {

const vcl::TClassInfo& TIniCheckbox::StaticClass() {
  // UnitClasses keeps this record's address, so it must be a static that outlives the call, not a
  // temporary.
  static const vcl::TClassInfo info = detail::BoundControlClass<TIniCheckbox>("TIniCheckbox");
  return info;
}

TIniCheckbox::TIniCheckbox(vcl::TComponent* owner) : TBoundControl(owner) {}

const vcl::TClassInfo& TIniRadioButton::StaticClass() {
  static const vcl::TClassInfo info = detail::BoundControlClass<TIniRadioButton>("TIniRadioButton");
  return info;
}

TIniRadioButton::TIniRadioButton(vcl::TComponent* owner) : TBoundControl(owner) {}

const vcl::TClassInfo& TIniSpeedButton::StaticClass() {
  static const vcl::TClassInfo info = detail::BoundControlClass<TIniSpeedButton>("TIniSpeedButton");
  return info;
}

TIniSpeedButton::TIniSpeedButton(vcl::TComponent* owner) : TBoundControl(owner) {}

}  // namespace Regctrls
