#include "controls/utf8_text.h"

#include <cstdint>
#include <cstring>

#include "vcl/sysutils.h"

namespace vcl::detail {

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
