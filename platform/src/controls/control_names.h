// How messages name a component.
#pragma once

#include <string>

#include "vcl/component.h"

namespace vcl::detail {

// "TEdit Edit1", or "TEdit (unnamed)" when it has no name.
std::string ClassAndName(const TComponent& component);

}  // namespace vcl::detail
