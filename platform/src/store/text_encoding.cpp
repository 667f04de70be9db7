/*
 * Converts between UTF-8 and UTF-16LE and picks the decoding of registry text by its byte order
 * mark. The converters report failure by returning false, and DecodeRegistryText turns that into
 * an exception naming the source and line. On failure the output string holds whatever was
 * converted before the problem.
 */
#include "store/text_encoding.h"

#include <cstdint>

#include "store/store_error.h"
#include "vcl/exceptions.h"
#include "vcl/sysutils.h"

namespace vcl::store {

namespace {

std::uint32_t UnitAt(std::string_view bytes, std::size_t offset) {
  return static_cast<unsigned char>(bytes[offset]) |
         (std::uint32_t{static_cast<unsigned char>(bytes[offset + 1])} << 8);
}

void AppendUnit(std::string& out, std::uint32_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

}  // namespace

bool Utf8ToUtf16Le(std::string_view utf8, std::string& utf16) {
  utf16.clear();
  utf16.reserve(utf8.size() * 2);
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::size_t length = Utf8SequenceLength(utf8, at);
    if (length == 0) return false;
    const char32_t code = DecodeUtf8(utf8.substr(at, length));
    if (code >= 0x10000) {
      // Code points above U+FFFF need two units. For U+1F600 the remainder is 0xF600: its upper
      // bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
      AppendUnit(utf16, 0xD800 + ((code - 0x10000) >> 10));
      AppendUnit(utf16, 0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      AppendUnit(utf16, code);
    }
    at += length;
  }
  return true;
}

bool Utf16LeToUtf8(std::string_view bytes, std::string& utf8, std::size_t& failed_at) {
  utf8.clear();
  utf8.reserve(bytes.size() / 2);
  std::size_t at = 0;
  while (at + 1 < bytes.size()) {
    const std::uint32_t unit = UnitAt(bytes, at);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // With fewer than four bytes left, low becomes 0, which fails the range check below, so a
      // pair cut short is reported like an unpaired surrogate.
      const std::uint32_t low = at + 3 < bytes.size() ? UnitAt(bytes, at + 2) : 0;
      if (low < 0xDC00 || low > 0xDFFF) {
        failed_at = at;
        return false;
      }
      AppendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
      at += 4;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      failed_at = at;
      return false;
    } else {
      AppendUtf8(utf8, unit);
      at += 2;
    }
  }
  // The loop reads whole units only, so a single byte left over means an odd length.
  if (at != bytes.size()) {
    failed_at = at;
    return false;
  }
  return true;
}

std::string DecodeRegistryText(std::string_view bytes, const std::string& source) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFE\xFF")
    throw ERegistryException(ImportError(
        source, 1, "UTF-16 big-endian text cannot be read; save it as UTF-16LE or UTF-8"));
  if (bytes.substr(0, 2) != "\xFF\xFE") return std::string(bytes);
  const std::string_view body = bytes.substr(2);
  std::string utf8;
  std::size_t failed_at = 0;
  if (!Utf16LeToUtf8(body, utf8, failed_at)) {
    // Count the line breaks before the problem to say where it is.
    int line = 1;
    // Both failed_at and this offset count from the start of body, after the mark, and steps of
    // two keep to whole units.
    for (std::size_t at = 0; at < failed_at && at + 1 < body.size(); at += 2)
      if (UnitAt(body, at) == '\n') ++line;
    throw ERegistryException(ImportError(source, line, "the text is not valid UTF-16LE"));
  }
  return utf8;
}

}  // namespace vcl::store
