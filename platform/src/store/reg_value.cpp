/*
 * Builds registry values from typed data or from stored bytes, and turns them back into kind
 * numbers, string lists and display text. The two integer types carry their payload in number and
 * number64, while the others keep theirs in text. Untyped is the way in from a stored kind and its
 * bytes: it passes data of the right size to the typed builders and keeps the rest as rdUnknown
 * with its kind, so that RegistryType gives the same kind back.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "store/value_conversion.h"
#include "vcl/ascii.h"
#include "vcl/hive.h"

namespace vcl {

using store::kBinaryKind;
using store::kExpandStringKind;
using store::kInt64Kind;
using store::kIntegerKind;
using store::kMultiStringKind;
using store::kStringKind;

namespace {

TRegValue Make(TRegDataType type, std::string text) {
  TRegValue value;
  value.type = type;
  value.text = std::move(text);
  return value;
}

// Little-endian, as the registry keeps its numbers.
std::uint64_t LittleEndian(const std::string& bytes) {
  std::uint64_t number = 0;
  // Runs from the last byte, the most significant one, down to the first: 2C 01 00 00 gives 0, 0,
  // 1 and then 1 * 256 + 44 = 300.
  for (std::size_t i = bytes.size(); i-- > 0;)
    number = (number << 8) | static_cast<unsigned char>(bytes[i]);
  return number;
}

}  // namespace

TRegValue TRegValue::String(std::string text) { return Make(rdString, std::move(text)); }

TRegValue TRegValue::Integer(std::int32_t number) {
  TRegValue value;
  value.type = rdInteger;
  value.number = number;
  return value;
}

TRegValue TRegValue::ExpandString(std::string text) {
  return Make(rdExpandString, std::move(text));
}

TRegValue TRegValue::MultiString(const std::vector<std::string>& strings) {
  std::string joined;
  bool first = true;
  for (const std::string& string : strings) {
    // Strings() cannot give back an empty string, as it skips doubled NULs, so {"a", "", "b"} is
    // stored just as {"a", "b"} is.
    if (string.empty()) continue;
    if (!first) joined += '\0';
    joined += string;
    first = false;
  }
  return Make(rdMultiString, std::move(joined));
}

TRegValue TRegValue::Int64(std::int64_t number) {
  TRegValue value;
  value.type = rdInt64;
  value.number64 = number;
  return value;
}

TRegValue TRegValue::Binary(std::string bytes) { return Make(rdBinary, std::move(bytes)); }

TRegValue TRegValue::Untyped(std::uint32_t kind, std::string bytes) {
  switch (kind) {
    case kStringKind:
      return String(std::move(bytes));
    case kExpandStringKind:
      return ExpandString(std::move(bytes));
    case kBinaryKind:
      return Binary(std::move(bytes));
    case kMultiStringKind: {
      // Splitting and rejoining drops terminators and doubled NULs. The bytes a, NUL, b, NUL, NUL
      // thus become the text MultiString({"a", "b"}) makes, and operator== finds the two equal.
      TRegValue value = Make(rdMultiString, std::move(bytes));
      return MultiString(value.Strings());
    }
    case kIntegerKind:
      // A number of the wrong size is not an error: it leaves the switch and is kept byte for byte
      // as rdUnknown.
      if (bytes.size() == 4)
        return Integer(static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(bytes))));
      break;
    case kInt64Kind:
      if (bytes.size() == 8) return Int64(static_cast<std::int64_t>(LittleEndian(bytes)));
      break;
    default:
      break;
  }
  TRegValue value = Make(rdUnknown, std::move(bytes));
  value.kind = kind;
  return value;
}

std::uint32_t TRegValue::RegistryType() const {
  switch (type) {
    case rdString:
      return kStringKind;
    case rdInteger:
      return kIntegerKind;
    case rdExpandString:
      return kExpandStringKind;
    case rdMultiString:
      return kMultiStringKind;
    case rdInt64:
      return kInt64Kind;
    case rdBinary:
      return kBinaryKind;
    case rdUnknown:
      return kind;
  }
  return kind;
}

std::vector<std::string> TRegValue::Strings() const {
  std::vector<std::string> strings;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\0', start);
    // The last string needs no NUL after it.
    if (end == std::string::npos) end = text.size();
    if (end > start) strings.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return strings;
}

std::string TRegValue::AsString() const {
  switch (type) {
    case rdInteger:
      return std::to_string(number);
    case rdInt64:
      return std::to_string(number64);
    case rdMultiString: {
      std::string lines;
      for (const std::string& string : Strings()) {
        // Testing for empty text is enough to place the separators, because Strings() returns no
        // empty strings.
        if (!lines.empty()) lines += '\n';
        lines += string;
      }
      return lines;
    }
    case rdBinary:
    case rdUnknown: {
      std::string hex;
      for (const char c : text) {
        if (!hex.empty()) hex += ',';
        AppendHexByte(hex, static_cast<unsigned char>(c));
      }
      return hex;
    }
    case rdString:
    case rdExpandString:
      break;
  }
  return text;
}

bool TRegValue::operator==(const TRegValue& other) const {
  // Types must match before any payload is compared, so a three-byte integer kept as rdUnknown
  // never equals an rdInteger.
  if (type != other.type) return false;
  switch (type) {
    case rdInteger:
      return number == other.number;
    case rdInt64:
      return number64 == other.number64;
    case rdUnknown:
      return kind == other.kind && text == other.text;
    default:
      return text == other.text;
  }
}

}  // namespace vcl
