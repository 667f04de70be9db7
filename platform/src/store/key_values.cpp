#include "store/key_values.h"

#include <algorithm>
#include <cstring>

#include "vcl/ascii.h"

namespace vcl::store {

namespace {

constexpr std::size_t kHeadBytes = 8;

constexpr std::uint64_t kEachByte = 0x0101010101010101;

// The first 8 bytes of `name`, the first in the top byte, zeros after the
// end: one load where there are 8.
std::uint64_t LoadHead(std::string_view name) {
  unsigned char bytes[kHeadBytes] = {};
  if (!name.empty()) std::memcpy(bytes, name.data(), std::min(name.size(), kHeadBytes));
  std::uint64_t head;
  std::memcpy(&head, bytes, kHeadBytes);
  return __builtin_bswap64(head);
}

// `head` with ASCII letters lowered, 8 bytes at once: a byte is an upper
// case letter when it is ASCII (top bit clear) and, of its low 7 bits, at
// least 'A' but not above 'Z'; adding 0x20 lowers it, which never carries.
std::uint64_t FoldHead(std::uint64_t head) {
  const std::uint64_t low7 = head & (0x7f * kEachByte);
  const std::uint64_t from_a = low7 + (0x80 - 'A') * kEachByte;
  const std::uint64_t above_z = low7 + (0x7f - 'Z') * kEachByte;
  const std::uint64_t upper = ~head & (from_a ^ above_z) & (0x80 * kEachByte);
  return head | (upper >> 2);
}

// Compares `stored` with `name` folded, from byte `from` on (the bytes
// before are equal): below 0 when `stored` comes first.
int CompareFrom(std::string_view stored, std::string_view name, std::size_t from = kHeadBytes) {
  const std::size_t common = std::min(stored.size(), name.size());
  for (std::size_t i = from; i < common; ++i) {
    const auto a = static_cast<unsigned char>(stored[i]);
    const auto b = static_cast<unsigned char>(AsciiLower(name[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (stored.size() == name.size()) return 0;
  return stored.size() < name.size() ? -1 : 1;
}

}  // namespace

void KeyValues::Add(std::string_view folded, const StoredData& data) {
  Row row{LoadHead(folded), bytes_.size(), folded.size(), 0, 0,
          data.kind,        data.number,   data.is_number};
  if (folded.size() > kHeadBytes) bytes_ += folded;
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
  const std::uint64_t head = FoldHead(LoadHead(name));
  const auto before = [&](const Row& row) {
    if (row.head != head) return row.head < head;
    // Equal heads: the first bytes of both, as far as the shorter goes, are
    // equal; so when that is within the head, the shorter comes first.
    if (row.name_size <= kHeadBytes || name.size() <= kHeadBytes)
      return row.name_size < name.size();
    return CompareFrom(Name(row), name) < 0;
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
  if (name.size() > kHeadBytes && CompareFrom(Name(row), name) != 0) return std::nullopt;
  StoredData data;
  data.kind = row.kind;
  data.is_number = row.is_number;
  data.number = row.number;
  if (!row.is_number) data.bytes = std::string_view(bytes_).substr(row.data_at, row.data_size);
  return data;
}

}  // namespace vcl::store
