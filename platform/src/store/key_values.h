// The values of one key as a transaction reads them once (see
// KeyValuesCapture), for the point reads that follow: every row's folded
// name and data in one buffer, found through a small hash table of the
// folded names, without a copy or an allocation per read.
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
  std::optional<StoredData> Find(std::string_view name) const;

 private:
  friend class KeyValuesCapture;

  struct Row {
    // The hash of the folded name (see KeyOf in key_values.cpp), which rules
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
  // The name of a row whose name is longer than a word.
  std::string_view Name(const Row& row) const {
    return std::string_view(bytes_).substr(row.name_at, row.name_size);
  }
  // The slot of the row whose folded name is `name` (of hash `hash` and
  // word `word`, see KeyOf) with its letters lowered when `kFold`, or the
  // empty slot where it would go.
  template <bool kFold>
  std::size_t Probe(std::uint64_t hash, std::uint64_t word, std::string_view name) const;
  // Appends a row: its folded name and its data, both copied. A row whose
  // folded name an earlier row has already is dropped (only a table rebuilt
  // by another program has two), so Find gives the first. Rows come only
  // from a capture (inline there, as it runs for every row).
  inline void Add(std::string_view folded, const StoredData& data);
  // Makes the table `capacity` slots (a power of two, more than twice the
  // rows) and enters every row.
  void Rehash(std::size_t capacity);

  std::string bytes_;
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
