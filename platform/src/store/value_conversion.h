// How a store reads a value of one type as another.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vcl::store {

// An optional '+' or '-' then decimal digits, within 32 bits; nothing else
// (no spaces, no hex, no empty text).
std::optional<std::int32_t> ParseInt32(std::string_view text);

}  // namespace vcl::store
