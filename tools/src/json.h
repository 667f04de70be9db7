// JSON text for the tool's --json output.
#pragma once

#include <string>
#include <string_view>

#include <vcl/hive.h>

namespace inicontrols {

// `text` as a JSON string literal, quotes included, escaped as
// vcl::TEscapeStyle::Json says: the output is always plain UTF-8 JSON, and
// a byte that is not part of valid UTF-8 comes out as \uDCXX.
std::string JsonString(std::string_view text);

// A stored value as JSON of its kind: integers as numbers, a multi-string
// as a list of strings, every other kind as a string (its AsString text).
std::string JsonValue(const vcl::TRegValue& value);

}  // namespace inicontrols
