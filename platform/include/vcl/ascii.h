// ASCII character classes, case folding and hex digits, for every area:
// names compare without regard to ASCII case, identifiers and mask positions
// take ASCII letters and digits. A byte above 0x7F is never a letter or a
// digit and folds to itself, whatever the C locale says.
#pragma once

#include <string>

namespace vcl {

constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
// What may begin an identifier: a letter or '_'.
constexpr bool IsIdentStart(char c) { return IsAsciiLetter(c) || c == '_'; }
// What may follow in an identifier: a letter, a digit or '_'.
constexpr bool IsIdentChar(char c) { return IsIdentStart(c) || IsAsciiDigit(c); }

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The value of a hex digit of either case, or -1 for any other character.
constexpr int HexDigitValue(char c) {
  if (IsAsciiDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
constexpr bool IsHexDigit(char c) { return HexDigitValue(c) >= 0; }

enum class THexCase { Lower, Upper };

// The hex digit of the low four bits of `value`.
constexpr char HexDigit(unsigned value, THexCase letter_case = THexCase::Lower) {
  return (letter_case == THexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef")[value & 0xF];
}

// Appends the two hex digits of `byte`, the high one first.
inline void AppendHexByte(std::string& out, unsigned char byte,
                          THexCase letter_case = THexCase::Lower) {
  out += HexDigit(byte >> 4U, letter_case);
  out += HexDigit(byte, letter_case);
}

}  // namespace vcl
