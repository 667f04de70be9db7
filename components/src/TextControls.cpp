/*
 * Binds the plain and the masked edit to a source. Both keep Default as text, which a read puts
 * into the control unchanged when the item has no stored text.
 */
#include "Regctrls/TextControls.h"

#include "Binding.h"

namespace Regctrls {

const vcl::TClassInfo& TIniEdit::StaticClass() {
  static const vcl::TClassInfo info =
      detail::BoundControlClass<TIniEdit>("TIniEdit", vcl::TEdit::StaticClass());
  return info;
}

TIniEdit::TIniEdit(vcl::TComponent* owner) : vcl::TEdit(owner) {}

void TIniEdit::SetIniSource(TIniSource* value) { detail::Link(this, FIniSource, value); }

void TIniEdit::ReadValue() { detail::ForwardRead(FIniSource, this); }

// Writing can change the control too: the source puts the stripped text back before storing it,
// which fires OnChange.
void TIniEdit::WriteValue() { detail::ForwardWrite(FIniSource, this); }

const vcl::TClassInfo& TIniMaskEdit::StaticClass() {
  static const vcl::TClassInfo info =
      detail::BoundControlClass<TIniMaskEdit>("TIniMaskEdit", vcl::TMaskEdit::StaticClass());
  return info;
}

TIniMaskEdit::TIniMaskEdit(vcl::TComponent* owner) : vcl::TMaskEdit(owner) {}

void TIniMaskEdit::SetIniSource(TIniSource* value) { detail::Link(this, FIniSource, value); }

void TIniMaskEdit::ReadValue() { detail::ForwardRead(FIniSource, this); }

// The mask may alter the stripped text, so what is stored is the text the control then holds.
void TIniMaskEdit::WriteValue() { detail::ForwardWrite(FIniSource, this); }

}  // namespace Regctrls
