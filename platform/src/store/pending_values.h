// The values a write transaction has taken for one key but not yet stored,
// and the table through which one statement stores them all.
//
// What it buys: a walk that saves 10,000 values takes 14 ms with it and
// 24 ms with one upsert a value (about 1 us a written value; Save/10000
// of bench/peer, interleaved runs on a loaded machine), and WriteValues of
// 1,000 controls whose values are stored already 0.5 ms against 1.3 ms,
// since the batch is also what unchanged_values.h compares before the
// upsert. See docs/benchmarks.md, "The read path in a transaction".
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/sqlite_db.h"
#include "store/value_conversion.h"

namespace vcl::store {

// Rows of (fold, name, type, data) with their bytes copied into one buffer,
// which keeps its room from batch to batch.
class PendingValues {
 public:
  bool Empty() const { return rows_.empty(); }
  std::size_t Rows() const { return rows_.size(); }
  // A value with its name, whose folded form (ASCII letters lowered) is
  // what the row is stored under.
  void Add(std::string_view name, const StoredData& data);
  void Clear() noexcept;
  // Takes out the rows for which `drop(folded_name, data)` is true, keeping
  // the others in their order.
  template <class Drop>
  void RemoveIf(Drop drop) {
    std::erase_if(rows_, [&](const Row& row) {
      StoredData data;
      data.kind = row.kind;
      data.is_number = row.is_number;
      data.number = row.number;
      if (!row.is_number)
        data.bytes = std::string_view(bytes_).substr(row.at + 2 * row.name_size, row.data_size);
      return drop(std::string_view(bytes_).substr(row.at, row.name_size), data);
    });
    if (rows_.empty()) bytes_.clear();
  }

 private:
  friend class PendingValuesTable;

  // Each row's bytes in bytes_, from `at`: the folded name, the name, then
  // the data's bytes (none for a number).
  struct Row {
    std::size_t at;
    std::size_t name_size;
    std::int64_t kind;
    bool is_number;
    std::int64_t number;
    std::size_t data_size;
  };
  std::string bytes_;
  std::vector<Row> rows_;
};

// The table-valued function pending_values of one connection, with the
// columns fold, name, type and data: the rows of the PendingValues that Run
// is storing, so that one INSERT ... SELECT stores a key's values in one
// step, where a statement per value pays its preparation for the step, its
// cursor and its record buffer each time. Only the store's own statements
// can read it (no view or trigger in a file), and only while Run runs.
class PendingValuesTable {
 public:
  // Defines the table on `db` while this lives. Raises SqliteError.
  explicit PendingValuesTable(sqlite3* db);
  PendingValuesTable(const PendingValuesTable&) = delete;
  PendingValuesTable& operator=(const PendingValuesTable&) = delete;

  // Runs `query`, a statement of the connection that reads pending_values,
  // over the rows of `values`. Raises SqliteError.
  void Run(Query& query, const PendingValues& values);

 private:
  struct Cursor;
  static int Connect(sqlite3* db, void* self, int, const char* const*, sqlite3_vtab** table,
                     char**) noexcept;
  static int BestIndex(sqlite3_vtab*, sqlite3_index_info* info) noexcept;
  static int Disconnect(sqlite3_vtab* table) noexcept;
  static int Open(sqlite3_vtab* table, sqlite3_vtab_cursor** cursor) noexcept;
  static int Close(sqlite3_vtab_cursor* cursor) noexcept;
  static int Filter(sqlite3_vtab_cursor* cursor, int, const char*, int, sqlite3_value**) noexcept;
  static int Next(sqlite3_vtab_cursor* cursor) noexcept;
  static int Eof(sqlite3_vtab_cursor* cursor) noexcept;
  static int Column(sqlite3_vtab_cursor* cursor, sqlite3_context* context, int column) noexcept;
  static int RowId(sqlite3_vtab_cursor* cursor, sqlite3_int64* id) noexcept;

  // The table of a connection; `base` first, so that SQLite's pointer to it
  // is the table's.
  struct Table {
    sqlite3_vtab base;
    const PendingValuesTable* owner;
  };
  static const sqlite3_module& Module() noexcept;
  static const PendingValuesTable* OwnerOf(sqlite3_vtab* table) noexcept;

  // Set only while Run runs.
  const PendingValues* rows_ = nullptr;
};

}  // namespace vcl::store
