// The values of one key as a transaction reads them once (see
// KeyValuesCapture), for the point reads that follow: every row's folded
// name and data in one buffer, found through a small hash table of the
// folded names, without a copy or an allocation per read.
//
// What it buys: a walk's reads of 1,000 values take about half the time
// they take with a plain SELECT stepped row by row into a standard
// container (ReadValues/1000 of bench/system/transfer_bench 175 against
// 362 us, Load/1000 of bench/peer 272 against 410 us, interleaved runs
// on a loaded machine), which is what keeps a load of 1,000 values within
// GKeyFile's time (see docs/benchmarks.md, "The read path in a
// transaction").
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/sqlite_db.h"
#include "store/value_conversion.h"
#include "store/words.h"

namespace vcl::store {

// A hive row's type and data cells in place (see ValueFromStored for rows
// that another program wrote). Inline: a transaction's first read of a key
// takes every row's cells so.
inline StoredData StoredFromCells(const Cell& type, const Cell& data) {
  StoredData stored;
  if (type.IsInteger()) stored.kind = type.Integer();
  if (data.IsInteger()) {
    stored.is_number = true;
    stored.number = data.Integer();
  } else {
    stored.bytes = data.Bytes();
  }
  return stored;
}

// How KeyValues hashes and compares names, a word at a time (see
// words.h); inline, as every read in a transaction runs it.
namespace key_hash {

// An odd constant with well mixed bits (the golden ratio's): the top bits
// of a product, which pick the slot, depend on every bit of the name.
constexpr std::uint64_t kMix = 0x9e3779b97f4a7c15;

// A name's hash, and for a name of up to 8 bytes the name as one word.
struct NameKey {
  std::uint64_t hash;
  std::uint64_t word;
};

// The piece of `name` at `at` (see words::Piece), with its letters lowered
// when `fold`.
inline std::uint64_t PieceOf(std::string_view name, std::size_t at, std::size_t size, bool fold) {
  const std::uint64_t piece = words::Piece(name.data() + at, size);
  return fold ? words::FoldWord(piece) : piece;
}

// KeyOf and the comparison for names longer than 8 bytes.
NameKey LongNameKey(std::string_view name, bool fold);
bool SameLongName(std::string_view stored, std::string_view name, bool fold);

// The key of `name` with its letters lowered when `kFold`, so that a stored
// folded name and a name read in any case have the same key.
template <bool kFold>
NameKey KeyOf(std::string_view name) {
  if (name.size() > words::kWordBytes) return LongNameKey(name, kFold);
  const std::uint64_t word = PieceOf(name, 0, name.size(), kFold);
  return {(name.size() ^ word) * kMix, word};
}

}  // namespace key_hash

class KeyValues {
 public:
  // Room for `rows` rows of `bytes` bytes in all, so that Add need not grow
  // the buffers row by row: a walk's sections tend to be alike, so the hive
  // reserves what the key read before it holds (which wastes at most that
  // much, once).
  void Reserve(std::size_t rows, std::size_t bytes);
  std::size_t Rows() const { return rows_.size(); }
  std::size_t Bytes() const { return bytes_.size(); }

  // The data of the value `name`, compared as its folded name (ASCII letters
  // lowered) with the rows' folded names, bytewise as SQLite compares them;
  // its bytes stay valid while this is neither changed nor destroyed.
  // Inline, as every read in a transaction runs it.
  std::optional<StoredData> Find(std::string_view name) const {
    if (rows_.empty()) return std::nullopt;
    if (name.size() > words::kWordBytes) return FindLong(name);
    // A name of up to 8 bytes is its word: the row's size and word say all.
    const key_hash::NameKey key = key_hash::KeyOf<true>(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = key.hash >> shift_;; slot = (slot + 1) & mask) {
      const std::uint32_t at = slots_[slot];
      if (at == 0) return std::nullopt;
      const Row& row = rows_[at - 1];
      if (row.word == key.word && row.name_size == name.size()) return DataOf(row);
    }
  }

 private:
  friend class KeyValuesCapture;

