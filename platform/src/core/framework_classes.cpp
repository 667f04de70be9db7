#include "core/framework_classes.h"

#include <array>

#include "vcl/component.h"
#include "vcl/typinfo.h"

namespace vcl::detail {

// Every component class of the framework that a form file may name. Built on
// first use, so that loading the library builds no metadata.
std::span<const TClassInfo* const> FrameworkClasses() {
  static const std::array<const TClassInfo*, 1> classes = {
      &TComponent::StaticClass(),
  };
  return classes;
}

}  // namespace vcl::detail
