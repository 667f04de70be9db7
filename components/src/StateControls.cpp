/*
 * Binds three two-state controls to a source: each keeps its Default as a keyword string and shows
 * it as a bool. A read falls back on that keyword when the item has no stored text, and the
 * transfer code then compares either one with the control's on keyword. ReadValue and WriteValue
 * only pass the control and its source link on; the source does the transfer.
 */
#include "Regctrls/StateControls.h"

#include "Binding.h"
#include "Keywords.h"

namespace Regctrls {

using namespace keywords;

const vcl::TClassInfo& TIniCheckbox::StaticClass() {
  // Built on the first call and shared by later ones, so its address can serve as the class
  // reference that Register lists.
  static const vcl::TClassInfo info =
      detail::BoundControlClass<TIniCheckbox>("TIniCheckbox", vcl::TCheckBox::StaticClass());
  return info;
}

TIniCheckbox::TIniCheckbox(vcl::TComponent* owner) : vcl::TCheckBox(owner), FDefault(kFalse) {}

// An exact comparison: text other than "True" counts as false.
bool TIniCheckbox::GetDefault() const { return FDefault == kTrue; }
void TIniCheckbox::SetDefault(bool value) { FDefault = value ? kTrue : kFalse; }
// If value is being destroyed, Link returns early and the previous link stays.
void TIniCheckbox::SetIniSource(TIniSource* value) { detail::Link(this, FIniSource, value); }

void TIniCheckbox::ReadValue() { detail::ForwardRead(FIniSource, this); }

void TIniCheckbox::WriteValue() { detail::ForwardWrite(FIniSource, this); }

const vcl::TClassInfo& TIniRadioButton::StaticClass() {
  static const vcl::TClassInfo info = detail::BoundControlClass<TIniRadioButton>(
      "TIniRadioButton", vcl::TRadioButton::StaticClass());
  return info;
}

TIniRadioButton::TIniRadioButton(vcl::TComponent* owner)
    : vcl::TRadioButton(owner), FDefault(kFalse) {}

bool TIniRadioButton::GetDefault() const { return FDefault == kTrue; }
void TIniRadioButton::SetDefault(bool value) { FDefault = value ? kTrue : kFalse; }
void TIniRadioButton::SetIniSource(TIniSource* value) { detail::Link(this, FIniSource, value); }

void TIniRadioButton::ReadValue() { detail::ForwardRead(FIniSource, this); }

void TIniRadioButton::WriteValue() { detail::ForwardWrite(FIniSource, this); }

const vcl::TClassInfo& TIniSpeedButton::StaticClass() {
  static const vcl::TClassInfo info = detail::BoundControlClass<TIniSpeedButton>(
      "TIniSpeedButton", vcl::TSpeedButton::StaticClass());
  return info;
}

// Starting from Up, a read without a stored item ends in SetDown(false).
TIniSpeedButton::TIniSpeedButton(vcl::TComponent* owner)
    : vcl::TSpeedButton(owner), FDefault(kUp) {}

// Tests for Down, the on keyword of ReadDown and WriteDown; "True" would give false here.
bool TIniSpeedButton::GetDefault() const { return FDefault == kDown; }
void TIniSpeedButton::SetDefault(bool value) { FDefault = value ? kDown : kUp; }
void TIniSpeedButton::SetIniSource(TIniSource* value) { detail::Link(this, FIniSource, value); }

void TIniSpeedButton::ReadValue() { detail::ForwardRead(FIniSource, this); }

void TIniSpeedButton::WriteValue() { detail::ForwardWrite(FIniSource, this); }

}  // namespace Regctrls
