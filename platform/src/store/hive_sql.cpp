#include "store/hive_sql.h"

#include <sqlite3.h>

namespace vcl::store {

namespace {

constexpr SqlText kFindKey{"SELECT id, name FROM hive_key WHERE path = ?1"};
constexpr SqlText kInsertKey{"INSERT INTO hive_key (parent, name, path) VALUES (?1, ?2, ?3)"};
constexpr SqlText kSubKeys{
    "SELECT name FROM hive_key "
    "WHERE parent = (SELECT id FROM hive_key WHERE path = ?1) ORDER BY path"};
constexpr SqlText kKeyById{"SELECT parent, name FROM hive_key WHERE id = ?1"};
constexpr SqlText kAllKeys{"SELECT id, parent, name FROM hive_key ORDER BY path"};
// A key's subtree: its own path and every path that starts with it and '\'
// (the paths between "p\" and "p]", as ']' follows '\').
constexpr SqlText kTreeKeys{
    "SELECT id, parent, name FROM hive_key "
    "WHERE path = ?1 OR (path > ?2 AND path < ?3) ORDER BY path"};
constexpr SqlText kDeleteTreeValues{
    "DELETE FROM hive_value WHERE key IN "
    "(SELECT id FROM hive_key WHERE path = ?1 OR (path > ?2 AND path < ?3))"};
constexpr SqlText kDeleteTreeKeys{
    "DELETE FROM hive_key WHERE path = ?1 OR (path > ?2 AND path < ?3)"};
constexpr SqlText kDeleteAllValues{"DELETE FROM hive_value"};
constexpr SqlText kDeleteAllKeys{"DELETE FROM hive_key WHERE id <> 1"};

constexpr SqlText kReadValue{
    "SELECT type, data FROM hive_value "
    "WHERE key = (SELECT id FROM hive_key WHERE path = ?1) AND fold = ?2"};
// A key's values for reads in a transaction, all in one step (see
// KeyValuesCapture), in no order: they are found by hash.
constexpr SqlText kCaptureValuesOfPath{
    "SELECT capture_values(fold, type, data) FROM hive_value "
    "WHERE key = (SELECT id FROM hive_key WHERE path = ?1)"};
// Only rows in the form the store writes them: another program's row of
// text, say, reads as the same bytes but is written again, in that form.
constexpr SqlText kCaptureStoreFormValuesOfKey{
    "SELECT capture_values(fold, type, data) FROM hive_value WHERE key = ?1 "
    "AND typeof(type) = 'integer' AND typeof(data) IN ('blob', 'integer')"};
constexpr SqlText kValuesOfKey{
    "SELECT name, type, data FROM hive_value WHERE key = ?1 ORDER BY fold"};

// How every write of a value ends when the key holds the name already: the
// row is written only when its type or its data differ (IS NOT compares
// the storage class too, so the text '5' and the number 5 differ, and blobs
// bytewise), so that writing what is stored dirties no page. A transaction
// whose writes all found their values stored commits nothing and syncs
// nothing, and readers and watchers see no change; most saves of a
// settings form change nothing or one value. The stored name keeps its case.
#define VCL_HIVE_UPDATE_WHEN_CHANGED                                                  \
  "ON CONFLICT (key, fold) DO UPDATE SET type = excluded.type, data = excluded.data " \
  "WHERE type IS NOT excluded.type OR data IS NOT excluded.data"
constexpr SqlText kUpsertValue{
    "INSERT INTO hive_value (key, fold, name, type, data) "
    "VALUES (?1, ?2, ?3, ?4, ?5) " VCL_HIVE_UPDATE_WHEN_CHANGED};
// The same for the key at ?1, in one statement; inserts nothing when there
// is no such key. (The WHERE clause keeps ON CONFLICT from reading as a join
// constraint.)
constexpr SqlText kUpsertAtPath{
    "INSERT INTO hive_value (key, fold, name, type, data) "
    "SELECT id, ?2, ?3, ?4, ?5 FROM hive_key WHERE path = ?1 " VCL_HIVE_UPDATE_WHEN_CHANGED};
// The values that waited for the key ?1 (see PendingValuesTable), in one
// step.
constexpr SqlText kUpsertPending{
    "INSERT INTO hive_value (key, fold, name, type, data) "
    "SELECT ?1, fold, name, type, data FROM pending_values "
    "WHERE true " VCL_HIVE_UPDATE_WHEN_CHANGED};
#undef VCL_HIVE_UPDATE_WHEN_CHANGED
constexpr SqlText kDeleteValue{
    "DELETE FROM hive_value "
    "WHERE key = (SELECT id FROM hive_key WHERE path = ?1) AND fold = ?2"};

constexpr SqlText kDataVersion{"PRAGMA data_version"};

// Binds ?4 and ?5 to a value's type (the registry's number) and data (an
// integer for the two integer types, the bytes for every other).
void BindValue(Query& query, const StoredData& data) {
  query.BindInteger(4, data.kind);
  if (data.is_number)
    query.BindInteger(5, data.number);
  else
    query.BindBytes(5, data.bytes);
}

bool Changed(Connection& connection) { return sqlite3_changes(connection.Db()) > 0; }

}  // namespace

std::optional<std::int64_t> FindKey(Connection& connection, std::string_view folded) {
  Query query(connection.Prepared(kFindKey));
  query.BindBytes(1, folded);
  if (!query.Step()) return std::nullopt;
  return query.Integer(0);
}

std::int64_t EnsureKey(Connection& connection, const KeyPath& key) {
  if (auto id = FindKey(connection, key.folded)) return *id;
  // Every parent of a key exists, so the keys that exist are the first
  // `found` levels: a binary search finds how many in a few lookups, whatever
  // the depth.
  std::size_t found = 0;
  std::int64_t parent = kRootId;
  std::size_t low = 1;
  std::size_t high = key.names.size() - 1;
  while (low <= high) {
    const std::size_t middle = low + (high - low) / 2;
    if (auto id = FindKey(connection, key.FoldedPrefix(middle))) {
      found = middle;
      parent = *id;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  for (std::size_t depth = found + 1; depth <= key.names.size(); ++depth) {
    Query insert(connection.Prepared(kInsertKey));
    insert.BindInteger(1, parent)
        .BindBytes(2, key.names[depth - 1])
        .BindBytes(3, key.FoldedPrefix(depth));
    insert.Run();
    parent = sqlite3_last_insert_rowid(connection.Db());
  }
  return parent;
}

std::vector<std::string> SubKeyNamesAt(Connection& connection, std::string_view folded) {
  std::vector<std::string> names;
  Query query(connection.Prepared(kSubKeys));
  query.BindBytes(1, folded);
  while (query.Step()) names.push_back(query.Bytes(0));
  return names;
}

std::optional<KeyRow> KeyById(Connection& connection, std::int64_t id) {
  Query query(connection.Prepared(kKeyById));
  query.BindInteger(1, id);
  if (!query.Step()) return std::nullopt;
  return KeyRow{id, query.Integer(0), query.Bytes(1)};
}

std::vector<KeyRow> TreeKeys(Connection& connection, const KeyPath& key) {
  std::vector<KeyRow> rows;
  const std::string lower = key.folded + '\\';
  const std::string upper = key.folded + ']';
  Query query(connection.Prepared(key.IsRoot() ? kAllKeys : kTreeKeys));
  if (!key.IsRoot()) query.BindBytes(1, key.folded).BindBytes(2, lower).BindBytes(3, upper);
  while (query.Step()) rows.push_back({query.Integer(0), query.Integer(1), query.Bytes(2)});
  return rows;
}

bool EraseTree(Connection& connection, const KeyPath& key) {
  if (key.IsRoot()) {
    Query(connection.Prepared(kDeleteAllValues)).Run();
    Query(connection.Prepared(kDeleteAllKeys)).Run();
    return true;
  }
  if (!FindKey(connection, key.folded)) return false;
  const std::string lower = key.folded + '\\';
  const std::string upper = key.folded + ']';
  for (const SqlText* text : {&kDeleteTreeValues, &kDeleteTreeKeys}) {
    Query query(connection.Prepared(*text));
    query.BindBytes(1, key.folded).BindBytes(2, lower).BindBytes(3, upper);
    query.Run();
  }
  return true;
}

Statement& StoredValueStatement(Connection& connection) { return connection.Prepared(kReadValue); }

void ReadKeyValues(Connection& connection, std::string_view folded_path, KeyValues& values) {
  KeyValuesCapture& capture = connection.Capture();  // defined before the statement
  Query query(connection.Prepared(kCaptureValuesOfPath));
  query.BindBytes(1, folded_path);
  capture.Run(query, values);
}

void ReadKeyValuesInStoreForm(Connection& connection, std::int64_t key_id, KeyValues& values) {
  KeyValuesCapture& capture = connection.Capture();
  Query query(connection.Prepared(kCaptureStoreFormValuesOfKey));
  query.BindInteger(1, key_id);
  capture.Run(query, values);
}

std::vector<TRegNamedValue> ValuesOfKey(Connection& connection, std::int64_t key_id) {
  std::vector<TRegNamedValue> values;
  Query query(connection.Prepared(kValuesOfKey));
  query.BindInteger(1, key_id);
  while (query.Step())
    values.push_back(
        {query.Bytes(0), ValueFromStored(StoredFromCells(query.CellAt(1), query.CellAt(2)))});
  return values;
}

void UpsertValue(Connection& connection, std::int64_t key_id, std::string_view name,
                 std::string_view folded_name, const StoredData& data) {
  Query upsert(connection.Prepared(kUpsertValue));
  upsert.BindInteger(1, key_id).BindBytes(2, folded_name).BindBytes(3, name);
  BindValue(upsert, data);
  upsert.Run();
}

bool UpsertValueAtPath(Connection& connection, std::string_view folded_path, std::string_view name,
                       std::string_view folded_name, const StoredData& data) {
  Query upsert(connection.Prepared(kUpsertAtPath));
  upsert.BindBytes(1, folded_path).BindBytes(2, folded_name).BindBytes(3, name);
  BindValue(upsert, data);
  upsert.Run();
  return Changed(connection);
}

std::size_t UpsertPendingValues(Connection& connection, std::int64_t key_id,
                                const PendingValues& pending) {
  PendingValuesTable& table = connection.PendingTable();  // defined before the statement
  Query upsert(connection.Prepared(kUpsertPending));
  upsert.BindInteger(1, key_id);
  table.Run(upsert, pending);
  return static_cast<std::size_t>(sqlite3_changes(connection.Db()));
}

bool EraseValue(Connection& connection, std::string_view folded_path,
                std::string_view folded_name) {
  Query remove(connection.Prepared(kDeleteValue));
  remove.BindBytes(1, folded_path).BindBytes(2, folded_name);
  remove.Run();
  return Changed(connection);
}

std::optional<std::int64_t> ReadDataVersion(Connection& connection) {
  Query query(connection.Prepared(kDataVersion));
  if (!query.Step()) return std::nullopt;
  return query.Integer(0);
}

}  // namespace vcl::store
