// The transfer of one control: the class tests, in their fixed order, and the
// read and write branch of each value kind.
#include <string>

#include "Keywords.h"
#include "Regctrls.h"
#include "vcl/exceptions.h"

namespace Regctrls {

namespace {

using namespace keywords;

// Text: the stored text, or Default, goes into the control unchanged.
template <class Control>
void ReadText(vcl::TRegIniFile& store, Control& control) {
  std::string text =
      store.ReadString(control.GetSection(), control.GetItem(), control.GetDefault());
  control.SetText(text);
}

// Text: strip, put the stripped text back, then delete the item when the
// control's text is empty and store that text otherwise. The test and the
// stored value come from the control, read after the assignment, since the
// control (a masked edit, say) decides what text it holds.
template <class Control>
void WriteText(vcl::TRegIniFile& store, Control& control) {
  control.SetText(StripSpaces(control.GetText()));
  if (control.GetText().empty()) {
    store.DeleteKey(control.GetSection(), control.GetItem());
    return;
  }
  store.WriteString(control.GetSection(), control.GetItem(), control.GetText());
}

// State keyword: on exactly when the stored text (or the Default keyword)
// equals the on keyword. Checked goes through the virtual setter of the
// button control base, so the concrete class's own rules apply.
template <class Control>
void ReadChecked(vcl::TRegIniFile& store, Control& control) {
  std::string fallback = control.GetDefault() ? kTrue : kFalse;
  std::string text = store.ReadString(control.GetSection(), control.GetItem(), fallback);
  static_cast<vcl::TButtonControl&>(control).SetChecked(text == kTrue);
}

template <class Control>
void WriteChecked(vcl::TRegIniFile& store, Control& control) {
  bool on = static_cast<const vcl::TButtonControl&>(control).GetChecked();
  store.WriteString(control.GetSection(), control.GetItem(), on ? kTrue : kFalse);
}

void ReadDown(vcl::TRegIniFile& store, TIniSpeedButton& control) {
  std::string fallback = control.GetDefault() ? kDown : kUp;
  std::string text = store.ReadString(control.GetSection(), control.GetItem(), fallback);
  control.SetDown(text == kDown);
}

void WriteDown(vcl::TRegIniFile& store, TIniSpeedButton& control) {
  store.WriteString(control.GetSection(), control.GetItem(), control.GetDown() ? kDown : kUp);
}

// Integer index: passed to the ItemIndex setter unchanged; the group decides.
void ReadIndex(vcl::TRegIniFile& store, TIniRadioGroup& control) {
  std::int32_t index =
      store.ReadInteger(control.GetSection(), control.GetItem(), control.GetDefault());
  control.SetItemIndex(index);
}

void WriteIndex(vcl::TRegIniFile& store, TIniRadioGroup& control) {
  store.WriteInteger(control.GetSection(), control.GetItem(), control.GetItemIndex());
}

std::string Describe(const vcl::TComponent& component) {
  std::string name = component.GetName().empty() ? "(unnamed)" : component.GetName();
  return component.ClassName() + " " + name;
}

}  // namespace

vcl::TRegIniFile& TIniSource::Store(const vcl::TObject& control) const {
  if (FRegIni) return *FRegIni;
  std::string why = GetComponentState().Contains(vcl::csDesigning)
                        ? "it is in design mode, where no store is ever opened"
                        : "its INIFile was never assigned at run time";
  const auto* component = dynamic_cast<const vcl::TComponent*>(&control);
  throw vcl::EComponentError("Cannot transfer the value of " +
                             (component ? Describe(*component) : control.ClassName()) + ": " +
                             Describe(*this) + " has no open store, because " + why);
}

void TIniSource::ReadValue(vcl::TObject* control) {
  if (auto* c = dynamic_cast<TIniEdit*>(control))
    ReadText(Store(*c), *c);
  else if (auto* c = dynamic_cast<TIniMaskEdit*>(control))
    ReadText(Store(*c), *c);
  else if (auto* c = dynamic_cast<TIniCheckbox*>(control))
    ReadChecked(Store(*c), *c);
  else if (auto* c = dynamic_cast<TIniRadioButton*>(control))
    ReadChecked(Store(*c), *c);
  else if (auto* c = dynamic_cast<TIniRadioGroup*>(control))
    ReadIndex(Store(*c), *c);
  else if (auto* c = dynamic_cast<TIniSpeedButton*>(control))
    ReadDown(Store(*c), *c);
}

void TIniSource::WriteValue(vcl::TObject* control) {
  if (auto* c = dynamic_cast<TIniEdit*>(control))
    WriteText(Store(*c), *c);
  else if (auto* c = dynamic_cast<TIniMaskEdit*>(control))
    WriteText(Store(*c), *c);
  else if (auto* c = dynamic_cast<TIniCheckbox*>(control))
    WriteChecked(Store(*c), *c);
  else if (auto* c = dynamic_cast<TIniRadioButton*>(control))
    WriteChecked(Store(*c), *c);
  else if (auto* c = dynamic_cast<TIniRadioGroup*>(control))
    WriteIndex(Store(*c), *c);
  else if (auto* c = dynamic_cast<TIniSpeedButton*>(control))
    WriteDown(Store(*c), *c);
}

}  // namespace Regctrls
