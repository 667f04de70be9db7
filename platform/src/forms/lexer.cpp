/*
 * Splits form text into tokens on demand, moving one cursor (offset, line, column) over a view of
 * the caller's text, which has to outlive the lexer. Next() skips white space, lets NextToken()
 * choose a reader by the first character, and records the range the token covers. A reader starts
 * on its token's first character and leaves the cursor just past its last one. Binary data is the
 * exception to tokens: ReadBinary() has to be called right after the `{` token, since its hex
 * digits would otherwise be read as numbers and identifiers.
 */
#include "forms/lexer.h"

#include <charconv>
#include <limits>

#include "forms/problem.h"
#include "forms/string_literal.h"
#include "vcl/ascii.h"
#include "vcl/message.h"
#include "vcl/sysutils.h"

namespace vcl::forms {

namespace {

// The same characters SkipSpace() passes over; NextIsEquals() relies on this to look where Next()
// will.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
bool IsSymbol(char c) {
  switch (c) {
    case ':':
    case '=':
    case '[':
    case ']':
    case '(':
    case ')':
    case '<':
    case '>':
    case '{':
    case '}':
    case ',':
    // Reached only when no digit or `$` follows, as NextToken() tries numbers first. `-` is not a
    // symbol, so one standing alone is an unexpected character.
    case '+':
      return true;
    default:
      return false;
  }
}

// A character as a message shows it, quoted and escaped.
std::string Shown(char c) { return QuoteForMessage(std::string_view(&c, 1)); }

constexpr std::uint32_t kMaxCode = 0x10FFFF;
bool IsHighSurrogate(std::uint32_t code) { return code >= 0xD800 && code <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t code) { return code >= 0xDC00 && code <= 0xDFFF; }

}  // namespace

bool Token::IsWord(std::string_view word) const {
  return kind == TokenKind::Identifier && SameText(text, word);
}

std::string DescribeToken(const Token& token) {
  switch (token.kind) {
    case TokenKind::End:
      return "the end of the text";
    case TokenKind::Identifier:
    case TokenKind::Symbol:
      return QuoteForMessage(token.text);
    // Shown by value, so `$FF` reads as "integer 255", while a float is shown as written.
    case TokenKind::Integer:
      return "integer " + std::to_string(token.integer);
    case TokenKind::Float:
      return "number " + token.text;
    case TokenKind::String: {
      constexpr std::size_t kShown = 24;
      return "string " + QuoteForMessage(token.text, kShown);
    }
  }
  return "token";
}

Lexer::Lexer(std::string_view text) : text_(text) {
  // A byte order mark some editors put before UTF-8 text.
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_.offset = 3;
}

// Gives '\0' past the end, so callers can look ahead without checking bounds.
char Lexer::Ahead(std::size_t n) const {
  std::size_t i = at_.offset + n;
  return i < text_.size() ? text_[i] : '\0';
}

// Must not be called at the end of the text. Columns count bytes, so a character of several bytes
// in UTF-8 moves the column by as many.
void Lexer::Advance() {
  // The offset moves first, so Current() below is the character after `c`. In CR LF the CR
  // therefore only moves the column and the LF ends the line, which counts the pair once.
  char c = text_[at_.offset++];
  // CR LF, LF and a lone CR each end a line.
  if (c == '\n' || (c == '\r' && (AtEnd() || Current() != '\n'))) {
    ++at_.line;
    at_.column = 1;
  } else {
    ++at_.column;
  }
}

void Lexer::SkipSpace() {
  // Blanks, most of form text (the indent), move along the line alone.
  while (!AtEnd()) {
    const char c = Current();
    if (c == ' ' || c == '\t' || c == '\f') {
      ++at_.offset;
      ++at_.column;
    } else if (c == '\n' || c == '\r') {
      Advance();
    } else {
      return;
    }
  }
}

bool Lexer::NextIsEquals() const {
  // The symbol is one character, and no other token begins with it.
  std::size_t i = at_.offset;
  while (i < text_.size() && IsSpace(text_[i])) ++i;
  return i < text_.size() && text_[i] == '=';
}

Token Lexer::Next() {
  SkipSpace();
  // Taken after the white space, so the range covers the token alone; for End it is empty.
  const std::size_t offset = at_.offset;
  Token token = NextToken();
  token.offset = offset;
  token.end = at_.offset;
  return token;
}

Token Lexer::NextToken() {
  if (AtEnd()) {
    Token end;
    end.pos = Here();
    return end;
  }
  char c = Current();
  if (IsIdentStart(c)) return LexIdentifier();
  // Comes before the symbols so that a sign touching a digit or `$` belongs to the number: `+5` is
  // one Integer, `+ 5` a Symbol and an Integer.
  if (IsAsciiDigit(c) || c == '$' ||
      ((c == '-' || c == '+') && (IsAsciiDigit(Ahead(1)) || Ahead(1) == '$')))
    return LexNumber();
  if (c == '\'' || c == '#') return LexString();
  if (IsSymbol(c)) {
    Token token;
    token.kind = TokenKind::Symbol;
    token.pos = Here();
    token.text = std::string(1, c);
    Advance();
    return token;
  }
  throw FormProblem(Here(), "unexpected character " + Shown(c));
}

Token Lexer::LexIdentifier() {
  Token token;
  token.kind = TokenKind::Identifier;
  token.pos = Here();
  // An identifier stays on its line: the cursor moves by its length.
  const std::size_t start = at_.offset;
  std::size_t end = start;
  for (;;) {
    while (end < text_.size() && IsIdentChar(text_[end])) ++end;
    // A dot continues the identifier only when a name follows it.
    if (end + 1 < text_.size() && text_[end] == '.' && IsIdentStart(text_[end + 1]))
      ++end;
    else
      break;
  }
  token.text = std::string(text_.substr(start, end - start));
  at_.column += static_cast<int>(end - start);
  at_.offset = end;
  return token;
}

Token Lexer::LexNumber() {
  Token token;
  token.pos = Here();
  std::size_t start = at_.offset;
  bool negative = false;
  if (Current() == '-' || Current() == '+') {
    negative = Current() == '-';
    Advance();
  }
  bool hex = !AtEnd() && Current() == '$';
  bool real = false;
  if (hex) {
    Advance();
    while (!AtEnd() && IsHexDigit(Current())) Advance();
  } else {
    while (!AtEnd() && IsAsciiDigit(Current())) Advance();
    if (!AtEnd() && Current() == '.' && IsAsciiDigit(Ahead(1))) {
      real = true;
      Advance();
      while (!AtEnd() && IsAsciiDigit(Current())) Advance();
    }
    // An `e` counts as an exponent only with a digit after it or after its sign. In "2e" the `e`
    // is left to the loop below, which makes the whole run a malformed number.
    if (!AtEnd() && (Current() == 'e' || Current() == 'E') &&
        (IsAsciiDigit(Ahead(1)) ||
         ((Ahead(1) == '+' || Ahead(1) == '-') && IsAsciiDigit(Ahead(2))))) {
      real = true;
      Advance();
      if (Current() == '+' || Current() == '-') Advance();
      while (!AtEnd() && IsAsciiDigit(Current())) Advance();
    }
  }
  // A number runs into a letter or a dot: "12abc", "1.2.3", "$".
  while (!AtEnd() && (IsIdentChar(Current()) || Current() == '.')) Advance();
  token.text = std::string(text_.substr(start, at_.offset - start));

  std::string_view digits = text_.substr(start, at_.offset - start);
  if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
  if (hex) digits.remove_prefix(1);
  const char* first = digits.data();
  const char* last = digits.data() + digits.size();

  if (real) {
    token.kind = TokenKind::Float;
    // from_chars takes no leading '+'; the sign is applied below.
    auto [end, error] = std::from_chars(first, last, token.real);
    // Checked before the range: for "1e999" from_chars still consumes every character, so only a
    // run with something left over, such as "1.2.3", is called malformed.
    if (end != last || digits.empty())
      throw FormProblem(token.pos, "malformed number " + QuoteForMessage(token.text));
    if (error == std::errc::result_out_of_range)
      throw FormProblem(token.pos, "the number " + token.text + " is out of range");
    if (negative) token.real = -token.real;
    return token;
  }

  token.kind = TokenKind::Integer;
  std::uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(first, last, magnitude, hex ? 16 : 10);
  // A lone `$` leaves no digits, and then `end` equals `last`, so emptiness needs its own test.
  if (end != last || digits.empty())
    throw FormProblem(token.pos, "malformed number " + QuoteForMessage(token.text));
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // A negative number may be one larger in magnitude: -9223372036854775808 fits,
  // 9223372036854775808 does not. Hex follows the same limit, so `$FFFFFFFFFFFFFFFF` is refused
  // rather than read as -1. On overflow from_chars leaves `magnitude` at 0, hence the test of
  // `error`.
  if (error == std::errc::result_out_of_range || magnitude > kMax + (negative ? 1 : 0))
    throw FormProblem(token.pos, "the integer " + token.text + " does not fit in 64 bits");
  // Negated while unsigned, where it wraps, because the lowest 64-bit integer has no positive
  // counterpart to negate.
  token.integer =
      negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return token;
}

Token Lexer::LexString() {
  Token token;
  token.kind = TokenKind::String;
  token.pos = Here();
  while (!AtEnd() && (Current() == '\'' || Current() == '#')) {
    if (Current() == '\'') {
      LexQuoted(token.text);
      continue;
    }
    TFormPos at = Here();
    std::uint32_t code = LexCharCode();
    if (IsHighSurrogate(code) && !AtEnd() && Current() == '#') {
      // A character beyond U+FFFF arrives as two codes, a UTF-16 pair.
      Cursor before = at_;
      std::uint32_t low = LexCharCode();
      if (IsLowSurrogate(low)) {
        // For example #55357#56832 is D83D and DE00 in hex: 10000 + (3D << 10) + 200 gives 1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      } else {
        at_ = before;
      }
    }
    // Catches a low half that comes first and a high half with no low one directly after it; `at`
    // is the place of the first code.
    if (IsHighSurrogate(code) || IsLowSurrogate(code))
      throw FormProblem(at, "the character code #" + std::to_string(code) +
                                " is half of a UTF-16 surrogate pair without its other half");
    AppendCharCode(token.text, code);
  }
  return token;
}

void Lexer::LexQuoted(std::string& out) {
  TFormPos open = Here();
  Advance();  // the opening quote
  for (;;) {
    // Reported at the opening quote, since the missing quote could belong anywhere on the line.
    if (AtEnd() || Current() == '\n' || Current() == '\r')
      throw FormProblem(open,
                        "the string does not end on the line it begins; write #13#10 "
                        "for a line break");
    if (Current() == '\'') {
      // A quote ends the string unless another follows: 'It''s' gives It's, and '''' gives a
      // single quote.
      if (Ahead(1) != '\'') break;
      Advance();  // the first of a doubled quote
    }
    out += Current();
    Advance();
  }
  Advance();  // the closing quote
}

std::uint32_t Lexer::LexCharCode() {
  TFormPos at = Here();
  Advance();  // '#'
  bool hex = !AtEnd() && Current() == '$';
  if (hex) Advance();
  std::size_t start = at_.offset;
  while (!AtEnd() && (hex ? IsHexDigit(Current()) : IsAsciiDigit(Current()))) Advance();
  std::string_view digits = text_.substr(start, at_.offset - start);
  if (digits.empty())
    throw FormProblem(at, "expected a character code after \"#\", found " +
                              (AtEnd() ? std::string("the end of the text") : Shown(Current())));
  std::uint64_t code = 0;
  auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
  // An overflow leaves `code` at 0, which would pass the comparison, so `error` is tested too.
  if (error == std::errc::result_out_of_range || code > kMaxCode)
    throw FormProblem(at, "the character code #" + std::string(hex ? "$" : "") +
                              std::string(digits) + " is out of range (at most " +
                              std::to_string(kMaxCode) + ")");
  return static_cast<std::uint32_t>(code);
}

std::string Lexer::ReadBinary() {
  std::string bytes;
  int high = -1;  // the first digit of a pair, while waiting for the second
  for (;;) {
    // Runs before each digit, so white space may even split a pair: "0 A" is the single byte 0A.
    SkipSpace();
    if (AtEnd())
      throw FormProblem(Here(), "the binary data has no \"}\" before the end of the text");
    char c = Current();
    if (c == '}') {
      if (high >= 0) throw FormProblem(Here(), "the binary data has an odd number of hex digits");
      Advance();
      return bytes;
    }
    if (!IsHexDigit(c))
      throw FormProblem(Here(),
                        "expected a hex digit or \"}\" in the binary data, found " + Shown(c));
    if (high < 0) {
      high = HexDigitValue(c);
    } else {
      // The first digit is the upper half: "F0" gives 15 * 16 + 0 = 240.
      bytes += static_cast<char>(high * 16 + HexDigitValue(c));
      high = -1;
    }
    Advance();
  }
}

}  // namespace vcl::forms
