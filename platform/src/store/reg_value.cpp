#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "store/value_conversion.h"
#include "vcl/hive.h"

namespace vcl {

namespace {

constexpr std::uint32_t kStringKind = 1;
constexpr std::uint32_t kExpandStringKind = 2;
constexpr std::uint32_t kBinaryKind = 3;
constexpr std::uint32_t kIntegerKind = 4;
constexpr std::uint32_t kMultiStringKind = 7;
constexpr std::uint32_t kInt64Kind = 11;

TRegValue Make(TRegDataType type, std::string text) {
  TRegValue value;
  value.type = type;
  value.text = std::move(text);
  return value;
}

// Little-endian, as the registry keeps its numbers.
std::uint64_t LittleEndian(const std::string& bytes) {
  std::uint64_t number = 0;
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
      TRegValue value = Make(rdMultiString, std::move(bytes));
      return MultiString(value.Strings());
    }
    case kIntegerKind:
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
        if (!lines.empty()) lines += '\n';
        lines += string;
      }
      return lines;
    }
    case rdBinary:
    case rdUnknown: {
      static const char kDigits[] = "0123456789abcdef";
      std::string hex;
      for (const char c : text) {
        if (!hex.empty()) hex += ',';
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 0xF];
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

namespace store {

std::optional<std::string> ReadAsString(TRegValue value) {
  switch (value.type) {
    case rdString:
    case rdExpandString:
      return std::move(value.text);
    case rdInteger:
    case rdInt64:
      return value.AsString();
    default:
      return std::nullopt;
  }
}

std::optional<std::int32_t> ReadAsInteger(const TRegValue& value) {
  switch (value.type) {
    case rdInteger:
      return value.number;
    case rdInt64:
      if (value.number64 >= std::numeric_limits<std::int32_t>::min() &&
          value.number64 <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(value.number64);
      return std::nullopt;
    case rdString:
    case rdExpandString:
      return ParseInt32(value.text);
    default:
      return std::nullopt;
  }
}

bool IsNumberKind(std::int64_t kind) { return kind == kIntegerKind || kind == kInt64Kind; }

TRegValue ValueFromStored(std::int64_t kind, std::optional<std::int64_t> number,
                          std::string bytes) {
  if (kind == kIntegerKind && number && *number >= std::numeric_limits<std::int32_t>::min() &&
      *number <= std::numeric_limits<std::int32_t>::max())
    return TRegValue::Integer(static_cast<std::int32_t>(*number));
  if (kind == kInt64Kind && number) return TRegValue::Int64(*number);
  // Numbers of the wrong width, text or blobs under a number's type, and
  // kinds that no registry has (negative, beyond 32 bits) come from another
  // program: they are read as the text SQLite gives for them, never cut, so
  // ReadInteger falls back on its default and ReadString shows what is
  // there.
  if (IsNumberKind(kind) || kind < 0 || kind > std::numeric_limits<std::uint32_t>::max())
    return TRegValue::String(std::move(bytes));
  if (kind == kMultiStringKind) {
    TRegValue value;
    value.type = rdMultiString;
    value.text = std::move(bytes);
    return value;
  }
  return TRegValue::Untyped(static_cast<std::uint32_t>(kind), std::move(bytes));
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at == text.size()) return std::nullopt;
  const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                      : std::int64_t{std::numeric_limits<std::int32_t>::max()};
  std::int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    magnitude = magnitude * 10 + (text[at] - '0');
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace store
}  // namespace vcl
