#include "controls/utf8_text.h"

#include "vcl/sysutils.h"

namespace vcl::detail {

std::string ControlText(std::string_view text, std::size_t maxChars) {
  std::string valid = ReplaceInvalidUtf8(text);
  if (maxChars == 0 || valid.size() <= maxChars) return valid;
  std::size_t at = 0;
  for (std::size_t chars = 0; chars < maxChars && at < valid.size(); ++chars)
    at += Utf8SequenceLength(valid, at);
  valid.resize(at);
  return valid;
}

}  // namespace vcl::detail
