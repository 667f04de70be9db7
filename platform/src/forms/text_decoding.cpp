#include "forms/text_decoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "vcl/ascii.h"
#include "vcl/sysutils.h"

namespace vcl::forms {

namespace {

// The character sets of the component framework by name and number.
struct Charset {
  std::string_view name;
  std::int64_t number;
  CodePage page;
};

constexpr Charset kCharsets[] = {
    {"ANSI_CHARSET", 0, CodePage::Cp1252},
    {"DEFAULT_CHARSET", 1, CodePage::Cp1252},
    // Symbol fonts map their own glyphs to the bytes; the bytes read as
    // the default code page's characters.
    {"SYMBOL_CHARSET", 2, CodePage::Cp1252},
    {"MAC_CHARSET", 77, CodePage::MacRoman},
    {"SHIFTJIS_CHARSET", 128, CodePage::Cp932},
    {"HANGEUL_CHARSET", 129, CodePage::Cp949},
    {"HANGUL_CHARSET", 129, CodePage::Cp949},
    {"JOHAB_CHARSET", 130, CodePage::Johab},
    {"GB2312_CHARSET", 134, CodePage::Cp936},
    {"CHINESEBIG5_CHARSET", 136, CodePage::Cp950},
    {"GREEK_CHARSET", 161, CodePage::Cp1253},
    {"TURKISH_CHARSET", 162, CodePage::Cp1254},
    {"VIETNAMESE_CHARSET", 163, CodePage::Cp1258},
    {"HEBREW_CHARSET", 177, CodePage::Cp1255},
    {"ARABIC_CHARSET", 178, CodePage::Cp1256},
    {"BALTIC_CHARSET", 186, CodePage::Cp1257},
    {"RUSSIAN_CHARSET", 204, CodePage::Cp1251},
    {"THAI_CHARSET", 222, CodePage::Cp874},
    {"EASTEUROPE_CHARSET", 238, CodePage::Cp1250},
    {"OEM_CHARSET", 255, CodePage::Cp437},
};

// iconv's names, by CodePage.
constexpr const char* kIconvNames[kCodePages] = {
    "CP1252", "CP1250", "CP1251", "CP1253", "CP1254", "CP1255", "CP1256", "CP1257",    "CP1258",
    "CP874",  "CP932",  "CP936",  "CP949",  "CP950",  "JOHAB",  "CP437",  "MACINTOSH", "UTF-8",
};

iconv_t Failed() { return reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)); }

// Calls on_bytes(bytes) for each run of quoted bytes and on_code(code,
// digits) for each #code of a string's spelling, in order; skips the white
// space and `+` between parts. The parser has checked the spelling.
template <class OnBytes, class OnCode>
void WalkSpelling(std::string_view s, OnBytes&& on_bytes, OnCode&& on_code) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '\'') {
      std::size_t start = ++i;
      while (i < s.size()) {
        if (s[i] != '\'') {
          ++i;
          continue;
        }
        if (i + 1 < s.size() && s[i + 1] == '\'') {
          on_bytes(s.substr(start, i + 1 - start));  // up to one of the two quotes
          i += 2;
          start = i;
          continue;
        }
        break;
      }
      on_bytes(s.substr(start, i - start));
      ++i;  // the closing quote
    } else if (s[i] == '#') {
      ++i;
      const bool hex = i < s.size() && s[i] == '$';
      if (hex) ++i;
      const std::size_t start = i;
      std::uint32_t code = 0;
      while (i < s.size() && (hex ? IsHexDigit(s[i]) : IsAsciiDigit(s[i]))) {
        if (code <= 0x10FFFF)
          code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(HexDigitValue(s[i]));
        ++i;
      }
      on_code(code, i - start);
    } else {
      ++i;
    }
  }
}

bool IsHighSurrogate(std::uint32_t code) { return code >= 0xD800 && code <= 0xDBFF; }

}  // namespace

std::optional<CodePage> CharsetCodePage(const TFormValue& value) {
  if (value.kind == TFormValueKind::Identifier) {
    for (const Charset& c : kCharsets)
      if (SameText(value.text, c.name)) return c.page;
    return std::nullopt;
  }
  if (value.kind == TFormValueKind::Integer) {
    for (const Charset& c : kCharsets)
      if (value.integer == c.number) return c.page;
    // A number the framework does not name: its default code page.
    return CodePage::Cp1252;
  }
  return std::nullopt;
}

