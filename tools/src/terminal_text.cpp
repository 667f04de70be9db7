/*
 * Control characters are turned into visible escapes, but only when standard output is a terminal.
 */
#include "terminal_text.h"

#include <unistd.h>

#include <cstdio>

namespace inicontrols {

bool StdoutIsTerminal() {
  static const bool terminal = isatty(STDOUT_FILENO) == 1;
  return terminal;
}

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where plain char is signed, UTF-8 bytes from 0x80 up would be negative and fail the test
    // against 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      // An escape such as \x1B takes four characters and the terminating NUL.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    }
  }
  return out;
}

std::string ForStdout(std::string_view text) {
  return StdoutIsTerminal() ? EscapeControls(text) : std::string(text);
}

}  // namespace inicontrols
