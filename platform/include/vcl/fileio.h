// Whole files: reading one, and replacing one so that readers see either the
// old or the new contents, never a part.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "vcl/export.h"

namespace vcl {

// The most each kind of input read whole may hold: a form file of 100,000
// components is about 15 MB, a registry export of a large hive some tens.
inline constexpr std::size_t kMaxFormFileBytes = 64u << 20;       // 64 MiB
inline constexpr std::size_t kMaxRegistryTextBytes = 256u << 20;  // 256 MiB
inline constexpr std::size_t kMaxFileBytes = 256u << 20;          // anything else

// The file's bytes. Only a regular file (or a symbolic link to one) is
// read: a FIFO, a device, a socket or a folder is refused without waiting
// for a writer or reading endlessly, and so is a file larger than
// `max_bytes`. Raises EInOutError naming `what` (e.g. "form file"), the path
// and the reason when the file cannot be opened or read or is refused.
VCL_API std::string ReadFileBytes(const std::string& path, std::string_view what = "file",
                                  std::size_t max_bytes = kMaxFileBytes);

// Replaces the file's contents: writes a new file beside it, flushes it to
// disk, renames it over `path` and flushes the folder, so that the new
// contents survive a power loss once it returns. An existing file's
// permissions are kept; a new one gets 0666 less the umask. Only a regular
// file or a new name is replaced: a target that is a symbolic link, a FIFO,
// a device, a socket or a folder is refused, untouched. Raises EInOutError
// naming `what`, the path, the step that failed and the reason; the
// temporary file is removed then and `path` is left as it was.
VCL_API void ReplaceFile(const std::string& path, std::string_view bytes,
                         std::string_view what = "file");

}  // namespace vcl
