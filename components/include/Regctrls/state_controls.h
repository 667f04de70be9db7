// Two-state controls whose state lives in the store as a keyword:
// TIniCheckbox and TIniRadioButton ("True"/"False"), TIniSpeedButton
// ("Down"/"Up").
//
// A read sets the state on exactly when the stored text (or the Default
// keyword, for a missing item) equals the on keyword, case-sensitively; any
// other text means off. A write always stores one of the two keywords.
// Default is true exactly when the control keeps the on keyword.
#pragma once

#include "Regctrls/bound_control.h"
#include "Regctrls/export.h"
#include "vcl/buttons.h"
#include "vcl/component.h"
#include "vcl/stdctrls.h"

namespace Regctrls {

extern template class ZANREG_API TBoundControl<vcl::TCheckBox, bool>;
class ZANREG_API TIniCheckbox : public TBoundControl<vcl::TCheckBox, bool> {
  VCL_CLASS(TIniCheckbox)

 public:
  explicit TIniCheckbox(vcl::TComponent* owner);
};

extern template class ZANREG_API TBoundControl<vcl::TRadioButton, bool>;
class ZANREG_API TIniRadioButton : public TBoundControl<vcl::TRadioButton, bool> {
  VCL_CLASS(TIniRadioButton)

 public:
  explicit TIniRadioButton(vcl::TComponent* owner);
};

extern template class ZANREG_API TBoundControl<vcl::TSpeedButton, bool>;
class ZANREG_API TIniSpeedButton : public TBoundControl<vcl::TSpeedButton, bool> {
  VCL_CLASS(TIniSpeedButton)

 public:
  explicit TIniSpeedButton(vcl::TComponent* owner);
};

}  // namespace Regctrls
