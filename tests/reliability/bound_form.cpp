/*
 * Builds the text of a settings form with any number of store-bound controls, and gives each
 * control a value that follows from a generation number and the control's index. A caller loads
 * the text, collects the controls with BoundControls, sets them with ApplyGeneration, and compares
 * Observed with Expected. ReadAll and WriteAll move the values through the form's one TIniSource.
 * Nothing is remembered between calls, so all functions must agree on the same six-way cycle of
 * control classes and on the same index for a control.
 */
#include "bound_form.h"

#include <Regctrls.h>

#include <string>

#include "vcl/exceptions.h"

namespace reliability {

namespace {

// Must equal the number of strings in Items.Strings below, so that IndexValue always names an
// existing item.
constexpr int kGroupItems = 4;

// Differs for every pair of generation and index: generation 12, control 7 gives "g12c7". It holds
// no spaces, which Observed relies on.
std::string TextValue(long generation, int i) {
  return "g" + std::to_string(generation) + "c" + std::to_string(i);
}
// Flips with each generation, so every on/off control changes between two successive ones.
bool OnValue(long generation, int i) { return (generation + i) % 2 == 0; }
// Generation 5, control 4 gives 9 % 4 = 1. The generation must not be negative, or the remainder
// could be too.
int IndexValue(long generation, int i) { return static_cast<int>((generation + i) % kGroupItems); }
const char* Bool(bool on) { return on ? "True" : "False"; }

// A missing component and one of another class both end in a null cast, hence the same exception.
Regctrls::TIniSource& SourceOf(vcl::TComponent& form) {
  auto* source = dynamic_cast<Regctrls::TIniSource*>(form.FindComponent("Store"));
  if (source == nullptr) throw vcl::Exception("the form has no TIniSource named Store");
  return *source;
}

}  // namespace

std::string BoundFormText(const BoundFormLayout& layout) {
  std::string text = "object Settings: TForm\n  object Store: TIniSource\n    INIFile = '" +
                     layout.store + "'\n  end\n";
  for (int i = 0; i < layout.controls; ++i) {
    const std::string name = "C" + std::to_string(i);
    // Radio buttons in one parent exclude each other; a box for each lets any number be checked at
    // once.
    const bool boxed = i % 6 == 3;  // a radio button, in a group box of its own
    const std::string indent = boxed ? "    " : "  ";
    const auto line = [&](const std::string& property) { text += indent + "  " + property + "\n"; };
    if (boxed) text += "  object Box" + std::to_string(i) + ": TGroupBox\n";
    // The order fixes which class i % 6 stands for; the switch below and the one in Expected
    // depend on it.
    static const char* const kClasses[] = {"TIniEdit",        "TIniMaskEdit",   "TIniCheckbox",
                                           "TIniRadioButton", "TIniRadioGroup", "TIniSpeedButton"};
    text += indent + "object " + name + ": " + kClasses[i % 6] + "\n";
    line("Section = '" + layout.section + "'");
    line("Item = '" + name + "'");
    switch (i % 6) {
      case 0:
        // Defaults are the generation 0 values, the same that Expected(n, 0) lists.
        line("Default = '" + TextValue(0, i) + "'");
        break;
      case 1:
        line("EditMask = 'cccccccccccccccc;1;_'");
        line("Default = '" + TextValue(0, i) + "'");
        break;
      case 4:
        line("Items.Strings = ('a' 'b' 'c' 'd')");
        line("Default = " + std::to_string(IndexValue(0, i)));
        break;
      case 5:
        // A group of its own, never 0, together with AllowAllUp lets each button stay down or up
        // independently: control 5 gets group 6.
        line("GroupIndex = " + std::to_string(i + 1));
        line("AllowAllUp = True");
        line(std::string("Default = ") + Bool(OnValue(0, i)));
        break;
      default:
        line(std::string("Default = ") + Bool(OnValue(0, i)));
        break;
    }
    line("IniSource = Store");
    text += indent + "end\n";
    if (boxed) text += "  end\n";
  }
  return text + "end\n";
}

std::vector<vcl::TComponent*> BoundControls(const vcl::TComponent& form) {
  std::vector<vcl::TComponent*> controls;
  for (int i = 0; i < form.GetComponentCount(); ++i) {
    vcl::TComponent* c = form.GetComponent(i);
    // Keeps "C0", "C1" and so on, and passes over "Store" and the "Box" group boxes. The size test
    // also guards the [0] against an empty name.
    if (c->GetName().size() > 1 && c->GetName()[0] == 'C') controls.push_back(c);
  }
  return controls;
}

// The position in the vector serves as the control's index, so the list must be complete and in
// the order of the form text.
void ApplyGeneration(const std::vector<vcl::TComponent*>& controls, long generation) {
  for (int i = 0; i < static_cast<int>(controls.size()); ++i) {
    vcl::TComponent* c = controls[i];
    if (auto* edit = dynamic_cast<Regctrls::TIniEdit*>(c))
      edit->SetText(TextValue(generation, i));
    else if (auto* mask = dynamic_cast<Regctrls::TIniMaskEdit*>(c))
      mask->SetText(TextValue(generation, i));
    else if (auto* check = dynamic_cast<Regctrls::TIniCheckbox*>(c))
      check->SetChecked(OnValue(generation, i));
    else if (auto* radio = dynamic_cast<Regctrls::TIniRadioButton*>(c))
      radio->SetChecked(OnValue(generation, i));
    else if (auto* group = dynamic_cast<Regctrls::TIniRadioGroup*>(c))
      group->SetItemIndex(IndexValue(generation, i));
    else if (auto* speed = dynamic_cast<Regctrls::TIniSpeedButton*>(c))
      speed->SetDown(OnValue(generation, i));
  }
}

// Masked text loses its spaces before it is compared, and an unknown class yields "?" so that
// later positions stay aligned.
std::vector<std::string> Observed(const std::vector<vcl::TComponent*>& controls) {
  std::vector<std::string> values;
  for (vcl::TComponent* c : controls) {
    if (auto* edit = dynamic_cast<Regctrls::TIniEdit*>(c))
      values.push_back(edit->GetText());
    else if (auto* mask = dynamic_cast<Regctrls::TIniMaskEdit*>(c))
      values.push_back(Regctrls::StripSpaces(mask->GetText()));
    else if (auto* check = dynamic_cast<Regctrls::TIniCheckbox*>(c))
      values.push_back(Bool(check->GetChecked()));
    else if (auto* radio = dynamic_cast<Regctrls::TIniRadioButton*>(c))
      values.push_back(Bool(radio->GetChecked()));
    else if (auto* group = dynamic_cast<Regctrls::TIniRadioGroup*>(c))
      values.push_back(std::to_string(group->GetItemIndex()));
    else if (auto* speed = dynamic_cast<Regctrls::TIniSpeedButton*>(c))
      values.push_back(Bool(speed->GetDown()));
    else
      values.push_back("?");
  }
  return values;
}

// Expected(6, 1) is g1c0, g1c1, False, True, 1, True.
std::vector<std::string> Expected(int controls, long generation) {
  std::vector<std::string> values;
  for (int i = 0; i < controls; ++i) {
    switch (i % 6) {
      case 0:
      case 1:
        values.push_back(TextValue(generation, i));
        break;
      case 4:
        values.push_back(std::to_string(IndexValue(generation, i)));
        break;
      default:
        values.push_back(Bool(OnValue(generation, i)));
        break;
    }
  }
  return values;
}

void ReadAll(vcl::TComponent& form) { SourceOf(form).ReadValues(); }
void WriteAll(vcl::TComponent& form) { SourceOf(form).WriteValues(); }

}  // namespace reliability
