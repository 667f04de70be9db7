// A form-like set of bound controls of mixed classes linked to one
// TIniSource, for the benchmarks that move values between controls and the
// store.
//
// Control i is of class i % 6 (edit, masked edit, check box, radio button,
// radio group, speed button) and keeps its value in item I<i> of section
// S<i / 100>, 100 items a section. The controls are owned by one owner per
// section: a component joining an owner is announced to every component the
// owner already has, and the benchmarks time the transfers, not building a
// form of 100,000 components.
#pragma once

#include <Regctrls.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/component.h"
#include "vcl/stdctrls.h"

namespace bench_support {

inline constexpr int kItemsPerSection = 100;

inline std::string Section(int i) { return "S" + std::to_string(i / kItemsPerSection); }
inline std::string Item(int i) { return "I" + std::to_string(i); }

// The text of edit i in round `round`.
inline std::string Text(int i, int round = 0) {
  return (round % 2 == 0 ? "value " : "other ") + std::to_string(i);
}

// The value control i of a mixed form holds in round `round`, as the store
// keeps it: each round gives every control another value than the round
// before.
inline std::string StoredValue(int i, int round = 0) {
  const bool on = (i + round) % 2 == 0;
  switch (i % 6) {
    case 0:
    case 1:
      return Text(i, round);
    case 4:
      return std::to_string((i + round) % 3);
    case 5:
      return on ? "Down" : "Up";
    default:
      return on ? "True" : "False";
  }
}

enum class Classes { Mixed, EditsOnly };

class LinkedForm {
 public:
  // `count` controls linked to a source on the store `key`, each holding its
  // value of round 0; nothing is written.
  LinkedForm(const std::string& key, int count, Classes classes = Classes::Mixed)
      : classes_(classes) {
    sourceOwner_ = std::make_unique<vcl::TComponent>(nullptr);
    source_ = new Regctrls::TIniSource(sourceOwner_.get());  // owned by sourceOwner_
    source_->SetIniFile(key);
    for (int i = 0; i < count; ++i) Add(i);
  }

  // The source goes first: a control that is destroyed while linked takes
  // itself out of the source's list, a search from its end, and the owners
  // delete their controls first created first.
  ~LinkedForm() { DropSource(); }
  LinkedForm(const LinkedForm&) = delete;
  LinkedForm& operator=(const LinkedForm&) = delete;

  // The form's own source; not to be used after DropSource.
  Regctrls::TIniSource& Source() { return *source_; }
  // Destroys the form's source (the controls are left unlinked) and with it
  // the store it opened.
  void DropSource() {
    sourceOwner_.reset();
    source_ = nullptr;
  }
  int Count() const { return static_cast<int>(controls_.size()); }
  vcl::TComponent* Control(int i) const { return controls_[i]; }

  // Gives control i its value of `round`.
  void Set(int i, int round) {
    vcl::TComponent* c = controls_[i];
    const bool on = (i + round) % 2 == 0;
    if (auto* edit = dynamic_cast<Regctrls::TIniEdit*>(c))
      edit->SetText(Text(i, round));
    else if (auto* mask = dynamic_cast<Regctrls::TIniMaskEdit*>(c))
      mask->SetText(Text(i, round));
    else if (auto* check = dynamic_cast<Regctrls::TIniCheckbox*>(c))
      check->SetChecked(on);
    else if (auto* radio = dynamic_cast<Regctrls::TIniRadioButton*>(c))
      radio->SetChecked(on);
    else if (auto* group = dynamic_cast<Regctrls::TIniRadioGroup*>(c))
      group->SetItemIndex((i + round) % 3);
    else if (auto* speed = dynamic_cast<Regctrls::TIniSpeedButton*>(c))
      speed->SetDown(on);
  }
  void SetAll(int round) {
    for (int i = 0; i < Count(); ++i) Set(i, round);
  }

  // Links every control, in the order of i, to `source` (nullptr unlinks),
  // each through the setter of its own class, as a program does.
  void LinkAll(Regctrls::TIniSource* source) {
    for (int i = 0; i < Count(); ++i) links_[i](controls_[i], source);
  }

 private:
  using LinkFn = void (*)(vcl::TComponent*, Regctrls::TIniSource*);

  vcl::TComponent* Owner(int i) {
    if (i % kItemsPerSection == 0) owners_.push_back(std::make_unique<vcl::TComponent>(nullptr));
    return owners_.back().get();
  }

  template <class C>
  C* Make(int i, vcl::TComponent* owner) {
    auto* c = new C(owner);  // owned by the section's owner
    c->SetSection(Section(i));
    c->SetItem(Item(i));
    c->SetIniSource(source_);  // linked in the order of i, as a form file links them
    controls_.push_back(c);
    links_.push_back([](vcl::TComponent* control, Regctrls::TIniSource* source) {
      static_cast<C*>(control)->SetIniSource(source);
    });
    return c;
  }

  void Add(int i) {
    vcl::TComponent* owner = Owner(i);
    switch (classes_ == Classes::EditsOnly ? 0 : i % 6) {
      case 0:
        Make<Regctrls::TIniEdit>(i, owner);
        break;
      case 1:
        Make<Regctrls::TIniMaskEdit>(i, owner)->SetEditMask("cccccccccccc;1;_");
        break;
      case 2:
        Make<Regctrls::TIniCheckbox>(i, owner);
        break;
      case 3: {
        // A radio button alone on its parent, so that none switches another off.
        auto* box = new vcl::TGroupBox(owner);  // owned by the section's owner
        Make<Regctrls::TIniRadioButton>(i, owner)->SetParent(box);
        break;
      }
      case 4: {
        auto* group = Make<Regctrls::TIniRadioGroup>(i, owner);
        for (const char* item : {"a", "b", "c"}) group->GetItems().Add(item);
        break;
      }
      default: {
        auto* speed = Make<Regctrls::TIniSpeedButton>(i, owner);
        speed->SetGroupIndex(i + 1);
        speed->SetAllowAllUp(true);
        break;
      }
    }
    Set(i, 0);
  }

  Classes classes_;
  std::unique_ptr<vcl::TComponent> sourceOwner_;
  std::vector<std::unique_ptr<vcl::TComponent>> owners_;
  Regctrls::TIniSource* source_ = nullptr;
  std::vector<vcl::TComponent*> controls_;
  std::vector<LinkFn> links_;  // the setter of control i's class
};

}  // namespace bench_support
