// How messages name things: one quoting rule for every area of the
// framework, the components and the tool.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "vcl/export.h"

namespace vcl {

class TComponent;

// The two ways a text is escaped so that nothing in it is cut off or hidden.
// Both keep valid UTF-8 above ASCII as it is and write \" and \\.
enum class TEscapeStyle {
  // C-style, for messages: \0 for NUL, \n, \r and \t, \xNN (lower-case
  // hex) for every other control byte, DEL and each byte that is not part
  // of valid UTF-8.
  Message,
  // A JSON string's: \b, \f, \n, \r and \t, \u00XX (upper-case hex) for
  // every other control character and DEL, and \uDCXX for each byte XX that
  // is not part of valid UTF-8: a lone low surrogate, which no text holds,
  // as Python's "surrogateescape" reads it back. The output stays UTF-8,
  // and a stray byte cannot pass for a character.
  Json,
};

// Appends `text` escaped in `style`, without quotes. With `max_bytes`
// non-zero, stops before the first character that begins at byte
// `max_bytes` or later (never inside a character). Returns the offset of
// the first byte not appended: `text.size()` when all of it was.
VCL_API std::size_t AppendEscaped(std::string& out, std::string_view text, TEscapeStyle style,
                                  std::size_t max_bytes = 0);

// `text` in double quotes, escaped C-style so that nothing in it is cut off
// or hidden: \" and \\, \0 for NUL, \n, \r and \t, \xNN for every other
// control byte, DEL and each byte that is not part of valid UTF-8. Valid
// UTF-8 above ASCII is kept as it is. With `max_bytes` non-zero, a text
// longer than that shows its first characters (about `max_bytes` bytes, never
// half a character) followed by `..." (N bytes)`.
VCL_API std::string QuoteForMessage(std::string_view text, std::size_t max_bytes = 0);

// How every message names a component: "TIniEdit UserName", or
// "TIniEdit (unnamed)" when it has no name. A name is an identifier, so it
// needs no quotes.
VCL_API std::string ComponentForMessage(const TComponent& component);
// The same for a component known by its class and name alone (an object of
// form text, a component whose class is being torn down).
VCL_API std::string ComponentForMessage(std::string_view class_name, std::string_view name);

// The message of a step that failed inside a larger one, without a message
// inside a message: `inner` when it is a sentence of its own ("Cannot ...")
// with what it means for the larger step after it ("...; the package
// \"a.so\" is not loaded", or nothing after it for an empty `outcome`), else
// "Cannot <doing>: <inner>".
VCL_API std::string NestedMessage(std::string_view doing, std::string_view inner,
                                  std::string_view outcome);

}  // namespace vcl
