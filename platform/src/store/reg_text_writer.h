// Writing keys as registry text (see vcl/regtext.h for the notation).
#pragma once

#include <string>
#include <vector>

#include "store/hive_records.h"

namespace vcl::store {

// "REGEDIT4", a blank line, then a block per key in the order given, each
// followed by a blank line. Lines end with LF.
std::string FormatRegistryText(const std::vector<KeySnapshot>& keys);

}  // namespace vcl::store
