#include "bound_controls.h"

#include <vcl/typinfo.h>

#include <variant>

namespace inicontrols {

namespace {

const vcl::TPropInfo* Find(const vcl::TComponent& c, const char* name, vcl::TPropKind kind) {
  const vcl::TPropInfo* prop = c.ClassType().FindProperty(name);
  return prop != nullptr && prop->Kind() == kind ? prop : nullptr;
}

std::string StringOf(const vcl::TComponent& c, const char* name) {
  const vcl::TPropInfo* prop = Find(c, name, vcl::TPropKind::String);
  return prop != nullptr ? std::get<std::string>(prop->Get(c)) : std::string();
}

// ItemIndex and the caption of that item: "2 (System)"; the bare index when
// it points at no item (-1 for none).
std::string RadioGroupValue(const vcl::TComponent& c, const vcl::TPropInfo& index_prop) {
  std::int32_t index = std::get<std::int32_t>(index_prop.Get(c));
  std::string text = std::to_string(index);
  if (const vcl::TPropInfo* items = Find(c, "Items", vcl::TPropKind::StringList)) {
    auto lines = std::get<std::vector<std::string>>(items->Get(c));
    if (index >= 0 && static_cast<std::size_t>(index) < lines.size())
      text += " (" + lines[static_cast<std::size_t>(index)] + ")";
  }
  return text;
}

std::string ValueOf(const vcl::TComponent& c) {
  if (const vcl::TPropInfo* index = Find(c, "ItemIndex", vcl::TPropKind::Integer))
    return RadioGroupValue(c, *index);
  for (const char* state : {"Down", "Checked"})
    if (const vcl::TPropInfo* prop = Find(c, state, vcl::TPropKind::Boolean))
      return std::get<bool>(prop->Get(c)) ? "True" : "False";
  return StringOf(c, "Text");
}

}  // namespace

bool IsBoundControl(const vcl::TComponent& component) {
  return Find(component, "Section", vcl::TPropKind::String) != nullptr &&
         Find(component, "Item", vcl::TPropKind::String) != nullptr &&
         Find(component, "IniSource", vcl::TPropKind::Component) != nullptr;
}

std::vector<vcl::TComponent*> BoundControls(const vcl::TComponent& root) {
  std::vector<vcl::TComponent*> controls;
  for (int i = 0; i < root.GetComponentCount(); ++i)
    if (vcl::TComponent* c = root.GetComponent(i); IsBoundControl(*c)) controls.push_back(c);
  return controls;
}

BoundControlView ViewOf(const vcl::TComponent& control) {
  return {control.GetName(), control.ClassName(), StringOf(control, "Section"),
          StringOf(control, "Item"), ValueOf(control)};
}

}  // namespace inicontrols
