// The characters of form text's strings: which code page a string's 8-bit
// characters are in (the component's Font.Charset), and UTF-8 from them.
//
// A form file of the component framework is 8-bit text. A string's
// characters written in quotes or as #128..#255 are bytes in the code page
// of the character set of the component's font; a code above 255 is a
// Unicode character. The parser keeps the bytes as written (vcl/formtext.h);
// the loader, which knows each object's character set, decodes a string
// from its spelling with the converters of the C library (iconv). The rules
// are in docs/forms.md, "Text and character sets".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vcl/formtext.h"

namespace vcl::forms {

// What a string's 8-bit characters are in.
enum class CodePage : std::uint8_t {
  Cp1252,  // ANSI_CHARSET, DEFAULT_CHARSET, SYMBOL_CHARSET, and any other
  Cp1250,
  Cp1251,
  Cp1253,
  Cp1254,
  Cp1255,
  Cp1256,
  Cp1257,
  Cp1258,
  Cp874,
  Cp932,
  Cp936,
  Cp949,
  Cp950,
  Johab,
  Cp437,
  MacRoman,
  Utf8,  // a file that begins with a UTF-8 byte order mark
};
constexpr std::size_t kCodePages = 18;

// The code page of a character set as a Font.Charset line writes it: a name
// (RUSSIAN_CHARSET, compared without case) or its number (204). nullopt for
// a value that is neither.
std::optional<CodePage> CharsetCodePage(const TFormValue& value);

// The code page of an object's own strings, given the one of the object
// that encloses it: its Font.Charset line when it has one; else, when it
// says ParentFont = False, the default character set's; else the enclosing
// object's.
CodePage ObjectCodePage(const TFormObject& object, CodePage enclosing);

// Whether the bytes are all 7-bit: such a string reads the same in every
// code page.
bool IsAscii(std::string_view bytes);

// Turns strings of form text into UTF-8; keeps a converter for each code
// page it has used.
class TextDecoder {
 public:
  TextDecoder() = default;
  ~TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  // The string `value` (a String value the parser read from `text`) in
  // UTF-8, its 8-bit characters taken in `page`. A string of 7-bit
  // characters, or one made in code, is its bytes as they stand.
  std::string Decode(const TFormValue& value, std::string_view text, CodePage page);
  // The same for a string's spelling as written: quoted parts, #codes, `+`.
  std::string DecodeSpelling(std::string_view spelling, CodePage page);

 private:
  // Appends `bytes` in `page` as UTF-8; a byte that the page does not
  // give a character for becomes U+FFFD.
  void Convert(std::string_view bytes, CodePage page, std::string& out);

  std::array<void*, kCodePages> converters_{};  // iconv_t, opened when first needed
};

}  // namespace vcl::forms
