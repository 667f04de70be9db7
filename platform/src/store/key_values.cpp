#include "store/key_values.h"

#include <algorithm>

#include "vcl/ascii.h"

namespace vcl::store {

namespace {

constexpr std::size_t kHeadBytes = 8;

// The head of `name` with `fold` applied to each byte.
template <class Fold>
std::uint64_t Head(std::string_view name, Fold fold) {
  std::uint64_t head = 0;
  const std::size_t bytes = std::min(name.size(), kHeadBytes);
  for (std::size_t i = 0; i < bytes; ++i)
    head |= std::uint64_t{static_cast<unsigned char>(fold(name[i]))} << (56 - 8 * i);
  return head;
}

constexpr auto kSame = [](char c) { return c; };
constexpr auto kFold = [](char c) { return AsciiLower(c); };

// Compares `stored` with `name` folded, from byte `from` on (the bytes
// before are equal): below 0 when `stored` comes first.
int CompareFrom(std::string_view stored, std::string_view name, std::size_t from) {
  const std::size_t common = std::min(stored.size(), name.size());
  for (std::size_t i = from; i < common; ++i) {
    const auto a = static_cast<unsigned char>(stored[i]);
    const auto b = static_cast<unsigned char>(AsciiLower(name[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (stored.size() == name.size()) return 0;
  return stored.size() < name.size() ? -1 : 1;
}

// Equal heads: the first bytes of both, as far as both go, are equal.
std::size_t AfterHead(std::string_view a, std::string_view b) {
  return std::min({a.size(), b.size(), kHeadBytes});
}

}  // namespace

void KeyValues::Add(std::string_view folded, const StoredData& data) {
  Row row{Head(folded, kSame), bytes_.size(), folded.size(), 0, 0,
          data.kind,           data.number,   data.is_number};
  bytes_ += folded;
  if (!data.is_number) {
    row.data_at = bytes_.size();
    row.data_size = data.bytes.size();
    bytes_ += data.bytes;
  }
  rows_.push_back(row);
}

void KeyValues::Reserve(std::size_t rows, std::size_t bytes) {
  rows_.reserve(rows);
  bytes_.reserve(bytes);
}

std::optional<StoredData> KeyValues::Find(std::string_view name) const {
  const std::uint64_t head = Head(name, kFold);
  const auto before = [&](const Row& row) {
    if (row.head != head) return row.head < head;
    const std::string_view stored = Name(row);
    return CompareFrom(stored, name, AfterHead(stored, name)) < 0;
  };
  // The first row not before `name`.
  std::size_t first = 0;
  std::size_t count = rows_.size();
  while (count > 0) {
    const std::size_t half = count / 2;
    if (before(rows_[first + half])) {
      first += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  if (first == rows_.size()) return std::nullopt;
  const Row& row = rows_[first];
  if (row.head != head || row.name_size != name.size()) return std::nullopt;
  if (name.size() > kHeadBytes && CompareFrom(Name(row), name, kHeadBytes) != 0)
    return std::nullopt;
  StoredData data;
  data.kind = row.kind;
  data.is_number = row.is_number;
  data.number = row.number;
  if (!row.is_number) data.bytes = std::string_view(bytes_).substr(row.data_at, row.data_size);
  return data;
}

}  // namespace vcl::store
