#include "vcl/editmask.h"

#include <string_view>
#include <vector>

#include "vcl/sysutils.h"

namespace vcl {

TMaskedText::TMaskedText(TEditMask mask)
    : mask_(std::move(mask)), cells_(mask_.Positions().size()) {}

void TMaskedText::Clear() {
  for (auto& cell : cells_) cell.clear();
}

void TMaskedText::Place(std::size_t index, std::string_view character) {
  if (index < cells_.size()) cells_[index] = mask_.Fit(index, character).value_or(std::string());
}

std::string_view TMaskedText::Shown(std::size_t index, std::string_view empty) const {
  const TMaskPosition& p = mask_.Positions()[index];
  if (!p.IsInput()) return p.literal;
  return cells_[index].empty() ? empty : std::string_view(cells_[index]);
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
  for (std::size_t i = 0; i < cells_.size(); ++i) text += Shown(i, " ");
  return text;
}

void TMaskedText::SetText(std::string_view text) {
  if (!mask_.SavesLiterals()) {
    SetInput(text);
    return;
  }
  Clear();
  const std::vector<std::string_view> characters = Utf8Characters(text);
  const auto& positions = mask_.Positions();
  for (std::size_t k = 0; k < characters.size() && k < cells_.size(); ++k)
    if (positions[k].IsInput()) Place(k, characters[k]);
}

std::string TMaskedText::EditText() const {
  std::string text;
  for (std::size_t i = 0; i < cells_.size(); ++i) text += Shown(i, mask_.Blank());
  return text;
}

void TMaskedText::SetEditText(std::string_view text) {
  Clear();
  const std::vector<std::string_view> characters = Utf8Characters(text);
  const auto& positions = mask_.Positions();
  for (std::size_t k = 0; k < characters.size() && k < cells_.size(); ++k)
    if (positions[k].IsInput() && characters[k] != mask_.Blank()) Place(k, characters[k]);
}

std::string TMaskedText::Input() const {
  std::string input;
  const auto& positions = mask_.Positions();
  for (std::size_t i = 0; i < cells_.size(); ++i)
    if (positions[i].IsInput()) input += Shown(i, " ");
  return input;
}

void TMaskedText::SetInput(std::string_view input) {
  Clear();
  const std::vector<std::string_view> characters = Utf8Characters(input);
  const auto& positions = mask_.Positions();
  std::size_t next = 0;
  for (std::size_t i = 0; i < cells_.size() && next < characters.size(); ++i)
    if (positions[i].IsInput()) Place(i, characters[next++]);
}

bool TMaskedText::IsEmpty() const {
  for (const auto& cell : cells_)
    if (!cell.empty()) return false;
  return true;
}

std::optional<std::size_t> TMaskedText::FirstMissing() const {
  const auto& positions = mask_.Positions();
  for (std::size_t i = 0; i < cells_.size(); ++i)
    if (positions[i].IsInput() && positions[i].required && cells_[i].empty()) return i;
  return std::nullopt;
}

}  // namespace vcl
