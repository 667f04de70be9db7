#include "store/value_conversion.h"

#include <limits>

namespace vcl::store {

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

std::string StoredData::Bytes() const {
  return is_number ? std::to_string(number) : std::string(bytes);
}

StoredData StoredForm(const TRegValue& value) {
  StoredData data;
  data.kind = value.RegistryType();
  if (value.type == rdInteger || value.type == rdInt64) {
    data.is_number = true;
    data.number = value.type == rdInteger ? value.number : value.number64;
  } else {
    data.bytes = value.text;
  }
  return data;
}

StoredData StoredString(std::string_view text) {
  StoredData data;
  data.kind = kStringKind;
  data.bytes = text;
  return data;
}

StoredData StoredInteger(std::int32_t number) {
  StoredData data;
  data.kind = kIntegerKind;
  data.is_number = true;
  data.number = number;
  return data;
}

TRegValue ValueFromStored(const StoredData& data) {
  return ValueFromStored(data.kind, data.is_number ? std::optional(data.number) : std::nullopt,
                         data.Bytes());
}

namespace {

std::optional<std::int32_t> Fits32(std::int64_t number) {
  if (number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(number);
}

}  // namespace

// An integer's number when it fits 32 bits (ParseInt32 of its decimal text
// gives the same), else the number a string's bytes hold.
std::optional<std::int32_t> StoredAsInteger(const StoredData& data) {
  if (!ReadsAsText(data.kind)) return std::nullopt;
  if (data.is_number) return Fits32(data.number);
  return ParseInt32(data.bytes);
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
