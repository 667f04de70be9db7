// How a store reads a value of one type as another, and how a hive row
// becomes a value.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "vcl/hive.h"

namespace vcl::store {

// The registry's numbers for the value types with a form of their own.
constexpr std::uint32_t kStringKind = 1;
constexpr std::uint32_t kExpandStringKind = 2;
constexpr std::uint32_t kBinaryKind = 3;
constexpr std::uint32_t kIntegerKind = 4;
constexpr std::uint32_t kMultiStringKind = 7;
constexpr std::uint32_t kInt64Kind = 11;

// An optional '+' or '-' then decimal digits, within 32 bits; nothing else
// (no spaces, no hex, no empty text).
std::optional<std::int32_t> ParseInt32(std::string_view text);

// The value a hive row holds: its type column `kind` (the registry's number),
// and its data as a number when SQLite stored an integer, and as bytes.
TRegValue ValueFromStored(std::int64_t kind, std::optional<std::int64_t> number, std::string bytes);

// A hive row's type and data as SQLite holds them, seen without a copy: the
// bytes belong to a statement's row or to a key's values read once (see
// KeyValues) and stay valid only while those do.
struct StoredData {
  std::int64_t kind = -1;  // the type column; -1 when it is not an integer
  bool is_number = false;  // the data is an SQLite integer, `number`
  std::int64_t number = 0;
  std::string_view bytes;  // otherwise its bytes (a real as SQLite writes it)

  // The data as bytes, as SQLite gives them for a blob read of the column:
  // an integer as its decimal text.
  std::string Bytes() const;
};

// The form in which `value` is stored: its registry number, and its number
// or (seen in place) its bytes.
StoredData StoredForm(const TRegValue& value);
// A string's stored form, seen in place.
StoredData StoredString(std::string_view text);
StoredData StoredInteger(std::int32_t number);

// ValueFromStored for a row seen in place.
TRegValue ValueFromStored(const StoredData& data);
// True for the kinds whose data is stored as an SQLite integer (4 and 11).
inline bool IsNumberKind(std::int64_t kind) { return kind == kIntegerKind || kind == kInt64Kind; }

// The kinds whose value ValueFromStored makes a string or a number, which
// both reads take: strings (1), expandable strings (2), the two integer
// kinds (4, 11, a number or, holding anything else, a string) and kinds that
// no registry has (a string).
inline bool ReadsAsText(std::int64_t kind) {
  return kind == kStringKind || kind == kExpandStringKind || IsNumberKind(kind) || kind < 0 ||
         kind > std::numeric_limits<std::uint32_t>::max();
}

// What a store's ReadString gives for the value ValueFromStored(data) makes:
// the text of a string or an expandable string, a number in decimal; the
// default `def` for binary data, multi-strings and untyped values. Without
// making the value: every read of a store runs this (inline), so the text
// is built once, as the result. Each of those kinds reads as the data's
// bytes, and an integer's decimal text is its bytes: so the text is
// data.Bytes() whatever the kind.
inline std::string StoredAsString(const StoredData& data, const std::string& def) {
  if (!ReadsAsText(data.kind)) return def;
  if (data.is_number) return std::to_string(data.number);
  return std::string(data.bytes);
}

// What ReadInteger gives: a number that fits 32 bits, a string that
// ParseInt32 takes; nothing (the default) for anything else.
std::optional<std::int32_t> StoredAsInteger(const StoredData& data);

}  // namespace vcl::store
