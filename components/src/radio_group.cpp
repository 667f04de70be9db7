/*
 * Describes the bound radio group to the class system through one record, built on the first
 * StaticClass call.
 */
#include "Regctrls/radio_group.h"

#include "binding.h"

namespace Regctrls {

const vcl::TClassInfo& TIniRadioGroup::StaticClass() {
  static const vcl::TClassInfo info = detail::BoundControlClass<TIniRadioGroup>("TIniRadioGroup");
  return info;
}

TIniRadioGroup::TIniRadioGroup(vcl::TComponent* owner) : TBoundControl(owner) {}

}  // namespace Regctrls
