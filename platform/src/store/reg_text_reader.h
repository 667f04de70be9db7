// Reading registry text into edits for the hive (see vcl/regtext.h for the
// notation it accepts).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/hive_records.h"

namespace vcl::store {

// The edits the text asks for, in order; reading changes nothing. Raises
// ERegistryException naming `source` and the line for a line it cannot read,
// a key of another root, a name over the limits, or a missing header.
std::vector<HiveEdit> ParseRegistryText(std::string_view bytes, const std::string& source);

}  // namespace vcl::store
