// The SQL of keys and values: every statement the hive runs on its two
// tables (see hive_schema.cpp), each behind a function that binds it and
// reads its rows. Names and values only ever reach SQLite as bound
// parameters. Each function runs in the caller's transaction and raises
// SqliteError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/connection.h"
#include "store/key_path.h"
#include "store/key_values.h"
#include "store/pending_values.h"
#include "store/sqlite_db.h"
#include "store/value_conversion.h"
#include "vcl/hive.h"

namespace vcl::store {

// The root key's id.
constexpr std::int64_t kRootId = 1;

// --- keys -----------------------------------------------------------------

// The id of the key at the folded path `folded`, if there is one.
std::optional<std::int64_t> FindKey(Connection& connection, std::string_view folded);
// The id of `key`, made with its missing parents first. Several statements:
// the caller runs it under a mark (Step::Atomic).
std::int64_t EnsureKey(Connection& connection, const KeyPath& key);
// The names of the subkeys of the key at `folded`, ordered by folded name.
std::vector<std::string> SubKeyNamesAt(Connection& connection, std::string_view folded);
// A key's row: its parent (0 for the root) and its name as created.
struct KeyRow {
  std::int64_t id = 0;
  std::int64_t parent = 0;
  std::string name;
};
// The row of the key `id`, if there is one.
std::optional<KeyRow> KeyById(Connection& connection, std::int64_t id);
// The rows of `key` and of every key below it, in path order (so each key's
// children come ordered by folded name).
std::vector<KeyRow> TreeKeys(Connection& connection, const KeyPath& key);
// Deletes the key with its subtree and their values (for the root: every
// key but the root and every value). False when there was no such key.
bool EraseTree(Connection& connection, const KeyPath& key);

// --- values ---------------------------------------------------------------

// The statement ReadStoredValue runs, prepared.
Statement& StoredValueStatement(Connection& connection);
// use(data) for the data of the value `folded_name` of the key at
// `folded_path`, seen in place while `use` runs; `missing` when there is
// none.
template <class Result, class Use>
Result ReadStoredValue(Connection& connection, std::string_view folded_path,
                       std::string_view folded_name, const Result& missing, Use use) {
  Query query(StoredValueStatement(connection));
  query.BindBytes(1, folded_path).BindBytes(2, folded_name);
  if (!query.Step()) return missing;
  return use(StoredFromCells(query.CellAt(0), query.CellAt(1)));
}
// The values of the key at `folded_path` (none for a missing key) into
// `values`, in one step (see KeyValuesCapture). A row whose folded name is
// not a BLOB (only another program writes one), which no point read
// matches, is left out.
void ReadKeyValues(Connection& connection, std::string_view folded_path, KeyValues& values);
// The same for the key `key_id`, of only the rows held in the form the
// store writes (an integer type, the data a BLOB or an integer).
void ReadKeyValuesInStoreForm(Connection& connection, std::int64_t key_id, KeyValues& values);
// The values of the key `key_id` as named values, ordered by folded name.
std::vector<TRegNamedValue> ValuesOfKey(Connection& connection, std::int64_t key_id);

// Writes the value `name` (folded `folded_name`) of the key `key_id`. The
// row is written only when its type or data differ (see the statement).
void UpsertValue(Connection& connection, std::int64_t key_id, std::string_view name,
                 std::string_view folded_name, const StoredData& data);
// The same for the key at `folded_path`, in one statement; false when no
// such key exists (nothing is written then).
bool UpsertValueAtPath(Connection& connection, std::string_view folded_path, std::string_view name,
                       std::string_view folded_name, const StoredData& data);
// Writes every value of `pending` into the key `key_id` in one statement
// (see PendingValuesTable), as UpsertValue writes each. The number of rows
// it changed.
std::size_t UpsertPendingValues(Connection& connection, std::int64_t key_id,
                                const PendingValues& pending);
// Deletes the value `folded_name` of the key at `folded_path`; false when
// there was none.
bool EraseValue(Connection& connection, std::string_view folded_path, std::string_view folded_name);

// --- the file -------------------------------------------------------------

// SQLite's data version of the file (see Hive::DataVersion).
std::optional<std::int64_t> ReadDataVersion(Connection& connection);

}  // namespace vcl::store
