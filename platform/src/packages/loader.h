// What the rest of the packages area needs from the loader.
#pragma once

#include "vcl/module.h"

namespace vcl::packages {

// The exported symbol `name` of `module`, a package LoadPackage loaded (any
// address inside it), or nullptr when it has none or is no such package.
void* PackageSymbol(HMODULE module, const char* name);

}  // namespace vcl::packages
