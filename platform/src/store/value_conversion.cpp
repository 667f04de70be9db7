#include "store/value_conversion.h"

#include <limits>

namespace vcl::store {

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

}  // namespace vcl::store
