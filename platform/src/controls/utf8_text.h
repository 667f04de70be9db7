// Texts that controls hold are UTF-8, and lengths count characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vcl::detail {

// `text` as a text control holds it: bytes that are not valid UTF-8 replaced
// by U+FFFD (see vcl::ReplaceInvalidUtf8), then cut after `max_chars`
// characters, never inside one; 0 for no limit.
std::string ControlText(std::string_view text, std::size_t max_chars = 0);

// Valid UTF-8 `text` in upper (or lower) case, character by character, by
// the Unicode case mappings of the C library's UTF-8 locale.
std::string ChangeCase(std::string_view text, bool upper);

// Whether every byte is below 0x80, eight at a time: most texts are, and an
// ASCII text is valid UTF-8 with one character to a byte.
inline bool IsAscii(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((word & kHighBits) != 0) return false;
  }
  for (; at < text.size(); ++at)
    if ((static_cast<unsigned char>(text[at]) & 0x80U) != 0) return false;
  return true;
}

// Whether ControlText(text, max_chars) is `text` itself: ASCII (valid, a
// character to a byte) within the limit. Inline: the common case of every
// assignment.
inline bool HoldsAsGiven(std::string_view text, std::size_t max_chars = 0) {
  return (max_chars == 0 || text.size() <= max_chars) && IsAscii(text);
}

}  // namespace vcl::detail
