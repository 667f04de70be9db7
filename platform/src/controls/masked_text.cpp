#include "vcl/editmask.h"

#include <optional>
#include <vector>

namespace vcl {

namespace {

// The bytes a UTF-8 sequence starting with `lead` has in all; 1 for a byte
// that starts none.
std::size_t SequenceBytes(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// Each byte of a character takes a position, so the last positions may get
// only the first bytes of one: those are emptied, as a character that does
// not fit is left out whole.
void DropCutCharacter(const std::vector<TMaskPosition>& positions,
                      std::vector<std::optional<char>>& cells) {
  std::vector<std::size_t> tail;  // filled input cells from the end, back to a lead byte
  for (std::size_t i = cells.size(); i-- > 0;) {
    if (!positions[i].IsInput()) continue;
    if (!cells[i]) break;
    tail.push_back(i);
    auto byte = static_cast<unsigned char>(*cells[i]);
    if (byte < 0x80 || byte > 0xBF || tail.size() == 4) break;
  }
  if (tail.empty()) return;
  auto lead = static_cast<unsigned char>(*cells[tail.back()]);
  std::size_t needed = SequenceBytes(lead);
  if (needed == 1 || needed == tail.size()) return;
  for (std::size_t i : tail) cells[i].reset();
}

}  // namespace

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
  DropCutCharacter(positions, cells_);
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
  DropCutCharacter(positions, cells_);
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
  DropCutCharacter(positions, cells_);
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
