// The component unit Regctrls: a source component that names a settings
// store, six bound controls that keep their value in it, and the designer
// registration of all seven.
#pragma once

#include <string>

#include "Regctrls/bound_control.h"
#include "Regctrls/export.h"
#include "Regctrls/ini_source.h"
#include "Regctrls/inspect.h"
#include "Regctrls/lint.h"
#include "Regctrls/package_interface.h"
#include "Regctrls/radio_group.h"
#include "Regctrls/state_controls.h"
#include "Regctrls/text_controls.h"

namespace Regctrls {

// S without its leading and trailing spaces (0x20 only; tabs and other
// characters stay, and so do spaces between other characters).
ZANREG_API std::string StripSpaces(const std::string& s);

// Puts the seven classes on the designer's palette page "INI Controls".
// Called by the designer only; whatever registration raises reaches it.
ZANREG_API void Register();

}  // namespace Regctrls
