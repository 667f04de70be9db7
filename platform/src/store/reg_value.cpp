#include <limits>
#include <string>

#include "store/value_conversion.h"
#include "vcl/hive.h"

namespace vcl {

TRegValue TRegValue::String(std::string text) {
  TRegValue value;
  value.type = rdString;
  value.text = std::move(text);
  return value;
}

TRegValue TRegValue::Integer(std::int32_t number) {
  TRegValue value;
  value.type = rdInteger;
  value.number = number;
  return value;
}

std::string TRegValue::AsString() const {
  return type == rdInteger ? std::to_string(number) : text;
}

bool TRegValue::operator==(const TRegValue& other) const {
  if (type != other.type) return false;
  return type == rdInteger ? number == other.number : text == other.text;
}

namespace store {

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
