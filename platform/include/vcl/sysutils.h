// Small helpers on strings and file names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/export.h"

namespace vcl {

// The file name part of a path: what follows the last '/', extension kept.
VCL_API std::string ExtractFileName(const std::string& path);
// Equality without regard to ASCII case.
VCL_API bool SameText(std::string_view a, std::string_view b);
VCL_API std::string UpperCase(std::string_view text);
VCL_API std::string LowerCase(std::string_view text);
// A letter or underscore, then letters, digits and underscores.
VCL_API bool IsValidIdent(std::string_view text);

// The length of the valid UTF-8 sequence that starts at byte `at` (1 for
// ASCII), or 0 when the byte there does not begin one: a stray continuation
// byte, an overlong or surrogate form, a sequence cut short, a value above
// U+10FFFF. `at` must be inside `text`.
VCL_API std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);
// U+FFFD REPLACEMENT CHARACTER in UTF-8.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
// `text` with each maximal invalid subsequence replaced by one U+FFFD, as
// Unicode recommends (and Qt's fromUtf8 does): valid UTF-8 comes back as it
// is, and the result is always valid.
VCL_API std::string ReplaceInvalidUtf8(std::string_view text);
// The characters of `text` in order, each a view of its bytes in `text`;
// a maximal invalid subsequence is one character, kReplacementCharacter.
VCL_API std::vector<std::string_view> Utf8Characters(std::string_view text);
// The offset of the first byte of `text` that is not part of valid UTF-8,
// or std::string_view::npos when it is all valid.
VCL_API std::size_t FindInvalidUtf8(std::string_view text);
// The number of characters (code points) of valid UTF-8 `text`.
VCL_API std::size_t Utf8Length(std::string_view text);

// Appends `code` in UTF-8, one to four bytes. A value that is no Unicode
// character, a UTF-16 surrogate (U+D800..U+DFFF) or anything above
// U+10FFFF, appends kReplacementCharacter instead, so that what comes out
// is always valid.
VCL_API void AppendUtf8(std::string& out, char32_t code);
// The code point of `character`, one whole valid UTF-8 sequence (as
// Utf8SequenceLength measures them); anything else gives U+FFFD.
VCL_API char32_t DecodeUtf8(std::string_view character);

}  // namespace vcl
