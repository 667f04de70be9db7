// What the six bound control classes share besides their binding block:
// linking to a source, and the four binding properties in their metadata.
#pragma once

#include <string>
#include <utility>

#include "Regctrls/ini_source.h"
#include "control_kinds.h"
#include "vcl/typinfo.h"

namespace Regctrls::detail {

// The IniSource setter: unlink from the current source, if any, then append
// to the new one's list, if any. The new source is not compared with the old
// one, so assigning the same source moves the control to the end of its list.
// A source that is being destroyed is refused before anything changes,
// without raising: the only code that can reach such a source runs from a
// notice of its destruction, inside a destructor, where an exception would
// end the program. The source is looked at only as a component, all that
// may be left of it.
inline void Link(vcl::TObject* control, vcl::TWeakRef<TIniSource>& field, TIniSource* value) {
  if (const vcl::TComponent* source = value;
      source != nullptr && source->GetComponentState().Contains(vcl::csDestroying))
    return;
  if (TIniSource* old = field.Get()) old->RemoveItem(control);
  field = value;
  if (value != nullptr) value->AddItem(control);
}

// Metadata of a bound control class C, named `name`: its base's properties,
// then Section, Item, Default (of its kind's type) and IniSource. None
// declares a default value, so all four are always written to a form. A
// class without a row in the control kinds does not compile here.
template <class C>
vcl::TClassInfo BoundControlClass(std::string name) {
  using Row = std::remove_cvref_t<decltype(KindOf<C>())>;
  vcl::TClassBuilder<C> builder(std::move(name), &C::TBase::StaticClass());
  builder.String("Section", &C::GetSection, &C::SetSection)
      .String("Item", &C::GetItem, &C::SetItem);
  if constexpr (Row::kKind == TValueKind::Text)
    builder.String("Default", &C::GetDefault, &C::SetDefault);
  else if constexpr (Row::kKind == TValueKind::State)
    builder.Boolean("Default", &C::GetDefault, &C::SetDefault);
  else
    builder.Integer("Default", &C::GetDefault, &C::SetDefault);
  builder.template Reference<TIniSource>("IniSource", &C::GetIniSource, &C::SetIniSource);
  return builder.Build();
}

}  // namespace Regctrls::detail
