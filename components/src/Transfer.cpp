// The transfer of one control: the class tests, in their fixed order, and the
// read and write branch of each value kind.
#include <string>
#include <type_traits>
#include <typeinfo>

#include "Keywords.h"
#include "Regctrls.h"
#include "UnitClasses.h"
#include "vcl/exceptions.h"

namespace Regctrls {

namespace detail {

// The binding texts of a bound control, read in place: the public getters
// return copies, which a walk over thousands of controls would make for
// every value. A two-state control's Default is its keyword.
struct TextFields {
  template <class Control>
  static const std::string& Section(const Control& control) {
    return control.FSection;
  }
  template <class Control>
  static const std::string& Item(const Control& control) {
    return control.FItem;
  }
  template <class Control>
  static const std::string& Default(const Control& control) {
    return control.FDefault;
  }
};

}  // namespace detail

namespace {

using namespace keywords;
using detail::TextFields;

// Text: the stored text, or Default, goes into the control unchanged.
template <class Control>
void ReadText(vcl::TRegIniFile& store, Control& control) {
  control.SetText(store.ReadString(TextFields::Section(control), TextFields::Item(control),
                                   TextFields::Default(control)));
}

// Text: strip, put the stripped text back, then delete the item when the
// control's text is empty and otherwise store its text, asked for once more.
// The test and the stored value come from the control, read after the
// assignment, since the control (a masked edit, say) decides what text it
// holds; a non-empty text thus costs four calls on the control (get, set,
// get, get), the last one's answer stored. The assignment
// fires OnChange, which may delete the control, its form or the source (and
// the store with it): then the transfer stops there.
template <class Control>
void WriteText(vcl::TRegIniFile& store, Control& control, const vcl::TWeakRef<TIniSource>& source) {
  const vcl::TWeakRef<vcl::TComponent> alive(&control);
  control.SetText(StripSpaces(control.GetText()));
  if (!alive || !source) return;
  const std::string text = control.GetText();
  if (text.empty()) {
    store.DeleteKey(TextFields::Section(control), TextFields::Item(control));
    return;
  }
  store.WriteString(TextFields::Section(control), TextFields::Item(control), control.GetText());
}

// State keyword: on exactly when the stored text (or the Default keyword)
// equals the on keyword. Checked goes through the virtual setter of the
// button control base, so the concrete class's own rules apply.
template <class Control>
void ReadChecked(vcl::TRegIniFile& store, Control& control) {
  const std::string text = store.ReadString(TextFields::Section(control), TextFields::Item(control),
                                            TextFields::Default(control));
  static_cast<vcl::TButtonControl&>(control).SetChecked(text == kTrue);
}

template <class Control>
void WriteChecked(vcl::TRegIniFile& store, Control& control) {
  bool on = static_cast<const vcl::TButtonControl&>(control).GetChecked();
  store.WriteString(TextFields::Section(control), TextFields::Item(control), on ? kTrue : kFalse);
}

void ReadDown(vcl::TRegIniFile& store, TIniSpeedButton& control) {
  const std::string text = store.ReadString(TextFields::Section(control), TextFields::Item(control),
                                            TextFields::Default(control));
  control.SetDown(text == kDown);
}

void WriteDown(vcl::TRegIniFile& store, TIniSpeedButton& control) {
  store.WriteString(TextFields::Section(control), TextFields::Item(control),
                    control.GetDown() ? kDown : kUp);
}

// Integer index: passed to the ItemIndex setter unchanged; the group decides.
void ReadIndex(vcl::TRegIniFile& store, TIniRadioGroup& control) {
  std::int32_t index = store.ReadInteger(TextFields::Section(control), TextFields::Item(control),
                                         control.GetDefault());
  control.SetItemIndex(index);
}

void WriteIndex(vcl::TRegIniFile& store, TIniRadioGroup& control) {
  store.WriteInteger(TextFields::Section(control), TextFields::Item(control),
                     control.GetItemIndex());
}

// The branches by value kind. A read branch calls the control's setter
// last, so whatever its handlers delete, the branch touches nothing after.
template <class Control>
constexpr bool kIsText = std::is_same_v<Control, TIniEdit> || std::is_same_v<Control, TIniMaskEdit>;

template <class Control>
void ReadBranch(vcl::TRegIniFile& store, Control& control) {
  if constexpr (kIsText<Control>)
    ReadText(store, control);
  else if constexpr (std::is_same_v<Control, TIniRadioGroup>)
    ReadIndex(store, control);
  else if constexpr (std::is_same_v<Control, TIniSpeedButton>)
    ReadDown(store, control);
  else
    ReadChecked(store, control);
}

template <class Control>
void WriteBranch(vcl::TRegIniFile& store, Control& control,
                 const vcl::TWeakRef<TIniSource>& source) {
  if constexpr (kIsText<Control>)
    WriteText(store, control, source);
  else if constexpr (std::is_same_v<Control, TIniRadioGroup>)
    WriteIndex(store, control);
  else if constexpr (std::is_same_v<Control, TIniSpeedButton>)
    WriteDown(store, control);
  else
    WriteChecked(store, control);
}

}  // namespace

vcl::TRegIniFile& TIniSource::Store(const vcl::TObject& control) const {
  if (FRegIni) return *FRegIni;
  std::string why = GetComponentState().Contains(vcl::csDesigning)
                        ? "it is in design mode, where no store is ever opened"
                        : "its INIFile was never assigned at run time";
  throw vcl::EComponentError("Cannot transfer the value of " + detail::NameForMessage(control) +
                             ": " + detail::NameForMessage(*this) + " has no open store, because " +
                             why);
}

// The cache beyond its last hit (FactsOf tries that one inline).
TIniSource::ClassFacts TIniSource::FindFacts(const vcl::TObject& object) const {
  const std::type_info* type = &typeid(object);
  const std::ptrdiff_t offset = OffsetInWhole(object);
  for (std::size_t i = 0; i < FFacts.size(); ++i) {
    if (FFacts[i].type == type && FFacts[i].offset == offset) {
      FFactsLast = i;
      return FFacts[i];
    }
  }
  // Found by the very tests they stand for, on this object.
  auto* self = const_cast<vcl::TObject*>(&object);
  ClassFacts facts;
  facts.type = type;
  facts.offset = offset;
  facts.branch =
      static_cast<std::int8_t>(detail::FirstOf(detail::BoundControls{}, self, facts.direct));
  if (auto* component = dynamic_cast<vcl::TComponent*>(self)) {
    facts.component = true;
    facts.direct = facts.direct && static_cast<vcl::TObject*>(component) == self;
  }
  FFacts[FFactsNext] = facts;
  FFactsLast = FFactsNext;
  FFactsNext = (FFactsNext + 1) % FFacts.size();
  return facts;
}

namespace {

// Calls visit(control as its bound control class) for the first class of
// the class tests that it is an instance of; nothing for nullptr and for
// objects of other classes.
template <class Visit>
void VisitBound(int branch, bool direct, vcl::TObject* control, Visit&& visit) {
  if (branch < 0) return;
  if (direct)
    detail::VisitAt(detail::BoundControls{}, branch, control, visit);
  else
    detail::VisitFirstOf(detail::BoundControls{}, control, visit);
}

}  // namespace

void TIniSource::Read(vcl::TObject& control, const ClassFacts& facts) {
  VisitBound(facts.branch, facts.direct, &control, [this](auto& c) { ReadBranch(Store(c), c); });
}

void TIniSource::Write(vcl::TObject& control, const ClassFacts& facts) {
  const vcl::TWeakRef<TIniSource> self(this);
  VisitBound(facts.branch, facts.direct, &control,
             [&](auto& c) { WriteBranch(Store(c), c, self); });
}

void TIniSource::ReadValue(vcl::TObject* control) {
  if (control != nullptr) Read(*control, FactsOf(*control));
}

void TIniSource::WriteValue(vcl::TObject* control) {
  if (control != nullptr) Write(*control, FactsOf(*control));
}

}  // namespace Regctrls
