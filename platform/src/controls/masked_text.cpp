#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "controls/mask_fit.h"
#include "vcl/editmask.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace {

// The length of the character that `lead` begins in valid UTF-8.
std::size_t CharacterLength(char lead) {
  const auto byte = static_cast<unsigned char>(lead);
  if (byte < 0x80) return 1;
  if (byte < 0xE0) return 2;
  return byte < 0xF0 ? 3 : 4;
}

// Calls visit(position, its character) for every position of `mask` in
// order; `contents` holds one valid character per position. When it has a
// byte per position, every character is one byte (the common case).
template <class Visit>
void EachPosition(const TEditMask& mask, std::string_view contents, Visit visit) {
  const auto& positions = mask.Positions();
  const bool one_byte = contents.size() == positions.size();
  std::size_t at = 0;
  for (const TMaskPosition& p : positions) {
    const std::size_t length = one_byte ? 1 : CharacterLength(contents[at]);
    visit(p, std::string_view(contents.data() + at, length));
    at += length;
  }
}

}  // namespace

// Clears the input positions and places `text` into them. Bytes that are
// not valid UTF-8 are read as U+FFFD.
template <TMaskedText::Placing placing>
bool TMaskedText::Place(std::string_view text) {
  const std::vector<std::uint8_t>& codes = mask_.codes_;
  const std::string& empty = mask_.EmptyText();
  const std::string& blank = mask_.Blank();
  std::string next = empty;

  if (empty.size() == codes.size()) {
    // Every position is one byte, so position k is byte k of the contents,
    // and each placed character overwrites the space there. That holds for
    // the text too while every byte read is ASCII (a character of its own).
    // Raw pointers: a store through the string's own would make the
    // compiler read every pointer and size again after each byte.
    const std::uint8_t* code = codes.data();
    const char* in = text.data();
    char* out = next.data();
    unsigned char read = 0;  // every byte read, or'ed together
    if constexpr (placing == Placing::Input) {
      const char* in_end = in + text.size();
      for (std::size_t k = 0; k < codes.size() && in != in_end; ++k) {
        if (code[k] == detail::kLiteralCode) continue;
        read |= static_cast<unsigned char>(*in);
        out[k] = detail::FitAscii(code[k], *in++);
      }
    } else {
      const int blank_byte = blank.size() == 1 ? static_cast<unsigned char>(blank.front()) : -1;
      const std::size_t end = std::min(codes.size(), text.size());
      for (std::size_t k = 0; k < end; ++k) {
        read |= static_cast<unsigned char>(in[k]);
        if (code[k] == detail::kLiteralCode) continue;
        if constexpr (placing == Placing::EditText)
          if (static_cast<unsigned char>(in[k]) == blank_byte) continue;
        out[k] = detail::FitAscii(code[k], in[k]);
      }
    }
    if (read < 0x80) return Replace(next);
  }

  // Character by character: each position takes its literal, a space, or
  // one character of `text`.
  std::string valid;
  if (FindInvalidUtf8(text) != std::string_view::npos) {
    valid = ReplaceInvalidUtf8(text);
    text = valid;
  }
  const auto& positions = mask_.Positions();
  next.clear();
  next.reserve(empty.size() + text.size());
  std::size_t from = 0;
  for (std::size_t k = 0; k < positions.size(); ++k) {
    const TMaskPosition& p = positions[k];
    std::string_view c;
    if ((placing != Placing::Input || p.IsInput()) && from < text.size()) {
      c = std::string_view(text.data() + from, CharacterLength(text[from]));
      from += c.size();
    }
    if (!p.IsInput()) {
      next += p.literal;
    } else if (c.size() == 1) {
      if constexpr (placing == Placing::EditText)
        if (c == blank) c = " ";
      next += detail::FitAscii(codes[k], c.front());
    } else if (c.size() > 1 && p.slot == TMaskSlot::Any &&
               (placing != Placing::EditText || c != blank)) {
      next += c;
    } else {
      next += ' ';
    }
  }
  return Replace(next);
}

TMaskedText::TMaskedText(TEditMask mask) : mask_(std::move(mask)), text_(mask_.EmptyText()) {}

bool TMaskedText::Replace(std::string& next) {
  if (next == text_) return false;
  text_ = std::move(next);
  return true;
}

std::string TMaskedText::Text() const {
  if (mask_.SavesLiterals()) return text_;
  // The input positions up to the last filled one: the unfilled ones after
  // it are no part of the value (an empty box is "", not a row of spaces).
  // One before it stays a space, so that SetText puts every character back
  // in its position.
  std::string input = Input();
  input.erase(input.find_last_not_of(' ') + 1);
  return input;
}

bool TMaskedText::SetText(std::string_view text) {
  if (!mask_.SavesLiterals()) return SetInput(text);
  return Place<Placing::Text>(text);
}

std::string TMaskedText::EditText() const {
  const std::string& blank = mask_.Blank();
  std::string text;
  text.reserve(text_.size() + (blank.size() - 1) * mask_.Positions().size());
  EachPosition(mask_, text_, [&](const TMaskPosition& p, std::string_view c) {
    text += p.IsInput() && c == " " ? std::string_view(blank) : c;
  });
  return text;
}

bool TMaskedText::SetEditText(std::string_view text) { return Place<Placing::EditText>(text); }

std::string TMaskedText::Input() const {
  std::string input;
  input.reserve(text_.size());
  EachPosition(mask_, text_, [&](const TMaskPosition& p, std::string_view c) {
    if (p.IsInput()) input += c;
  });
  return input;
}

bool TMaskedText::SetInput(std::string_view input) { return Place<Placing::Input>(input); }

// The literals never change, and empty input positions are spaces, as in
// the mask's own empty text.
bool TMaskedText::IsEmpty() const { return text_ == mask_.EmptyText(); }

std::optional<std::size_t> TMaskedText::FirstMissing() const {
  std::optional<std::size_t> missing;
  std::size_t k = 0;
  EachPosition(mask_, text_, [&](const TMaskPosition& p, std::string_view c) {
    if (!missing && p.IsInput() && p.required && c == " ") missing = k;
    ++k;
  });
  return missing;
}

}  // namespace vcl
