// Printing the bound controls of a form: a table or a JSON array.
#pragma once

#include <ostream>
#include <vector>

#include "bound_controls.h"

namespace inicontrols {

// Columns NAME, CLASS, SECTION, ITEM, VALUE, ORIGIN, one row per control.
void PrintControlTable(std::ostream& out, const std::vector<BoundControlView>& controls);

// A JSON array of objects with the string members name, class, section, item
// value and origin (null for a control that no source reads), one object per
// line.
void PrintControlJson(std::ostream& out, const std::vector<BoundControlView>& controls);

}  // namespace inicontrols
