// Edit boxes whose text lives in the store: TIniEdit and TIniMaskEdit.
//
// A read puts the stored text, or Default, into the control unchanged. A
// write strips leading and trailing spaces from the control's text, puts the
// stripped text back, then deletes the item when the control's text is empty
// and stores it otherwise.
#pragma once

#include <string>

#include "Regctrls/bound_control.h"
#include "Regctrls/export.h"
#include "vcl/component.h"
#include "vcl/mask.h"
#include "vcl/stdctrls.h"

namespace Regctrls {

extern template class ZANREG_API TBoundControl<vcl::TEdit, std::string>;
class ZANREG_API TIniEdit : public TBoundControl<vcl::TEdit, std::string> {
  VCL_CLASS(TIniEdit)

 public:
  explicit TIniEdit(vcl::TComponent* owner);
};

extern template class ZANREG_API TBoundControl<vcl::TMaskEdit, std::string>;
class ZANREG_API TIniMaskEdit : public TBoundControl<vcl::TMaskEdit, std::string> {
  VCL_CLASS(TIniMaskEdit)

 public:
  explicit TIniMaskEdit(vcl::TComponent* owner);
};

}  // namespace Regctrls
