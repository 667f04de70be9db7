// TIniRadioGroup: a radio group whose ItemIndex lives in the store as an
// integer. A read passes the stored index (or Default, -1 for a new group)
// to the ItemIndex setter unchanged; the group's own rules decide what it
// shows. A write always stores the current index, -1 included.
#pragma once

#include <cstdint>

#include "Regctrls/bound_control.h"
#include "Regctrls/export.h"
#include "vcl/component.h"
#include "vcl/extctrls.h"

namespace Regctrls {

extern template class ZANREG_API TBoundControl<vcl::TRadioGroup, std::int32_t>;
class ZANREG_API TIniRadioGroup : public TBoundControl<vcl::TRadioGroup, std::int32_t> {
  VCL_CLASS(TIniRadioGroup)

 public:
  explicit TIniRadioGroup(vcl::TComponent* owner);
};

}  // namespace Regctrls
