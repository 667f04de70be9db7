// Splits form text into tokens, keeping each token's line and column.
//
// Strings are decoded here: adjacent parts ('...' and #code, with no space
// between) form one String token; joining with `+` is the parser's business.
// Identifiers keep their dots ("Items.Strings", "Other.Name"). Faults raise
// FormProblem at the offending character, saying why the text cannot be read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vcl/formtext.h"

namespace vcl::forms {

enum class TokenKind {
  End,         // end of the text
  Identifier,  // text: as written
  Integer,     // integer
  Float,       // real; text: as written
  String,      // text: the decoded bytes
  Symbol,      // text: the one character, one of : = [ ] ( ) < > { } , +
};

struct Token {
  TokenKind kind = TokenKind::End;
  TFormPos pos;
  // Where the token's text lies: from `offset` up to (not including) `end`.
  std::size_t offset = 0;
  std::size_t end = 0;
  std::string text;
  std::int64_t integer = 0;
  double real = 0;

  bool Is(char symbol) const {
    return kind == TokenKind::Symbol && text.size() == 1 && text[0] == symbol;
  }
  // An identifier equal to `word`, ignoring case.
  bool IsWord(std::string_view word) const;
};

// How a token reads in a message: "\"end\"", "string \"abc\"", "the end of
// the text".
std::string DescribeToken(const Token& token);

class Lexer {
 public:
  explicit Lexer(std::string_view text);

  // The next token; End (repeatedly) once the text is used up.
  Token Next();
  // Whether the token Next() would return is the symbol `=`. It makes no
  // token and raises nothing: text that is wrong there is reported by the
  // Next() that reaches it.
  bool NextIsEquals() const;
  // Right after a `{` token: reads hex digit pairs (white space allowed) up
  // to and including the closing `}` and returns the bytes.
  std::string ReadBinary();
  // Where the next character to read lies in the text.
  std::size_t Offset() const { return at_.offset; }

 private:
  struct Cursor {
    std::size_t offset = 0;
    int line = 1;
    int column = 1;
  };

  bool AtEnd() const { return at_.offset >= text_.size(); }
  char Current() const { return text_[at_.offset]; }
  char Ahead(std::size_t n) const;
  TFormPos Here() const { return {at_.line, at_.column}; }
  void Advance();
  void SkipSpace();

  Token NextToken();
  Token LexIdentifier();
  Token LexNumber();
  Token LexString();
  void LexQuoted(std::string& out);
  std::uint32_t LexCharCode();

  std::string_view text_;
  Cursor at_;
};

}  // namespace vcl::forms
