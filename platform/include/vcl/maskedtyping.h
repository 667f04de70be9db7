// How a user's edit of a masked edit maps onto the mask's positions: the
// typing rule that a widget toolkit's line edit and the command line share.
//
// The widget shows EditText: one character per position, literals as they
// stand, empty input positions as the blank character. A line edit inserts
// and deletes characters, which would shift every later position; a masked
// edit instead overwrites. This turns the widget's text after an edit back
// into an EditText of the mask's length, to hand to TMaskEdit::SetEditText.
// Texts are UTF-8 and everything counts characters (code points), as a
// position holds one: a widget toolkit that counts otherwise (UTF-16 units)
// converts its cursor.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "vcl/editmask.h"
#include "vcl/export.h"

namespace vcl {

struct MaskedEdit {
  std::string edit_text;  // one character per position of the mask
  std::size_t cursor;     // where the cursor goes afterwards, in characters
};

// `before` is the EditText the widget showed, `after` the widget's text
// after the user's edit and `cursor` the widget's cursor then, in
// characters of `after` (just after what was typed or pasted). The edit is taken as the run of
// `before` that was removed and the run of `after` that was put in its place:
//   - removed input positions become empty (the blank character);
//   - each character put in goes to the next position from the start of
//     the run (from the first empty input position when the run starts
//     past the last position): a literal position is passed over (and the character used up
//     when it is that literal), an input position takes the character when
//     the mask allows it there; a character it does not allow is dropped;
//     characters past the last position are dropped;
//   - control characters (below U+0020, U+007F..U+009F) are dropped; any
//     other character, ASCII or not, takes one position.
// The cursor goes after the last character placed (or literal typed) and
// past the literals that follow it; after a deletion, or when nothing was
// placed, it stays at the start of the run. The model still decides: the caller passes the
// result to SetEditText and shows what the control then holds.
VCL_API MaskedEdit MergeMaskedEdit(const vcl::TEditMask& mask, std::string_view before,
                                   std::string_view after, std::size_t cursor);

// What typing `typed` into an empty box gives: the EditText after
// MergeMaskedEdit of `typed` over the blank EditText, cursor at the end.
VCL_API std::string TypeIntoMask(const vcl::TEditMask& mask, std::string_view typed);

}  // namespace vcl
