// Names read 8 bytes at a time, for the table of a key's values read in a
// transaction (key_values.h), which hashes and compares a name a word at a
// time instead of a byte at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vcl::store::words {

constexpr std::size_t kWordBytes = 8;
constexpr std::uint64_t kEachByte = 0x0101010101010101;

inline std::uint32_t Load32(const char* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The `size` bytes at `bytes` (1 to 8) as one word, in two loads and none
// beyond them: each of its 8 bytes is one of theirs, and each of theirs is
// in it (the loads of fewer than 8 overlap, so some are in it twice). Two
// runs of one size are equal exactly when their words are. 0 for no bytes.
inline std::uint64_t Piece(const char* bytes, std::size_t size) {
  if (size >= 4) return Load32(bytes) | std::uint64_t{Load32(bytes + size - 4)} << 32;
  if (size == 0) return 0;
  const auto byte = [&](std::size_t at) {
    return std::uint32_t{static_cast<unsigned char>(bytes[at])};
  };
  const std::uint32_t half = byte(0) | byte(size / 2) << 8 | byte(size - 1) * 0x01010000;
  return half | std::uint64_t{half} << 32;
}

// Calls visit(at, size) for the pieces a run of `size` bytes (more than 8)
// is read in: 8 bytes each from its start, then a last one of 1 to 8 bytes;
// so two runs of one size are read in the same pieces. Stops at the first
// visit that gives false, and gives what that gave.
template <class Visit>
bool ForEachPiece(std::size_t size, Visit visit) {
  std::size_t at = 0;
  for (; size - at > kWordBytes; at += kWordBytes)
    if (!visit(at, kWordBytes)) return false;
  return visit(at, size - at);
}

// `word` with ASCII letters lowered, 8 bytes at once: a byte is an upper
// case letter when it is ASCII (top bit clear) and, of its low 7 bits, at
// least 'A' but not above 'Z'; adding 0x20 lowers it, which never carries.
// Each byte is worked on by itself, so the order of the bytes in the word
// does not matter.
inline std::uint64_t FoldWord(std::uint64_t word) {
  const std::uint64_t low7 = word & (0x7f * kEachByte);
  const std::uint64_t from_a = low7 + (0x80 - 'A') * kEachByte;
  const std::uint64_t above_z = low7 + (0x7f - 'Z') * kEachByte;
  const std::uint64_t upper = ~word & (from_a ^ above_z) & (0x80 * kEachByte);
  return word | (upper >> 2);
}

}  // namespace vcl::store::words
