#include "vcl/maskedtyping.h"

#include <algorithm>

namespace vcl {

namespace {

bool IsLiteral(const vcl::TEditMask& mask, std::size_t index) {
  return !mask.Positions()[index].IsInput();
}

// Typing puts in plain ASCII only: a masked position keeps one byte, and a
// byte above 127 alone is no UTF-8 character.
bool Typeable(char c) { return c >= 0x20 && c <= 0x7E; }

// The first input position that shows the blank, or the size when none.
std::size_t FirstEmpty(const vcl::TEditMask& mask, const std::string& edit_text) {
  for (std::size_t k = 0; k < edit_text.size(); ++k)
    if (!IsLiteral(mask, k) && edit_text[k] == mask.Blank()) return k;
  return edit_text.size();
}

}  // namespace

MaskedEdit MergeMaskedEdit(const vcl::TEditMask& mask, std::string_view before,
                           std::string_view after, std::size_t cursor) {
  const std::size_t size = mask.Positions().size();
  MaskedEdit result{std::string(before.substr(0, size)), 0};
  result.edit_text.resize(size, mask.Blank());
  cursor = std::min(cursor, after.size());

  // The changed run: what is left of the common prefix and suffix. The
  // suffix may not reach into what lies before the cursor, which is where
  // the typed text ends; that settles runs of equal characters.
  std::size_t suffix = 0;
  const std::size_t max_suffix = std::min(before.size(), after.size() - cursor);
  while (suffix < max_suffix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  std::size_t prefix = 0;
  const std::size_t max_prefix = std::min(before.size(), after.size()) - suffix;
  while (prefix < max_prefix && before[prefix] == after[prefix]) ++prefix;
  const std::size_t removed_end = before.size() - suffix;
  const std::string_view inserted = after.substr(prefix, after.size() - suffix - prefix);

  for (std::size_t k = prefix; k < std::min(removed_end, size); ++k)
    if (!IsLiteral(mask, k)) result.edit_text[k] = mask.Blank();

  // Typing past the last position (where a line edit puts the cursor when
  // the text is set, or when clicked to the right of it) starts at the
  // first empty input position instead, so that it is not lost.
  std::size_t at = prefix;
  if (at >= size && !inserted.empty()) at = FirstEmpty(mask, result.edit_text);
  bool advanced = false;  // a character placed, or a literal typed
  for (char c : inserted) {
    if (!Typeable(c)) continue;
    // Pass over literals; typing the literal itself uses the character up.
    bool used = false;
    while (at < size && IsLiteral(mask, at)) {
      used = mask.Positions()[at].literal == c;
      ++at;
      if (used) break;
    }
    if (used) {
      advanced = true;
      continue;
    }
    if (at >= size) continue;
    if (std::optional<char> fitted = mask.Fit(at, c)) {
      result.edit_text[at++] = *fitted;
      advanced = true;
    }
  }

  if (advanced) {
    while (at < size && IsLiteral(mask, at)) ++at;
    result.cursor = at;
  } else {
    result.cursor = std::min(prefix, size);
  }
  return result;
}

std::string TypeIntoMask(const vcl::TEditMask& mask, std::string_view typed) {
  TMaskedText empty(mask);
  return MergeMaskedEdit(mask, empty.EditText(), typed, typed.size()).edit_text;
}

}  // namespace vcl
