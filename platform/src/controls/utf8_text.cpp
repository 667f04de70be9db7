/*
 * Repairs and cuts texts by whole UTF-8 characters and changes their case. Both functions take a
 * short way for ASCII, where a byte is a character, and otherwise go from sequence to sequence.
 */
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
  // A character takes at least one byte, so a text with no more bytes than max_chars is within the
  // limit without counting.
  if (max_chars == 0 || valid.size() <= max_chars) return valid;
  std::size_t at = 0;
  // For a, é, b (4 bytes) and a limit of 2, at goes 0, 1, 3, so the cut falls after é.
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
    char32_t c = DecodeUtf8(text.substr(at, length));
    // newlocale gives null when it fails; the characters then keep their case.
    if (locale != static_cast<locale_t>(nullptr)) {
      const auto wide = static_cast<wint_t>(c);
      c = static_cast<char32_t>(upper ? towupper_l(wide, locale) : towlower_l(wide, locale));
    }
    AppendUtf8(out, c);
    at += length;
  }
  return out;
}

}  // namespace vcl::detail
