#include "vcl/maskedtyping.h"

#include <algorithm>
#include <vector>

#include "vcl/sysutils.h"

namespace vcl {

namespace {

using Characters = std::vector<std::string_view>;

bool IsLiteral(const vcl::TEditMask& mask, std::size_t index) {
  return !mask.Positions()[index].IsInput();
}

// Control characters (C0, DEL and C1) are keys, not text, and are never
// placed; every other character may be.
bool Typeable(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character.front());
  if (lead < 0x20 || lead == 0x7F) return false;
  return !(lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0);
}

// The first input position that shows the blank, or the size when none.
std::size_t FirstEmpty(const vcl::TEditMask& mask, const std::vector<std::string>& cells) {
  for (std::size_t k = 0; k < cells.size(); ++k)
    if (!IsLiteral(mask, k) && cells[k] == mask.Blank()) return k;
  return cells.size();
}

}  // namespace

MaskedEdit MergeMaskedEdit(const vcl::TEditMask& mask, std::string_view before_text,
                           std::string_view after_text, std::size_t cursor) {
  const Characters before = Utf8Characters(before_text);
  const Characters after = Utf8Characters(after_text);
  const std::size_t size = mask.Positions().size();
  std::vector<std::string> cells(size, mask.Blank());
  for (std::size_t k = 0; k < std::min(size, before.size()); ++k) cells[k] = before[k];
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
  const std::size_t inserted_end = after.size() - suffix;

  for (std::size_t k = prefix; k < std::min(removed_end, size); ++k)
    if (!IsLiteral(mask, k)) cells[k] = mask.Blank();

  // Typing past the last position (where a line edit puts the cursor when
  // the text is set, or when clicked to the right of it) starts at the
  // first empty input position instead, so that it is not lost.
  std::size_t at = prefix;
  if (at >= size && prefix < inserted_end) at = FirstEmpty(mask, cells);
  bool advanced = false;  // a character placed, or a literal typed
  for (std::size_t i = prefix; i < inserted_end; ++i) {
    const std::string_view c = after[i];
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
    if (std::optional<std::string> fitted = mask.Fit(at, c)) {
      cells[at++] = std::move(*fitted);
      advanced = true;
    }
  }

  MaskedEdit result{{}, std::min(prefix, size)};
  for (const std::string& cell : cells) result.edit_text += cell;
  if (advanced) {
    while (at < size && IsLiteral(mask, at)) ++at;
    result.cursor = at;
  }
  return result;
}

std::string TypeIntoMask(const vcl::TEditMask& mask, std::string_view typed) {
  TMaskedText empty(mask);
  return MergeMaskedEdit(mask, empty.EditText(), typed, Utf8Characters(typed).size()).edit_text;
}

}  // namespace vcl
