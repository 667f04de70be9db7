#include "vcl/editmask.h"

namespace vcl {

TMaskedText::TMaskedText(TEditMask mask)
    : mask_(std::move(mask)), cells_(mask_.Positions().size()) {}

void TMaskedText::Clear() {
  for (auto& cell : cells_) cell.reset();
}

void TMaskedText::Place(std::size_t index, char c) {
  if (index < cells_.size()) cells_[index] = mask_.Fit(index, c);
}

std::string TMaskedText::Text() const {
  if (!mask_.SavesLiterals()) {
    // The input positions up to the last filled one: the unfilled ones
    // after it are no part of the value (an empty box is "", not a row of
    // spaces). One before it stays a space, so that SetText puts every
    // character back in its position.
    std::string input = Input();
    input.erase(input.find_last_not_of(' ') + 1);
    return input;
  }
  std::string text;
  text.reserve(cells_.size());
  const auto& positions = mask_.Positions();
  for (std::size_t i = 0; i < cells_.size(); ++i)
    text += positions[i].IsInput() ? cells_[i].value_or(' ') : positions[i].literal;
  return text;
}

void TMaskedText::SetText(std::string_view text) {
  if (!mask_.SavesLiterals()) {
    SetInput(text);
    return;
  }
  Clear();
  const auto& positions = mask_.Positions();
  for (std::size_t k = 0; k < text.size() && k < cells_.size(); ++k)
    if (positions[k].IsInput()) Place(k, text[k]);
}

std::string TMaskedText::EditText() const {
  std::string text;
  text.reserve(cells_.size());
  const auto& positions = mask_.Positions();
  for (std::size_t i = 0; i < cells_.size(); ++i)
    text += positions[i].IsInput() ? cells_[i].value_or(mask_.Blank()) : positions[i].literal;
  return text;
}

void TMaskedText::SetEditText(std::string_view text) {
  Clear();
  const auto& positions = mask_.Positions();
  for (std::size_t k = 0; k < text.size() && k < cells_.size(); ++k)
    if (positions[k].IsInput() && text[k] != mask_.Blank()) Place(k, text[k]);
}

std::string TMaskedText::Input() const {
  std::string input;
  const auto& positions = mask_.Positions();
  for (std::size_t i = 0; i < cells_.size(); ++i)
    if (positions[i].IsInput()) input += cells_[i].value_or(' ');
  return input;
}

void TMaskedText::SetInput(std::string_view input) {
  Clear();
  const auto& positions = mask_.Positions();
  std::size_t next = 0;
  for (std::size_t i = 0; i < cells_.size() && next < input.size(); ++i)
    if (positions[i].IsInput()) Place(i, input[next++]);
}

bool TMaskedText::IsEmpty() const {
  for (const auto& cell : cells_)
    if (cell) return false;
  return true;
}

std::optional<std::size_t> TMaskedText::FirstMissing() const {
  const auto& positions = mask_.Positions();
  for (std::size_t i = 0; i < cells_.size(); ++i)
    if (positions[i].IsInput() && positions[i].required && !cells_[i]) return i;
  return std::nullopt;
}

}  // namespace vcl
