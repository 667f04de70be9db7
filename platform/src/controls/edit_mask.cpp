/*
 * Parses the text of an edit mask into a list of positions and then tells, for one position at a
 * time, which characters fit. The constructor does all the parsing: it cuts off the mask field,
 * reads the two optional fields behind it, then walks the mask character by character with the
 * letter case in force. Fit and AsksFor work from that result, and Fit needs codes_ to hold one
 * code per position in the same order.
 */
#include "vcl/editmask.h"

#include "controls/mask_fit.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace {

// The mask field: up to the first `;` that no `\` escapes.
std::size_t MaskFieldEnd(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\')
      ++i;  // the escaped character, if any, belongs to the mask
    else if (text[i] == ';')
      return i;
  }
  return text.size();
}

}  // namespace

TEditMask::TEditMask(std::string_view text) : source_(text) {
  std::size_t end = MaskFieldEnd(text);
  mask_field_ = std::string(text.substr(0, end));
  if (end < text.size()) {
    // For `00;0;_` rest is `0;_`: the field `0` turns saves_literals_ off and `_` becomes the
    // blank. Any other second field, even an empty one, turns it on.
    std::string_view rest = text.substr(end + 1);
    std::size_t semi = rest.find(';');
    saves_literals_ = rest.substr(0, semi) != "0";
    if (semi != std::string_view::npos && semi + 1 < rest.size())
      blank_ = Utf8Characters(rest.substr(semi + 1)).front();
  }

  TMaskCase letter_case = TMaskCase::AsTyped;
  auto literal = [this](std::string_view c) {
    positions_.push_back({TMaskSlot::Literal, std::string(c), false, {}});
  };
  // letter_case is captured by reference, so each position keeps the case in force when it is
  // reached: in `>L<l` the first is Upper, the second Lower.
  auto input = [this, &letter_case](TMaskSlot slot, bool required) {
    positions_.push_back({slot, " ", required, letter_case});
  };
  // Character by character, so that a literal beyond ASCII is one position.
  const std::vector<std::string_view> f = Utf8Characters(mask_field_);
  for (std::size_t k = 0; k < f.size(); ++k) {
    switch (f[k].front()) {
      case '\\':
        // A `\` at the very end has nothing to escape and stands for itself.
        literal(k + 1 < f.size() ? f[++k] : "\\");
        break;
      case '>':
        letter_case = TMaskCase::Upper;
        break;
      case '<':
        // The pair `<>` must be tried before a lone `<`; the extra step past `>` keeps it from
        // switching to upper case.
        if (k + 1 < f.size() && f[k + 1] == ">") {
          letter_case = TMaskCase::AsTyped;
          ++k;
        } else {
          letter_case = TMaskCase::Lower;
        }
        break;
      case '!':
        break;
      case '_':
        literal(" ");
        break;
      case 'L':
        input(TMaskSlot::Letter, true);
        break;
      case 'l':
        input(TMaskSlot::Letter, false);
        break;
      case 'A':
        input(TMaskSlot::LetterOrDigit, true);
        break;
      case 'a':
        input(TMaskSlot::LetterOrDigit, false);
        break;
      case 'C':
        input(TMaskSlot::Any, true);
        break;
      case 'c':
        input(TMaskSlot::Any, false);
        break;
      case '0':
        input(TMaskSlot::Digit, true);
        break;
      case '9':
        input(TMaskSlot::Digit, false);
        break;
      case '#':
        input(TMaskSlot::DigitOrSign, false);
        break;
      default:
        literal(f[k]);
        break;
    }
  }
  codes_.reserve(positions_.size());
  for (const TMaskPosition& p : positions_) {
    empty_text_ += p.IsInput() ? " " : p.literal;
    codes_.push_back(detail::FitCode(p.slot, p.letter_case));
  }
}

std::optional<std::string> TEditMask::Fit(std::size_t index, std::string_view character) const {
  if (index >= positions_.size() || character.empty()) return std::nullopt;
  const TMaskPosition& p = positions_[index];
  if (!p.IsInput()) return std::nullopt;
  // More than one byte means a character beyond ASCII: an Any slot takes it unchanged, without
  // applying the letter case.
  if (character.size() > 1) {
    if (p.slot != TMaskSlot::Any) return std::nullopt;
    return std::string(character);
  }
  const char fitted = detail::FitAscii(codes_[index], character.front());
  // A space from FitAscii counts as a refusal.
  if (fitted == ' ') return std::nullopt;
  return std::string(1, fitted);
}

std::string_view TEditMask::AsksFor(std::size_t index) const {
  if (index >= positions_.size()) return "nothing";
  switch (positions_[index].slot) {
    case TMaskSlot::Letter:
      return "a letter";
    case TMaskSlot::LetterOrDigit:
      return "a letter or digit";
    case TMaskSlot::Any:
      return "a character";
    case TMaskSlot::Digit:
      return "a digit";
    case TMaskSlot::DigitOrSign:
      return "a digit or sign";
    case TMaskSlot::Literal:
      break;
  }
  return "its literal";
}

}  // namespace vcl
