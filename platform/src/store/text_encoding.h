// The encodings registry text comes in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vcl::store {

// The text as bytes for the parser: a UTF-8 BOM is dropped, UTF-16LE with a
// BOM becomes UTF-8, anything else is taken as it is. Raises
// ERegistryException naming `source` and the line for UTF-16 it cannot
// convert and for UTF-16BE.
std::string DecodeRegistryText(std::string_view bytes, const std::string& source);

// UTF-16LE to UTF-8. False for an odd number of bytes or an unpaired
// surrogate; `failed_at` is then the byte offset of the problem.
bool Utf16LeToUtf8(std::string_view bytes, std::string& utf8, std::size_t& failed_at);

// UTF-8 to UTF-16LE (no BOM). False when `utf8` is not valid UTF-8
// (overlong forms and surrogates included).
bool Utf8ToUtf16Le(std::string_view utf8, std::string& utf16);

}  // namespace vcl::store
