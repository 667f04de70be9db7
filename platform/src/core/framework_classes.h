// The component classes of vcl40 itself, found by name like any module's.
#pragma once

#include <span>

namespace vcl {
class TClassInfo;
namespace detail {
std::span<const TClassInfo* const> FrameworkClasses();
}  // namespace detail
}  // namespace vcl
