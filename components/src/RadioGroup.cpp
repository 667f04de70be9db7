/*
 * Gives the radio group its class info and constructor; linking, Default and transfers come from
 * the shared TBoundControl base.
 */
#include "Regctrls/RadioGroup.h"

#include "Binding.h"

namespace Regctrls {

const vcl::TClassInfo& TIniRadioGroup::StaticClass() {
  static const vcl::TClassInfo info = detail::BoundControlClass<TIniRadioGroup>("TIniRadioGroup");
  return info;
}

TIniRadioGroup::TIniRadioGroup(vcl::TComponent* owner) : TBoundControl(owner) {}

}  // namespace Regctrls
