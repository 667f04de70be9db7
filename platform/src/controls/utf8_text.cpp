#include "controls/utf8_text.h"

#include <clocale>
#include <cstdint>
#include <cstring>
#include <cwctype>

#include <locale.h>
#include <wctype.h>

#include "vcl/sysutils.h"

namespace vcl::detail {

std::string ControlText(std::string_view text, std::size_t max_chars) {
  if (IsAscii(text)) return std::string(max_chars == 0 ? text : text.substr(0, max_chars));
  std::string valid = ReplaceInvalidUtf8(text);
  if (max_chars == 0 || valid.size() <= max_chars) return valid;
  std::size_t at = 0;
  for (std::size_t chars = 0; chars < max_chars && at < valid.size(); ++chars)
    at += Utf8SequenceLength(valid, at);
  valid.resize(at);
  return valid;
}

namespace {

// The C library's UTF-8 locale, for its case mappings: made once, never
// freed, independent of the program's own locale.
locale_t CaseLocale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  return locale;
}

char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t length) {
  const auto byte = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(text[at + i]));
  };
  switch (length) {
    case 1:
      return byte(0);
    case 2:
      return ((byte(0) & 0x1FU) << 6) | (byte(1) & 0x3FU);
    case 3:
      return ((byte(0) & 0x0FU) << 12) | ((byte(1) & 0x3FU) << 6) | (byte(2) & 0x3FU);
    default:
      return ((byte(0) & 0x07U) << 18) | ((byte(1) & 0x3FU) << 12) | ((byte(2) & 0x3FU) << 6) |
             (byte(3) & 0x3FU);
  }
}

void Encode(std::string& out, char32_t c) {
  const auto put = [&](char32_t v) { out.push_back(static_cast<char>(v)); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0U | (c >> 6));
    put(0x80U | (c & 0x3FU));
  } else if (c < 0x10000) {
    put(0xE0U | (c >> 12));
    put(0x80U | ((c >> 6) & 0x3FU));
    put(0x80U | (c & 0x3FU));
  } else {
    put(0xF0U | (c >> 18));
    put(0x80U | ((c >> 12) & 0x3FU));
    put(0x80U | ((c >> 6) & 0x3FU));
    put(0x80U | (c & 0x3FU));
  }
}

}  // namespace

std::string ChangeCase(std::string_view text, bool upper) {
  std::string out;
  out.reserve(text.size());
  if (IsAscii(text)) {
    for (char c : text) {
      if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      out.push_back(c);
    }
    return out;
  }
  const locale_t locale = CaseLocale();
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, at);
    char32_t c = DecodeAt(text, at, length);
    if (locale != static_cast<locale_t>(nullptr)) {
      const auto wide = static_cast<wint_t>(c);
      c = static_cast<char32_t>(upper ? towupper_l(wide, locale) : towlower_l(wide, locale));
    }
    Encode(out, c);
    at += length;
  }
  return out;
}

}  // namespace vcl::detail
