// What the six bound control classes share: linking to a source, and the
// four binding properties in their metadata. The classes have no common
// base; these helpers work on each of them alike.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "Regctrls/IniSource.h"
#include "UnitClasses.h"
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

// A bound control's ReadValue and WriteValue: hand the control to its source;
// without a source nothing is read or written and nothing is raised.
inline void ForwardRead(const vcl::TWeakRef<TIniSource>& source, vcl::TObject* control) {
  if (TIniSource* s = source.Get()) s->ReadValue(control);
}
inline void ForwardWrite(const vcl::TWeakRef<TIniSource>& source, vcl::TObject* control) {
  if (TIniSource* s = source.Get()) s->WriteValue(control);
}

// Metadata of a bound control class C: its base's properties, then Section,
// Item, Default (of the type C::GetDefault returns) and IniSource. None
// declares a default value, so all four are always written to a form.
template <class C>
vcl::TClassInfo BoundControlClass(std::string name, const vcl::TClassInfo& base) {
  using Default = std::decay_t<decltype(std::declval<const C&>().GetDefault())>;
  vcl::TClassBuilder<C> builder(std::move(name), &base);
  builder.String("Section", &C::GetSection, &C::SetSection)
      .String("Item", &C::GetItem, &C::SetItem);
  if constexpr (std::is_same_v<Default, std::string>)
    builder.String("Default", &C::GetDefault, &C::SetDefault);
  else if constexpr (std::is_same_v<Default, bool>)
    builder.Boolean("Default", &C::GetDefault, &C::SetDefault);
  else
    builder.Integer("Default", &C::GetDefault, &C::SetDefault);
  builder.template Reference<TIniSource>("IniSource", &C::GetIniSource, &C::SetIniSource);
  return builder.Build();
}

}  // namespace Regctrls::detail