  struct Row {
    // The hash of the folded name (see key_hash::KeyOf), which rules
    // out nearly every other row in one comparison.
    std::uint64_t hash;
    // A name of up to 8 bytes as one word (see words::Piece), compared in
    // one step. A longer name is kept in the buffer, at `name_at`.
    std::uint64_t word;
    std::size_t name_at;
    std::size_t name_size;
    // The data's bytes in the buffer, or kNumber for a number.
    std::size_t data_at;
    std::size_t data_size;
    std::int64_t kind;
    std::int64_t number;
  };
  // No blob is this long; so a row is 64 bytes, and its index a shift.
  static constexpr std::size_t kNumber = SIZE_MAX;
  // Find for a name longer than 8 bytes.
  std::optional<StoredData> FindLong(std::string_view name) const;
  StoredData DataOf(const Row& row) const {
    StoredData data;
    data.kind = row.kind;
    data.is_number = row.data_size == kNumber;
    data.number = row.number;
    if (!data.is_number) data.bytes = std::string_view(bytes_.data() + row.data_at, row.data_size);
    return data;
  }
  // The name of a row whose name is longer than a word.
  std::string_view Name(const Row& row) const {
    return {bytes_.data() + row.name_at, row.name_size};
  }
  // The slot of the row whose folded name is `name` (of hash `hash` and
  // word `word`, see KeyOf) with its letters lowered when `kFold`, or the
  // empty slot where it would go.
  template <bool kFold>
  std::size_t Probe(std::uint64_t hash, std::uint64_t word, std::string_view name) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash >> shift_;; slot = (slot + 1) & mask) {
      const std::uint32_t at = slots_[slot];
      if (at == 0) return slot;
      const Row& row = rows_[at - 1];
      if (row.hash == hash && row.name_size == name.size() &&
          (name.size() <= words::kWordBytes ? row.word == word
                                            : key_hash::SameLongName(Name(row), name, kFold)))
        return slot;
    }
  }
  // Appends a row: its folded name and its data, both copied. A row whose
  // folded name an earlier row has already is dropped (only a table rebuilt
  // by another program has two), so Find gives the first. Rows come only
  // from a capture (inline there, as it runs for every row).
  inline void Add(std::string_view folded, const StoredData& data);
  // Makes the table `capacity` slots (a power of two, more than twice the
  // rows) and enters every row.
  void Rehash(std::size_t capacity);

  // The longer names and the data (a vector, whose appends are inline).
  std::vector<char> bytes_;
  std::vector<Row> rows_;
  // Open addressing with linear probing: each slot holds a row's index + 1,
  // or 0 when empty; at most half the slots are taken, so a probe soon meets
  // an empty one. A name's first slot is the top bits of its hash.
  std::vector<std::uint32_t> slots_;
  int shift_ = 64;
};

// The SQL aggregate function capture_values(fold, type, data) on one
// connection, which adds each row it is called for whose fold is a blob to
// a KeyValues: SQLite calls it once per row inside one step, where reading
// the rows one by one costs a return from the step per row and a call per
// cell. (A point read binds the folded name as a blob, which a fold of
// another type never equals, so only blobs are kept.)
class KeyValuesCapture {
 public:
  // Defines the function on `db`, whose statements may call it while this
  // lives. Raises SqliteError.
  explicit KeyValuesCapture(sqlite3* db);
  KeyValuesCapture(const KeyValuesCapture&) = delete;
  KeyValuesCapture& operator=(const KeyValuesCapture&) = delete;

  // Runs `query`, a statement of the connection that selects
  // capture_values(fold, type, data), adding its rows to `values`. Raises
  // SqliteError, or what adding a row raised.
  void Run(Query& query, KeyValues& values);

 private:
  static void Step(sqlite3_context* context, int count, sqlite3_value** cells) noexcept;
  static void Final(sqlite3_context* context) noexcept;

  // Set only while Run runs.
  KeyValues* into_ = nullptr;
  std::exception_ptr error_;
};

}  // namespace vcl::store
