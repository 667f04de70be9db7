#include "forms/string_literal.h"

#include "vcl/sysutils.h"

namespace vcl::forms {

void AppendCharCode(std::string& out, std::uint32_t code) {
  if (code <= 0xFF)
    out += static_cast<char>(code);
  else
    AppendUtf8(out, code);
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

  void AddCode(unsigned char byte) { AddCodeText("#" + std::to_string(byte)); }

  // A character by its Unicode code, at least four digits.
  void AddCodePoint(std::uint32_t code) {
    std::string digits = std::to_string(code);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    AddCodeText("#" + digits);
  }

  void AddCodeText(const std::string& piece) {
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

std::vector<std::string> QuoteText(std::string_view utf8, std::size_t width) {
  LiteralBuilder builder(width);
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      if (byte >= 0x20 && byte < 0x7F)
        builder.AddPrintable(utf8[i]);
      else
        builder.AddCode(byte);
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(utf8, i);
    if (length == 0) {
      builder.AddCode(byte);
      ++i;
      continue;
    }
    const char32_t code = DecodeUtf8(utf8.substr(i, length));
    if (code > 0xFFFF) {
      // As UTF-16, which is how the component framework's designers write them.
      builder.AddCodePoint(0xD800 + ((code - 0x10000) >> 10));
      builder.AddCodePoint(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      builder.AddCodePoint(code);
    }
    i += length;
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
