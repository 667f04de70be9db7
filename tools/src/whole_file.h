// Reading the tool's input files, and writing its output files so that
// readers never see a part of one.
#pragma once

#include <string>

namespace inicontrols {

// Replaces `path` with `contents` (see vcl::ReplaceFile); raises ToolError
// naming the file and the reason, leaving `path` as it was.
void WriteFileAtomically(const std::string& path, const std::string& contents);

// The whole contents of a file ("-" reads standard input). Raises ToolError
// naming the file and the reason when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace inicontrols
