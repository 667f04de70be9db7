// The binding block's members that depend on the control kind: the
// starting Default and a two-state control's keywords come from the row of
// the class whose block it is. Instantiated here once for each row.
#include "Regctrls/bound_control.h"

#include "binding.h"
#include "control_kinds.h"

namespace Regctrls {

template <class Base, class Default>
TBoundControl<Base, Default>::TBoundControl(vcl::TComponent* owner)
    : Base(owner),
      FDefault(detail::StoredForm(detail::KindOfBase<Base>(), detail::KindOfBase<Base>().initial)) {
}

template <class Base, class Default>
auto TBoundControl<Base, Default>::GetDefault() const -> TDefaultArg {
  if constexpr (std::is_same_v<Default, bool>)
    return FDefault == detail::KindOfBase<Base>().on;
  else
    return FDefault;
}

template <class Base, class Default>
void TBoundControl<Base, Default>::SetDefault(TDefaultArg value) {
  FDefault = detail::StoredForm(detail::KindOfBase<Base>(), value);
}

template <class Base, class Default>
void TBoundControl<Base, Default>::SetIniSource(TIniSource* value) {
  detail::Link(this, FIniSource, value);
}

template <class Base, class Default>
void TBoundControl<Base, Default>::ReadValue() {
  if (TIniSource* source = FIniSource.Get()) source->ReadValue(this);
}

template <class Base, class Default>
void TBoundControl<Base, Default>::WriteValue() {
  if (TIniSource* source = FIniSource.Get()) source->WriteValue(this);
}

// One for each row of the control kinds; a row without its line here
// leaves the package's own calls of these members unresolved.
template class TBoundControl<vcl::TEdit, std::string>;
template class TBoundControl<vcl::TMaskEdit, std::string>;
template class TBoundControl<vcl::TCheckBox, bool>;
template class TBoundControl<vcl::TRadioButton, bool>;
template class TBoundControl<vcl::TRadioGroup, std::int32_t>;
template class TBoundControl<vcl::TSpeedButton, bool>;

}  // namespace Regctrls
