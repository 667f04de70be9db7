// Whole files: reading one, and replacing one so that readers see either the
// old or the new contents, never a part.
#pragma once

#include <string>
#include <string_view>

#include "vcl/export.h"

namespace vcl {

// The file's bytes. Raises EInOutError naming `what` (e.g. "form file"), the
// path and the system's reason when it cannot be opened or read.
VCL_API std::string ReadFileBytes(const std::string& path, std::string_view what = "file");

// Replaces the file's contents: writes a new file beside it, flushes it to
// disk and renames it over `path`. An existing file's permissions are kept;
// a new one gets 0666 less the umask. Raises EInOutError naming `what`, the
// path, the step that failed and the system's reason; the temporary file is
// removed then and `path` is left as it was.
VCL_API void ReplaceFile(const std::string& path, std::string_view bytes,
                         std::string_view what = "file");

}  // namespace vcl
