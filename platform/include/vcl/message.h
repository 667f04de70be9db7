// How messages name things: one quoting rule for every area of the
// framework, the components and the tool.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "vcl/export.h"

namespace vcl {

class TComponent;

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
