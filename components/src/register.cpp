/*
 * Hands the designer the unit's whole class table for one palette page.
 */
#include "Regctrls.h"
#include "unit_classes.h"
#include "vcl/designer.h"

namespace Regctrls {

void Register() { vcl::RegisterComponents("INI Controls", detail::UnitClasses()); }

}  // namespace Regctrls
