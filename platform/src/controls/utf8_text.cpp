#include "controls/utf8_text.h"

#include "vcl/sysutils.h"

namespace vcl::detail {

std::string CutToChars(const std::string& text, std::size_t maxChars) {
  if (maxChars == 0 || text.size() <= maxChars) return text;
  std::size_t at = 0;
  for (std::size_t chars = 0; chars < maxChars && at < text.size(); ++chars) {
    std::size_t length = Utf8SequenceLength(text, at);
    at += length == 0 ? 1 : length;
  }
  return text.substr(0, at);
}

}  // namespace vcl::detail
