// How a store reads a value of one type as another, and how a hive row
// becomes a value.
#pragma once

#include <cstdint>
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

// What ReadString gives for a stored value: the text of a string or an
// expandable string, a number in decimal; nothing (so the default) for
// binary data, multi-strings and untyped values.
std::optional<std::string> ReadAsString(TRegValue value);
// What ReadInteger gives: a number that fits 32 bits, a string that
// ParseInt32 takes; nothing (the default) for anything else.
std::optional<std::int32_t> ReadAsInteger(const TRegValue& value);

// The value a hive row holds: its type column `kind` (the registry's number),
// and its data as a number when SQLite stored an integer, and as bytes.
TRegValue ValueFromStored(std::int64_t kind, std::optional<std::int64_t> number, std::string bytes);
// True for the kinds whose data is stored as an SQLite integer (4 and 11).
bool IsNumberKind(std::int64_t kind);

}  // namespace vcl::store
