// The component classes of vcl40 itself, found by name like any module's.
// The class registry (core) searches them; the library above every area
// defines the table (platform/src/framework_classes.cpp), since the classes
// come from the areas above core.
#pragma once

#include <span>

namespace vcl {
class TClassInfo;
namespace detail {
std::span<const TClassInfo* const> FrameworkClasses();
}  // namespace detail
}  // namespace vcl