CodePage ObjectCodePage(const TFormObject& object, CodePage enclosing) {
  bool parent_font = true;
  for (const TFormProperty& line : object.properties) {
    // Most lines begin with neither letter: one comparison each.
    const char first = line.name.empty() ? '\0' : line.name.front();
    if (first == 'F' || first == 'f') {
      if (SameText(line.name, "Font.Charset"))
        if (std::optional<CodePage> page = CharsetCodePage(line.value)) return *page;
    } else if (first == 'P' || first == 'p') {
      if (SameText(line.name, "ParentFont") && line.value.kind == TFormValueKind::Identifier)
        parent_font = !SameText(line.value.text, "False");
    }
  }
  return parent_font ? enclosing : CodePage::Cp1252;
}

bool IsAscii(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

TextDecoder::~TextDecoder() {
  for (void* converter : converters_)
    if (converter != nullptr && converter != Failed()) iconv_close(converter);
}

std::string TextDecoder::Decode(const TFormValue& value, std::string_view text, CodePage page) {
  if (value.end <= value.begin || value.end > text.size() || IsAscii(value.text)) return value.text;
  return DecodeSpelling(text.substr(value.begin, value.end - value.begin), page);
}

std::string TextDecoder::DecodeSpelling(std::string_view spelling, CodePage page) {
  // A string with a code above 255 was written by a designer that writes
  // every character by its Unicode code: its #128..#255 are codes too.
  bool unicode = page == CodePage::Utf8;
  WalkSpelling(
      spelling, [](std::string_view) {},
      [&](std::uint32_t code, std::size_t) { unicode = unicode || code > 0xFF; });
  std::string out;
  std::string bytes;       // 8-bit characters waiting for their conversion
  std::uint32_t high = 0;  // the first half of a UTF-16 pair, while waiting for the second
  WalkSpelling(
      spelling, [&](std::string_view run) { bytes += run; },
      [&](std::uint32_t code, std::size_t digits) {
        // Four digits or more (#0233) is how this framework writes a
        // Unicode character below 256.
        if (!unicode && digits < 4 && code <= 0xFF) {
          bytes += static_cast<char>(code);
          return;
        }
        Convert(bytes, page, out);
        bytes.clear();
        if (IsHighSurrogate(code)) {
          high = code;
          return;
        }
        if (high != 0) {
          code = 0x10000 + ((high - 0xD800) << 10) + (code - 0xDC00);
          high = 0;
        }
        AppendUtf8(out, code);
      });
  Convert(bytes, page, out);
  return out;
}

void TextDecoder::Convert(std::string_view bytes, CodePage page, std::string& out) {
  if (page == CodePage::Utf8 || IsAscii(bytes)) {
    out += bytes;
    return;
  }
  void*& slot = converters_[static_cast<std::size_t>(page)];
  if (slot == nullptr) slot = iconv_open("UTF-8", kIconvNames[static_cast<std::size_t>(page)]);
  if (slot == Failed()) {
    // The C library lacks the code page: the 8-bit characters are unknown.
    for (char c : bytes)
      if (static_cast<unsigned char>(c) < 0x80)
        out += c;
      else
        out += kReplacementCharacter;
    return;
  }
  iconv_t converter = slot;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  // iconv's input is not const in its declaration; it only reads it.
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  // A byte gives at most one character of four bytes here (no code page
  // turns a byte into more than one character in UTF-8 of that length).
  char buffer[256];
  while (in_left > 0) {
    char* to = buffer;
    std::size_t to_left = sizeof buffer;
    const std::size_t done = iconv(converter, &in, &in_left, &to, &to_left);
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // A byte (or the end of a sequence) the code page has no character for.
    out += kReplacementCharacter;
    ++in;
    --in_left;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  char* to = buffer;
  std::size_t to_left = sizeof buffer;
  iconv(converter, nullptr, nullptr, &to, &to_left);
  out.append(buffer, static_cast<std::size_t>(to - buffer));
}

}  // namespace vcl::forms
