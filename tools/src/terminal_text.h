// Values shown on a terminal: a stored value may hold control characters
// (an escape sequence would move the cursor, recolour or retitle the
// terminal), so on a terminal they are shown as escapes, as `ls -b` shows
// file names. Output to a pipe or a file, and JSON, keep every byte.
#pragma once

#include <string>
#include <string_view>

namespace inicontrols {

// True when standard output is a terminal (asked once).
bool StdoutIsTerminal();

// `text` with each control character (below 0x20, and 0x7F) written as an
// escape: \n, \r, \t, else \xHH; a backslash is left as it is, since keys
// are full of them.
std::string EscapeControls(std::string_view text);

// EscapeControls(text) when standard output is a terminal, else `text`.
std::string ForStdout(std::string_view text);

}  // namespace inicontrols
