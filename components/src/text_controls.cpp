/*
 * Class records and constructors of the bound edit and masked edit.
 */
#include "Regctrls/text_controls.h"

#include "binding.h"

namespace Regctrls {

const vcl::TClassInfo& TIniEdit::StaticClass() {
  // Initialized once, even under concurrent first calls; later calls return the same object.
  static const vcl::TClassInfo info = detail::BoundControlClass<TIniEdit>("TIniEdit");
  return info;
}

TIniEdit::TIniEdit(vcl::TComponent* owner) : TBoundControl(owner) {}

const vcl::TClassInfo& TIniMaskEdit::StaticClass() {
  static const vcl::TClassInfo info = detail::BoundControlClass<TIniMaskEdit>("TIniMaskEdit");
  return info;
}

TIniMaskEdit::TIniMaskEdit(vcl::TComponent* owner) : TBoundControl(owner) {}

}  // namespace Regctrls
