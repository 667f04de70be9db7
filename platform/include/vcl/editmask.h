// The edit mask engine behind TMaskEdit: parsing an edit mask and placing
// text into its positions.
//
// An edit mask has up to three fields separated by `;`:
//   1. the mask, one position per character except the directives;
//   2. `0` when literal characters are left out of Text; anything else,
//      or no field, keeps them;
//   3. the blank character shown for an empty position (its first
//      character; `_` when the field is missing or empty).
// Mask characters:
//   L a letter, required        l a letter, allowed
//   A a letter or digit, req.   a a letter or digit, allowed
//   C any character, required   c any character, allowed
//   0 a digit, required         9 a digit, allowed
//   # a digit or sign (+ -), allowed
//   > following positions upper case   < lower case   <> neither
//   \ the next character is a literal (a `\` at the very end stands for
//     itself)   _ a literal space   ! accepted, no effect
//   every other character is a literal. A `;` ends the mask field unless
//   it is escaped with `\`.
// A position holds one character (a code point, whatever its UTF-8 length),
// and a literal is one character too. Letters are the ASCII letters; any
// other character fits only C and c. Bytes that are not valid UTF-8, in a
// mask or a text, are read as U+FFFD, one per maximal invalid run. A space
// never fills a position: in Text an empty position reads as a space, so a
// space assigned means "empty".
//
// Nothing here raises or reads outside its data, whatever the mask or text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/export.h"

namespace vcl {

enum class TMaskSlot { Literal, Letter, LetterOrDigit, Any, Digit, DigitOrSign };
enum class TMaskCase { AsTyped, Upper, Lower };

struct TMaskPosition {
  TMaskSlot slot = TMaskSlot::Literal;
  std::string literal = " ";  // for TMaskSlot::Literal: one character
  bool required = false;
  TMaskCase letter_case = TMaskCase::AsTyped;

  bool IsInput() const { return slot != TMaskSlot::Literal; }
};

// A parsed edit mask. A mask without positions (the empty mask, among
// others) stands for a plain edit box.
class VCL_API TEditMask {
 public:
  TEditMask() = default;
  explicit TEditMask(std::string_view text);

  // The mask as given, all three fields.
  const std::string& Source() const { return source_; }
  // The first field, as given.
  const std::string& MaskField() const { return mask_field_; }
  bool IsPlain() const { return positions_.empty(); }
  bool SavesLiterals() const { return saves_literals_; }
  // One character.
  const std::string& Blank() const { return blank_; }
  const std::vector<TMaskPosition>& Positions() const { return positions_; }
  // What an empty box holds, one character per position: every literal as
  // it stands, every input position a space. Built once with the mask, it
  // is where placing a text starts.
  const std::string& EmptyText() const { return empty_text_; }

  // `character` (one character's UTF-8) as position `index` holds it (case
  // converted), or nullopt when the position is a literal, out of range, or
  // does not take it.
  std::optional<std::string> Fit(std::size_t index, std::string_view character) const;
  // What position `index` asks for, e.g. "a digit", for messages.
  std::string_view AsksFor(std::size_t index) const;

 private:
  std::string source_;
  std::string mask_field_;
  friend class TMaskedText;

  std::vector<TMaskPosition> positions_;
  std::string empty_text_;
  // Per position, its slot and letter case as one byte (see
  // controls/mask_fit.h): what placing a text reads.
  std::vector<std::uint8_t> codes_;
  bool saves_literals_ = true;
  std::string blank_ = "_";
};

// The contents of a masked edit: every position of a mask, each input
// position either empty or holding one character. Texts count characters,
// never bytes, so no mask position holds part of one.
class VCL_API TMaskedText {
 public:
  explicit TMaskedText(TEditMask mask = TEditMask());

  const TEditMask& Mask() const { return mask_; }

  // Literals kept: every position, literals as they stand, empty positions
  // as spaces. Literals left out: the input positions up to the last
  // filled one, empty ones before it as spaces (an empty box is "").
  std::string Text() const;
  // Clears the input positions, then places `text`: with literals kept,
  // character k goes to position k (skipped where the position is a literal);
  // without, the characters fill the input positions in order. A character
  // the position does not take leaves it empty; surplus characters are
  // dropped. Each setter tells whether the contents changed.
  bool SetText(std::string_view text);

  // Every position, empty ones as the blank character.
  std::string EditText() const;
  // Character k goes to position k; literal positions keep their literal,
  // the blank character and characters that do not fit leave the position
  // empty.
  bool SetEditText(std::string_view text);

  // The input positions in order, empty ones as spaces.
  std::string Input() const;
  // Clears the input positions and fills them in order from `input`.
  bool SetInput(std::string_view input);

  // Whether every input position is empty.
  bool IsEmpty() const;

  // Index of the first required input position that is empty, or nullopt.
  std::optional<std::size_t> FirstMissing() const;

 private:
  // How the characters of a text go to the positions.
  enum class Placing {
    Text,      // character k to position k, skipped at a literal
    EditText,  // the same, and the blank character leaves a position empty
    Input,     // the characters fill the input positions in order
  };
  template <Placing placing>
  bool Place(std::string_view text);
  // Takes `next` as the contents; whether they differ from the old ones.
  bool Replace(std::string& next);

  TEditMask mask_;
  // Every position in order, one character each: the literals as they
  // stand, an input position its character or a space when empty (a space
  // never fills one). This is Text with literals kept, so reading that is a
  // copy, and placing a text builds the next contents in one string.
  std::string text_;
};

}  // namespace vcl
