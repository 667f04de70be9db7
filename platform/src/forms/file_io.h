// Whole-file reads and replacing writes for form files.
#pragma once

#include <string>
#include <string_view>

namespace vcl::forms {

// The file's bytes. Raises EReadError naming the path and the system's
// reason when it cannot be opened or read.
std::string ReadWholeFile(const std::string& path);

// Replaces the file's contents: writes a new file beside it, flushes it to
// disk, and renames it over `path`, so that readers see the old or the new
// contents and never a part. An existing file's permissions are kept; a new
// one gets 0666 less the umask. Raises EWriteError naming the path and the
// system's reason; the temporary file is removed then.
void ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace vcl::forms
