#include "controls/control_names.h"

namespace vcl::detail {

std::string ClassAndName(const TComponent& component) {
  if (component.GetName().empty()) return "an unnamed " + component.ClassName();
  return component.ClassName() + " '" + component.GetName() + "'";
}

}  // namespace vcl::detail
