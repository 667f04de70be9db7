/*
 * Recognises bound controls by a table of kinds and converts their values to and from the text the
 * store keeps. The constructor copies the table, Of searches it, and the other member functions
 * build on Of. ViewOf goes from a control to its stored text, and ValueOfRead goes back from such
 * text to a property value.
 */
#include "bound_controls.h"

#include "suggest.h"

#include <charconv>
#include <variant>

namespace inicontrols {

namespace {

const vcl::TPropInfo* Find(const vcl::TComponent& c, const std::string& name, vcl::TPropKind kind) {
  const vcl::TPropInfo* prop = c.ClassType().FindProperty(name);
  // A property of the right name but another kind counts as absent, so callers can take the
  // expected type out of the value without a mismatch.
  return prop != nullptr && prop->Kind() == kind ? prop : nullptr;
}

std::string StringOf(const vcl::TComponent& c, const char* name) {
  const vcl::TPropInfo* prop = Find(c, name, vcl::TPropKind::String);
  return prop != nullptr ? std::get<std::string>(prop->Get(c)) : std::string();
}

}  // namespace

std::string BoundControlView::Cell() const {
  return caption ? stored + " (" + *caption + ")" : stored;
}

BoundKinds::BoundKinds(std::span<const Regctrls::TControlKindInfo> description) {
  // A std::string must not be built from a null pointer, so a text the description leaves null
  // becomes empty.
  const auto text = [](const char* s) { return s != nullptr ? std::string(s) : std::string(); };
  for (const Regctrls::TControlKindInfo& info : description)
    kinds_.push_back({info.control_class, info.value_kind, text(info.value_property),
                      text(info.on_keyword), text(info.off_keyword)});
}

const BoundKinds::Kind* BoundKinds::Of(const vcl::TComponent& component) const {
  // The first match wins, so a derived class must be listed before its base to get a kind of its
  // own.
  for (const Kind& kind : kinds_)
    if (component.ClassType().InheritsFrom(*kind.control_class)) return &kind;
  return nullptr;
}

std::string BoundKinds::StoredProperty(const vcl::TComponent& control) const {
  const Kind* kind = Of(control);
  return kind != nullptr ? kind->value_property : std::string();
}

std::vector<vcl::TComponent*> BoundKinds::BoundControls(const vcl::TComponent& root) const {
  std::vector<vcl::TComponent*> controls;
  for (int i = 0; i < root.GetComponentCount(); ++i)
    if (vcl::TComponent* c = root.GetComponent(i); IsBoundControl(*c)) controls.push_back(c);
  return controls;
}

std::string BoundKinds::NearestBoundControl(const vcl::TComponent& root,
                                            const std::string& name) const {
  std::vector<std::string> names;
  for (const vcl::TComponent* control : BoundControls(root)) names.push_back(control->GetName());
  return DidYouMean(name, names);
}

BoundControlView BoundKinds::ViewOf(const vcl::TComponent& control) const {
  BoundControlView view;
  view.name = control.GetName();
  view.class_name = control.ClassName();
  view.section = StringOf(control, "Section");
  view.item = StringOf(control, "Item");
  const Kind* kind = Of(control);
  // A component of no kind keeps the view's defaults: kind Text and an empty stored form.
  if (kind == nullptr) return view;
  view.kind = kind->value_kind;
  // The property's type must agree with value_kind, or std::get below throws.
  const vcl::TValue value = vcl::GetPropValue(control, kind->value_property);
  switch (kind->value_kind) {
    case Regctrls::TValueKind::Index:
      view.index = std::get<std::int32_t>(value);
      view.stored = std::to_string(view.index);
      // The caption stays unset for -1 or an index past the end. With the items A and B, index 1
      // gives the caption B and the cell "1 (B)".
      if (const vcl::TPropInfo* items = Find(control, "Items", vcl::TPropKind::StringList)) {
        auto lines = std::get<std::vector<std::string>>(items->Get(control));
        if (view.index >= 0 && static_cast<std::size_t>(view.index) < lines.size())
          view.caption = lines[static_cast<std::size_t>(view.index)];
      }
      break;
    case Regctrls::TValueKind::State:
      view.on = std::get<bool>(value);
      view.stored = view.on ? kind->on_keyword : kind->off_keyword;
      break;
    case Regctrls::TValueKind::Text:
      view.stored = std::get<std::string>(value);
      break;
  }
  return view;
}

vcl::TValue ValueOfRead(const BoundKinds::Kind& kind, const std::string& read) {
  switch (kind.value_kind) {
    case Regctrls::TValueKind::Index: {
      // from_chars leaves the index alone when it fails, so empty or non-numeric text gives -1, no
      // selection.
      std::int32_t index = -1;
      std::from_chars(read.data(), read.data() + read.size(), index);
      return index;
    }
    case Regctrls::TValueKind::State:
      // The match is exact, case included; any text but the on keyword gives off.
      return read == kind.on_keyword;
    case Regctrls::TValueKind::Text:
      break;
  }
  return read;
}

}  // namespace inicontrols
