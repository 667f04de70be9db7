// How messages name a component.
#pragma once

#include <string>

#include "vcl/component.h"

namespace vcl::detail {

// "TEdit 'Edit1'", or "an unnamed TEdit".
std::string ClassAndName(const TComponent& component);

}  // namespace vcl::detail
