// Writing keys as registry text (see vcl/regtext.h for the notation).
#pragma once

#include <string>
#include <vector>

#include "store/hive_records.h"

namespace vcl::store {

// The header, a blank line, then a block per key in the order given, each
// followed by a blank line. REGEDIT4 text is bytes as stored, lines ending
// with LF. `unicode` writes "Windows Registry Editor Version 5.00" as
// UTF-16LE with a BOM and CRLF line ends, as the registry editor does;
// raises ERegistryException for a name or text that is not UTF-8, which it
// cannot carry.
std::string FormatRegistryText(const std::vector<KeySnapshot>& keys, bool unicode);

}  // namespace vcl::store
