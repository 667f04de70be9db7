// Reading a whole file, and writing one so that readers never see a part
// of it.
#pragma once

#include <string>

namespace inicontrols {

// Writes `contents` to a temporary file beside `path`, flushes it to disk
// and renames it over `path`. On any failure the temporary file is removed,
// `path` is left as it was, and ToolError names the file and the reason.
void WriteFileAtomically(const std::string& path, const std::string& contents);

// The whole contents of a file ("-" reads standard input). Raises ToolError
// naming the file and the reason when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace inicontrols
