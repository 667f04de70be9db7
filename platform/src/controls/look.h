// Setters of the look properties that many controls share.
#pragma once

#include <cstdint>
#include <string>

#include "controls/control_names.h"
#include "vcl/controls.h"
#include "vcl/exceptions.h"

namespace vcl::detail {

// Raises EPropertyError naming the control, the property and `what` (the
// values it takes) unless first <= value <= last.
inline void CheckRange(const TComponent& control, const char* property, std::int32_t value,
                       std::int32_t first, std::int32_t last, const char* what) {
  if (value >= first && value <= last) return;
  throw EPropertyError("Cannot set " + std::string(property) + " of " + ClassAndName(control) +
                       " to " + std::to_string(value) + ": " + what);
}

// Stores `value` in `field`; whether it changed.
template <class Field, class Value>
bool Store(Field& field, Value value) {
  const auto next = static_cast<Field>(value);
  if (next == field) return false;
  field = next;
  return true;
}

}  // namespace vcl::detail
