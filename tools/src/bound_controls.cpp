#include "bound_controls.h"

#include "suggest.h"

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

// The speed button's Down is kept as Down/Up, Checked as True/False.
const char* const kStateProperties[] = {"Down", "Checked"};

}  // namespace

std::string BoundControlView::Cell() const {
  return caption ? stored + " (" + *caption + ")" : stored;
}

std::string StoredProperty(const vcl::TComponent& c) {
  if (Find(c, "ItemIndex", vcl::TPropKind::Integer) != nullptr) return "ItemIndex";
  for (const char* state : kStateProperties)
    if (Find(c, state, vcl::TPropKind::Boolean) != nullptr) return state;
  return "Text";
}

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
  BoundControlView view;
  view.name = control.GetName();
  view.className = control.ClassName();
  view.section = StringOf(control, "Section");
  view.item = StringOf(control, "Item");
  const std::string stored = StoredProperty(control);
  if (stored == "ItemIndex") {
    view.kind = BoundControlView::Kind::Index;
    view.index =
        std::get<std::int32_t>(control.ClassType().FindProperty("ItemIndex")->Get(control));
    view.stored = std::to_string(view.index);
    if (const vcl::TPropInfo* items = Find(control, "Items", vcl::TPropKind::StringList)) {
      auto lines = std::get<std::vector<std::string>>(items->Get(control));
      if (view.index >= 0 && static_cast<std::size_t>(view.index) < lines.size())
        view.caption = lines[static_cast<std::size_t>(view.index)];
    }
  } else if (stored == "Down" || stored == "Checked") {
    view.kind = BoundControlView::Kind::State;
    view.on = std::get<bool>(control.ClassType().FindProperty(stored)->Get(control));
    view.stored = stored == "Down" ? (view.on ? "Down" : "Up") : (view.on ? "True" : "False");
  } else {
    view.stored = StringOf(control, "Text");
  }
  return view;
}

std::string NearestBoundControl(const vcl::TComponent& root, const std::string& name) {
  std::vector<std::string> names;
  for (const vcl::TComponent* control : BoundControls(root)) names.push_back(control->GetName());
  return DidYouMean(name, names);
}

}  // namespace inicontrols
