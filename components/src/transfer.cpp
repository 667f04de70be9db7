// The transfer of one control: the class tests, in the order of the control
// kinds (control_kinds.h), and the read and write branch of each value kind.
#include <cstdint>
#include <string>
#include <typeinfo>

#include "Regctrls.h"
#include "control_kinds.h"
#include "unit_classes.h"
#include "vcl/exceptions.h"

namespace Regctrls {

namespace {

using detail::ControlKind;

// The branches by value kind. A read branch calls the control's setter
// last, so whatever its handlers delete, the branch touches nothing after.

// Text: the stored text, or Default, goes into the control unchanged.
template <class C>
void ReadBranch(const ControlKind<C, TValueKind::Text>& kind, vcl::TRegIniFile& store, C& control) {
  const std::string text =
      store.ReadString(control.GetSection(), control.GetItem(), control.GetDefault());
  (control.*kind.set)(text);
}

// Text: strip, put the stripped text back, then delete the item when the
// control's text is empty and otherwise store its text, asked for once more.
// The test and the stored value come from the control, read after the
// assignment, since the control (a masked edit, say) decides what text it
// holds; a non-empty text thus costs four calls on the control (get, set,
// get, get), the last one's answer stored. The assignment fires OnChange,
// which may delete the control, its form or the source (and the store with
// it): then the transfer stops there.
template <class C>
void WriteBranch(const ControlKind<C, TValueKind::Text>& kind, vcl::TRegIniFile& store, C& control,
                 const vcl::TWeakRef<TIniSource>& source) {
  const vcl::TWeakRef<vcl::TComponent> alive(&control);
  (control.*kind.set)(StripSpaces((control.*kind.get)()));
  if (!alive || !source) return;
  const std::string text = (control.*kind.get)();
  if (text.empty()) {
    store.DeleteKey(control.GetSection(), control.GetItem());
    return;
  }
  store.WriteString(control.GetSection(), control.GetItem(), (control.*kind.get)());
}

// State keyword: on exactly when the stored text (or the Default keyword)
// equals the on keyword. The setter is called once, whatever the state.
template <class C>
void ReadBranch(const ControlKind<C, TValueKind::State>& kind, vcl::TRegIniFile& store,
                C& control) {
  const std::string text =
      store.ReadString(control.GetSection(), control.GetItem(), control.StoredDefault());
  (control.*kind.set)(text == kind.on);
}

template <class C>
void WriteBranch(const ControlKind<C, TValueKind::State>& kind, vcl::TRegIniFile& store, C& control,
                 const vcl::TWeakRef<TIniSource>&) {
  const bool on = (control.*kind.get)();
  store.WriteString(control.GetSection(), control.GetItem(), on ? kind.on : kind.off);
}

// Integer index: passed to the setter unchanged; the control decides.
template <class C>
void ReadBranch(const ControlKind<C, TValueKind::Index>& kind, vcl::TRegIniFile& store,
                C& control) {
  const std::int32_t index =
      store.ReadInteger(control.GetSection(), control.GetItem(), control.GetDefault());
  (control.*kind.set)(index);
}

template <class C>
void WriteBranch(const ControlKind<C, TValueKind::Index>& kind, vcl::TRegIniFile& store, C& control,
                 const vcl::TWeakRef<TIniSource>&) {
  store.WriteInteger(control.GetSection(), control.GetItem(), (control.*kind.get)());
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
  facts.branch = static_cast<std::int8_t>(detail::FirstKindOf(self, facts.direct));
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

// Calls visit(kind, control as its bound control class) for the first kind
// of the class tests that it is an instance of; nothing for nullptr and for
// objects of other classes.
template <class Visit>
void VisitBound(int branch, bool direct, vcl::TObject* control, Visit&& visit) {
  if (branch < 0) return;
  if (direct)
    detail::VisitKindAt(branch, control, visit);
  else
    detail::VisitKindOf(control, visit);
}

}  // namespace

void TIniSource::Read(vcl::TObject& control, const ClassFacts& facts) {
  VisitBound(facts.branch, facts.direct, &control,
             [this](const auto& kind, auto& c) { ReadBranch(kind, Store(c), c); });
}

void TIniSource::Write(vcl::TObject& control, const ClassFacts& facts) {
  const vcl::TWeakRef<TIniSource> self(this);
  VisitBound(facts.branch, facts.direct, &control,
             [&](const auto& kind, auto& c) { WriteBranch(kind, Store(c), c, self); });
}

void TIniSource::ReadValue(vcl::TObject* control) {
  if (control != nullptr) Read(*control, FactsOf(*control));
}

void TIniSource::WriteValue(vcl::TObject* control) {
  if (control != nullptr) Write(*control, FactsOf(*control));
}

}  // namespace Regctrls
