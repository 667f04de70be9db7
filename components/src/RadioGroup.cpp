#include "Regctrls/RadioGroup.h"

#include "Binding.h"

namespace Regctrls {

const vcl::TClassInfo& TIniRadioGroup::StaticClass() {
  static const vcl::TClassInfo info =
      detail::BoundControlClass<TIniRadioGroup>("TIniRadioGroup", vcl::TRadioGroup::StaticClass());
  return info;
}

TIniRadioGroup::TIniRadioGroup(vcl::TComponent* owner) : vcl::TRadioGroup(owner), FDefault(-1) {}

void TIniRadioGroup::SetIniSource(TIniSource* value) { detail::Link(this, FIniSource, value); }

void TIniRadioGroup::ReadValue() { detail::ForwardRead(FIniSource, this); }

void TIniRadioGroup::WriteValue() { detail::ForwardWrite(FIniSource, this); }

}  // namespace Regctrls
