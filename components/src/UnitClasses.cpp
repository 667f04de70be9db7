/*
 * Builds the unit's class table from the list of bound controls and words the messages that name a
 * component or refuse a link.
 */
#include "UnitClasses.h"

#include <array>

#include "vcl/exceptions.h"
#include "vcl/message.h"

namespace Regctrls::detail {

std::span<const vcl::TComponentClass> UnitClasses() {
  // The lambda only unpacks the list into C: six bound classes give 1 + 6 = 7 entries. The array
  // is static because the returned span merely points into it.
  static const auto classes = []<class... C>(ClassList<C...>) {
    return std::array<vcl::TComponentClass, 1 + sizeof...(C)>{&TIniSource::StaticClass(),
                                                              &C::StaticClass()...};
  }(BoundControls{});
  return classes;
}

std::string NameForMessage(const vcl::TObject& object) {
  const auto* component = dynamic_cast<const vcl::TComponent*>(&object);
  if (component == nullptr) return object.ClassName();
  return vcl::ComponentForMessage(*component);
}

void RefuseLink(const vcl::TComponent& source, const vcl::TObject& control) {
  // Not source.ClassName(): while the source is destroyed its class is no
  // longer its own.
  const std::string name = source.GetName().empty() ? "(unnamed)" : source.GetName();
  // Always throws, so control never returns to the caller's next statement.
  throw vcl::EComponentError("Cannot link " + NameForMessage(control) + " to TIniSource " + name +
                             ": the source is being destroyed");
}

}  // namespace Regctrls::detail
