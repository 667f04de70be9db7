/*
 * Holds small text helpers: comparing and changing case, checking identifiers, and checking,
 * repairing, splitting and converting UTF-8. ScanUtf8 alone decides what a valid sequence is, and
 * the functions that check, replace, split or decode rely on the lengths it reports. Where text is
 * repaired or split, a malformed run becomes one kReplacementCharacter instead of an error.
 */
#include "vcl/sysutils.h"

#include <algorithm>

#include "vcl/ascii.h"

namespace vcl {

// A path ending in a slash gives an empty name: "a/b" gives "b", "a/" gives "".
std::string ExtractFileName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameText(std::string_view a, std::string_view b) {
  // The sizes must be compared first, because this form of std::equal reads as many characters of
  // `b` as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
  return out;
}

bool IsValidIdent(std::string_view text) {
  // The test for empty text comes first, since front() needs at least one character.
  if (text.empty() || !IsIdentStart(text.front())) return false;
  return std::all_of(text.begin() + 1, text.end(), IsIdentChar);
}

namespace {

// How many bytes from `at` keep to the UTF-8 rules (at least 1), and
// whether they make a whole character. When they do not, they are the
// maximal subpart that Unicode replaces by one U+FFFD: the longest start of
// some valid sequence, or the one byte that begins none.
struct Utf8Run {
  std::size_t length;
  bool whole;
};

// `at` must lie inside the text. For the bytes E2 82 41 the result is length 2, not whole: 41
// cannot continue the sequence, so the caller's next scan starts there.
Utf8Run ScanUtf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {1, true};
  std::size_t length = 0;
  // These bounds narrow only the second byte; later ones may be anything from 80 to BF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return {1, false};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i >= text.size()) return {i, false};
    const unsigned char b = byte(at + i);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return {i, false};
  }
  return {length, true};
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const Utf8Run run = ScanUtf8(text, at);
  return run.whole ? run.length : 0;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
  std::size_t at = FindInvalidUtf8(text);
  if (at == std::string_view::npos) return std::string(text);
  std::string out(text.substr(0, at));
  // A replacement takes three bytes, so a single bad byte adds two; text with more of them may
  // still reallocate.
  out.reserve(text.size() + 2);
  while (at < text.size()) {
    const Utf8Run run = ScanUtf8(text, at);
    if (run.whole)
      out.append(text.substr(at, run.length));
    else
      out.append(kReplacementCharacter);
    // A run is at least one byte long, so the loop moves on even over bad input.
    at += run.length;
  }
  return out;
}

// The views point into `text` or at kReplacementCharacter, so the caller must keep the text alive
// while using them.
std::vector<std::string_view> Utf8Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  characters.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Run run = ScanUtf8(text, at);
    characters.push_back(run.whole ? text.substr(at, run.length) : kReplacementCharacter);
    at += run.length;
  }
  return characters;
}

std::size_t FindInvalidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) return at;
    at += length;
  }
  return std::string_view::npos;
}

// U+20AC takes the three-byte branch and gives E2 82 AC. The surrogate test has to precede that
// branch, whose range contains the surrogates.
void AppendUtf8(std::string& out, char32_t code) {
  const auto put = [&out](char32_t bits) { out += static_cast<char>(bits); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xC0 | (code >> 6));
    put(0x80 | (code & 0x3F));
  } else if (code >= 0xD800 && code <= 0xDFFF) {
    out += kReplacementCharacter;
  } else if (code < 0x10000) {
    put(0xE0 | (code >> 12));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  } else if (code <= 0x10FFFF) {
    put(0xF0 | (code >> 18));
    put(0x80 | ((code >> 12) & 0x3F));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  } else {
    out += kReplacementCharacter;
  }
}

// Expects exactly one whole character; empty, malformed or longer input gives U+FFFD.
char32_t DecodeUtf8(std::string_view character) {
  constexpr char32_t kReplacement = 0xFFFD;
  if (character.empty() || Utf8SequenceLength(character, 0) != character.size())
    return kReplacement;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
  if (character.size() == 1) return byte(0);
  // The lead byte keeps 5, 4 or 3 bits for 2, 3 or 4 bytes; each byte after
  // it adds 6.
  char32_t code = byte(0) & (0x7FU >> character.size());
  // For E2 82 AC the code goes from 2 to 0x82 to 0x20AC.
  for (std::size_t i = 1; i < character.size(); ++i) code = (code << 6) | (byte(i) & 0x3FU);
  return code;
}

// Counts the bytes that do not continue a sequence, which is the number of characters only in
// valid text: a stray 80 adds nothing here, yet Utf8Characters lists it as one.
std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace vcl
