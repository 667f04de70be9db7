#include "vcl/editmask.h"

namespace vcl {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char ToCase(char c, TMaskCase letter_case) {
  if (letter_case == TMaskCase::Upper && c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  if (letter_case == TMaskCase::Lower && c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  return c;
}

bool Takes(TMaskSlot slot, char c) {
  switch (slot) {
    case TMaskSlot::Letter:
      return IsLetter(c);
    case TMaskSlot::LetterOrDigit:
      return IsLetter(c) || IsDigit(c);
    case TMaskSlot::Any:
      return true;
    case TMaskSlot::Digit:
      return IsDigit(c);
    case TMaskSlot::DigitOrSign:
      return IsDigit(c) || c == '+' || c == '-';
    case TMaskSlot::Literal:
      return false;
  }
  return false;
}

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
    std::string_view rest = text.substr(end + 1);
    std::size_t semi = rest.find(';');
    saves_literals_ = rest.substr(0, semi) != "0";
    if (semi != std::string_view::npos && semi + 1 < rest.size()) blank_ = rest[semi + 1];
  }

  TMaskCase letter_case = TMaskCase::AsTyped;
  auto literal = [this](char c) { positions_.push_back({TMaskSlot::Literal, c, false, {}}); };
  auto input = [this, &letter_case](TMaskSlot slot, bool required) {
    positions_.push_back({slot, ' ', required, letter_case});
  };
  const std::string& f = mask_field_;
  for (std::size_t k = 0; k < f.size(); ++k) {
    switch (f[k]) {
      case '\\':
        literal(k + 1 < f.size() ? f[++k] : '\\');
        break;
      case '>':
        letter_case = TMaskCase::Upper;
        break;
      case '<':
        if (k + 1 < f.size() && f[k + 1] == '>') {
          letter_case = TMaskCase::AsTyped;
          ++k;
        } else {
          letter_case = TMaskCase::Lower;
        }
        break;
      case '!':
        break;
      case '_':
        literal(' ');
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
}

std::optional<char> TEditMask::Fit(std::size_t index, char c) const {
  if (index >= positions_.size() || c == ' ') return std::nullopt;
  const TMaskPosition& p = positions_[index];
  char converted = ToCase(c, p.letter_case);
  if (!Takes(p.slot, converted)) return std::nullopt;
  return converted;
}

std::string_view TEditMask::Describe(std::size_t index) const {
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
