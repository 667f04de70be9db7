#include "controls/utf8_text.h"

#include <cstdint>
#include <cstring>

#include "vcl/sysutils.h"

namespace vcl::detail {

namespace {

// Whether every byte is below 0x80, eight at a time: most texts are, and an
// ASCII text is valid UTF-8 with one character to a byte.
bool IsAscii(std::string_view text) {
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

}  // namespace

bool HoldsAsGiven(std::string_view text, std::size_t max_chars) {
  return (max_chars == 0 || text.size() <= max_chars) && IsAscii(text);
}

std::string ControlText(std::string_view text, std::size_t max_chars) {
  if (IsAscii(text))
    return std::string(max_chars == 0 ? text : text.substr(0, max_chars));
  std::string valid = ReplaceInvalidUtf8(text);
  if (max_chars == 0 || valid.size() <= max_chars) return valid;
  std::size_t at = 0;
  for (std::size_t chars = 0; chars < max_chars && at < valid.size(); ++chars)
    at += Utf8SequenceLength(valid, at);
  valid.resize(at);
  return valid;
}

}  // namespace vcl::detail
