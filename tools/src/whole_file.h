// The tool's input and output files, read and written one way each.
#pragma once

#include <string>
#include <string_view>

namespace inicontrols {

// Replaces `path` with `contents` (see vcl::ReplaceFile), or writes them to
// standard output when `path` is "-". A target that exists and is not a
// regular file (a FIFO, a device, a folder, a symbolic link) is refused
// before anything is written: the replacing write would put a regular file
// in its place. Raises ToolError naming `what`, the file and the reason,
// leaving `path` as it was.
void WriteOutput(const std::string& path, std::string_view contents,
                 std::string_view what = "file");

// The whole contents of a file, or of standard input for "-". A path that
// is not a regular file (a FIFO, a device, a folder) is refused without
// opening it, so that nothing blocks or reads without end. Files and
// standard input alike may hold at most the limit vcl/fileio.h gives for
// `what` ("form file": kMaxFormFileBytes, "registry text":
// kMaxRegistryTextBytes, anything else kMaxFileBytes). Raises ToolError
// naming `what`, the file and the reason.
std::string ReadInput(const std::string& path, std::string_view what = "file");
// A form file, as `lint` reads them.
inline std::string ReadWholeFile(const std::string& path) { return ReadInput(path, "form file"); }

// Raises ToolError when `path` exists and is no regular file (symbolic
// links followed), naming `what`: for inputs that other code opens, such
// as packages.
void RequireRegularFile(const std::string& path, std::string_view what);

}  // namespace inicontrols
