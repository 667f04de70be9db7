#include "forms/string_literal.h"

namespace vcl::forms {

void AppendCharCode(std::string& out, std::uint32_t code) {
  if (code <= 0xFF) {
    out += static_cast<char>(code);
  } else if (code <= 0x7FF) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code <= 0xFFFF) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

namespace {

// Builds the parts of a literal one piece at a time, opening and closing
// quotes as runs begin and end.
class LiteralBuilder {
 public:
  explicit LiteralBuilder(std::size_t width) : width_(width) {}

  void AddPrintable(char c) {
    std::string piece = c == '\'' ? "''" : std::string(1, c);
    // Room for the piece and the closing quote (and the opening one).
    std::size_t need = piece.size() + (quoted_ ? 1 : 2);
    if (!Fits(need)) Break();
    if (!quoted_) {
      part_ += '\'';
      quoted_ = true;
    }
    part_ += piece;
  }

  void AddCode(unsigned char byte) {
    std::string piece = "#" + std::to_string(byte);
    CloseQuote();
    if (!Fits(piece.size())) Break();
    part_ += piece;
  }

  std::vector<std::string> Finish() {
    CloseQuote();
    if (!part_.empty() || parts_.empty()) parts_.push_back(part_.empty() ? "''" : part_);
    return std::move(parts_);
  }

 private:
  bool Fits(std::size_t need) const {
    return width_ == 0 || part_.empty() || part_.size() + need <= width_;
  }
  void CloseQuote() {
    if (quoted_) part_ += '\'';
    quoted_ = false;
  }
  void Break() {
    CloseQuote();
    parts_.push_back(std::move(part_));
    part_.clear();
  }

  std::size_t width_;
  std::string part_;
  bool quoted_ = false;
  std::vector<std::string> parts_;
};

}  // namespace

std::vector<std::string> QuoteString(std::string_view bytes, std::size_t width) {
  LiteralBuilder builder(width);
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F)
      builder.AddPrintable(c);
    else
      builder.AddCode(byte);
  }
  return builder.Finish();
}

bool AppendPlainLiteral(std::string& out, std::string_view bytes, std::size_t width) {
  // One part holds the quotes and up to width - 2 characters.
  if (width != 0 && bytes.size() + 2 > width) return false;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '\'') return false;
  }
  out += '\'';
  out += bytes;
  out += '\'';
  return true;
}

}  // namespace vcl::forms
