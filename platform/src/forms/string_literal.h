// String literals of the notation: 'quoted runs' and #code characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcl::forms {

// Appends the character of a #code: codes 0..255 are that byte; a code above
// 255 (a Unicode character, as newer designers write them) is its UTF-8
// encoding. `code` is at most 0x10FFFF and not a UTF-16 surrogate.
void AppendCharCode(std::string& out, std::uint32_t code);

// The bytes as a literal: printable ASCII in quotes (a quote doubled), every
// other byte as #nn. With `width` > 0 the literal is cut into parts of at most
// `width` characters (a part may run over only when one #nn does not fit),
// each a literal of its own, to be joined with `+`; with 0 it is one part.
// An empty string is the single part ''.
std::vector<std::string> QuoteString(std::string_view bytes, std::size_t width);

// Text in UTF-8 as a literal that reads back as the same characters
// whatever the character set (docs/forms.md, "Text and character sets"):
// printable ASCII in quotes, other 7-bit characters as #nn, every other
// character as its Unicode code written with at least four digits (#0233
// for U+00E9, #1081 for U+0439; beyond U+FFFF a UTF-16 pair,
// #55357#56832). A byte that is not part of valid UTF-8 is #nn, read back
// in the code page. Cut into parts at `width` as QuoteString does.
std::vector<std::string> QuoteText(std::string_view utf8, std::size_t width);

// The common case of QuoteString without building its parts: when the bytes
// are printable ASCII without a quote and make one part at `width`, appends
// that part ('bytes') to `out` and returns true; otherwise appends nothing
// and returns false.
bool AppendPlainLiteral(std::string& out, std::string_view bytes, std::size_t width);

}  // namespace vcl::forms
