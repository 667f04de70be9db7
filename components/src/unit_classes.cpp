/*
 * Builds the unit's class table from the bound-control list and words component names for error
 * messages.
 */
#include "unit_classes.h"

#include <array>

#include "vcl/exceptions.h"
#include "vcl/message.h"

namespace Regctrls::detail {

std::span<const vcl::TComponentClass> UnitClasses() {
  // Static because the returned span only views the array; the extra slot holds the source, ahead
  // of the list.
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

}  // namespace Regctrls::detail
