// JSON text for the tool's --json output.
#pragma once

#include <string>
#include <string_view>

namespace inicontrols {

// `text` as a JSON string literal, quotes included. Quotes, backslashes and
// control characters are escaped. Bytes above 127 stay as they are when the
// whole text is valid UTF-8; otherwise each of them is written as \u00XX
// (read as Latin-1), so the output is always valid UTF-8 JSON.
std::string JsonString(std::string_view text);

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace inicontrols
