// Small helpers on strings and file names.
#pragma once

#include <string>
#include <string_view>

#include "vcl/export.h"

namespace vcl {

// The file name part of a path: what follows the last '/', extension kept.
VCL_API std::string ExtractFileName(const std::string& path);
// Equality without regard to ASCII case.
VCL_API bool SameText(std::string_view a, std::string_view b);
VCL_API std::string UpperCase(std::string_view text);
VCL_API std::string LowerCase(std::string_view text);
// A letter or underscore, then letters, digits and underscores.
VCL_API bool IsValidIdent(std::string_view text);

}  // namespace vcl
