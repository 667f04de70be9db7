#include <array>

#include "Regctrls.h"
#include "vcl/designer.h"

namespace Regctrls {

void Register() {
  // The source first, then the bound controls in the order the source tests
  // their classes.
  static const std::array<vcl::TComponentClass, 7> classes = {
      &TIniSource::StaticClass(),      &TIniEdit::StaticClass(),
      &TIniMaskEdit::StaticClass(),    &TIniCheckbox::StaticClass(),
      &TIniRadioButton::StaticClass(), &TIniRadioGroup::StaticClass(),
      &TIniSpeedButton::StaticClass(),
  };
  vcl::RegisterComponents("INI Controls", classes);
}

}  // namespace Regctrls
