#include "json.h"

#include <cstdio>

namespace inicontrols {

namespace {

// The length of the well-formed UTF-8 sequence at `i` (1 for ASCII), or 0
// when the bytes there are no character: a stray continuation byte, a cut
// sequence, an overlong form, a surrogate or beyond U+10FFFF.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  std::size_t extra;
  char32_t code;
  if (byte < 0x80) return 1;
  if (byte >= 0xC2 && byte <= 0xDF) {
    extra = 1;
    code = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    extra = 2;
    code = byte & 0x0F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    extra = 3;
    code = byte & 0x07;
  } else {
    return 0;
  }
  if (i + extra >= text.size()) return 0;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) ||
      (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
    return 0;
  return extra + 1;
}

void AppendEscape(std::string& out, unsigned code) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\u%04X", code);
  out += escaped;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string JsonString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) {
      // A byte that is no character: U+DC00 + byte, a lone low surrogate,
      // which no text holds (the "surrogateescape" convention), so that it
      // cannot pass for a real character and the bytes can be recovered.
      AppendEscape(out, 0xDC00u + byte);
      ++i;
      continue;
    }
    if (length > 1) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    ++i;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F)
          AppendEscape(out, byte);
        else
          out += c;
    }
  }
  out += '"';
  return out;
}

}  // namespace inicontrols
