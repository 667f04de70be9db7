// Texts that controls hold are UTF-8, and lengths count characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vcl::detail {

// `text` as a text control holds it: bytes that are not valid UTF-8 replaced
// by U+FFFD (see vcl::ReplaceInvalidUtf8), then cut after `max_chars`
// characters, never inside one; 0 for no limit.
std::string ControlText(std::string_view text, std::size_t max_chars = 0);

// Whether ControlText(text, max_chars) is `text` itself: ASCII (valid, a
// character to a byte) within the limit. Cheap: the common case.
bool HoldsAsGiven(std::string_view text, std::size_t max_chars = 0);

}  // namespace vcl::detail
