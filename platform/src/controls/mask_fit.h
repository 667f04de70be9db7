// Which characters a mask position takes, shared by the mask and the
// contents that are placed into it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "vcl/ascii.h"
#include "vcl/editmask.h"

namespace vcl::detail {

// Whether `slot` takes the ASCII character `c` (any other character fits
// only TMaskSlot::Any).
constexpr bool Takes(TMaskSlot slot, char c) {
  switch (slot) {
    case TMaskSlot::Letter:
      return IsAsciiLetter(c);
    case TMaskSlot::LetterOrDigit:
      return IsAsciiLetter(c) || IsAsciiDigit(c);
    case TMaskSlot::Any:
      return true;
    case TMaskSlot::Digit:
      return IsAsciiDigit(c);
    case TMaskSlot::DigitOrSign:
      return IsAsciiDigit(c) || c == '+' || c == '-';
    case TMaskSlot::Literal:
      return false;
  }
  return false;
}

// A position's rule for one byte as a small number: its slot and letter
// case. TEditMask keeps one per position, so that placing a text reads a
// byte per position instead of the whole position.
constexpr std::uint8_t FitCode(TMaskSlot slot, TMaskCase letter_case) {
  return static_cast<std::uint8_t>(static_cast<int>(slot) * 3 + static_cast<int>(letter_case));
}
inline constexpr std::uint8_t kLiteralCode = FitCode(TMaskSlot::Literal, TMaskCase::AsTyped);
inline constexpr std::size_t kFitCodes = FitCode(TMaskSlot::DigitOrSign, TMaskCase::Lower) + 1;

// kFitTable[code][byte]: the ASCII character `byte` as a position of that
// code holds it (case converted), or a space when the position does not
// take it. A space never fills a position, so it gives a space: empty.
inline constexpr auto kFitTable = [] {
  std::array<std::array<char, 256>, kFitCodes> table{};
  for (int slot = 0; slot <= static_cast<int>(TMaskSlot::DigitOrSign); ++slot) {
    for (int letter_case = 0; letter_case <= static_cast<int>(TMaskCase::Lower); ++letter_case) {
      const auto s = static_cast<TMaskSlot>(slot);
      const auto l = static_cast<TMaskCase>(letter_case);
      for (int byte = 0; byte < 256; ++byte) {
        char c = static_cast<char>(byte);
        if (l == TMaskCase::Upper)
          c = AsciiUpper(c);
        else if (l == TMaskCase::Lower)
          c = AsciiLower(c);
        table[FitCode(s, l)][static_cast<std::size_t>(byte)] = Takes(s, c) ? c : ' ';
      }
    }
  }
  return table;
}();

// The ASCII character `c` as a position of `code` holds it, or a space.
constexpr char FitAscii(std::uint8_t code, char c) {
  return kFitTable[code][static_cast<unsigned char>(c)];
}

}  // namespace vcl::detail
