#include "store/hive.h"

#include <algorithm>
#include <limits>
#include <map>

#include "store/hive_connection.h"
#include "store/hive_file.h"
#include "store/store_error.h"

namespace vcl::store {

namespace {

constexpr std::int64_t kRootId = 1;
constexpr std::int64_t kStringType = 1;
constexpr std::int64_t kIntegerType = 4;

// Every statement the hive runs, each in its own cache slot. Names and
// values only ever reach SQLite as bound parameters.
enum Slot : std::size_t {
  kFindKey,
  kInsertKey,
  kReadValue,
  kUpsertValue,
  kUpsertAtPath,
  kDeleteValue,
  kSubKeys,
  kValuesOfKey,
  kTreeKeys,
  kAllKeys,
  kDeleteTreeValues,
  kDeleteTreeKeys,
  kDeleteAllValues,
  kDeleteAllKeys,
  kKeyById,
};

constexpr const char* kFindKeySql = "SELECT id, name FROM hive_key WHERE path = ?1";
constexpr const char* kKeyByIdSql = "SELECT parent, name FROM hive_key WHERE id = ?1";
constexpr const char* kInsertKeySql =
    "INSERT INTO hive_key (parent, name, path) VALUES (?1, ?2, ?3)";
constexpr const char* kReadValueSql =
    "SELECT type, data FROM hive_value "
    "WHERE key = (SELECT id FROM hive_key WHERE path = ?1) AND fold = ?2";
constexpr const char* kUpsertValueSql =
    "INSERT INTO hive_value (key, fold, name, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT (key, fold) DO UPDATE SET type = excluded.type, data = excluded.data";
// The same for the key at ?1, in one statement; inserts nothing when there
// is no such key. (The WHERE clause also keeps ON CONFLICT from reading as a
// join constraint.)
constexpr const char* kUpsertAtPathSql =
    "INSERT INTO hive_value (key, fold, name, type, data) "
    "SELECT id, ?2, ?3, ?4, ?5 FROM hive_key WHERE path = ?1 "
    "ON CONFLICT (key, fold) DO UPDATE SET type = excluded.type, data = excluded.data";
constexpr const char* kDeleteValueSql =
    "DELETE FROM hive_value "
    "WHERE key = (SELECT id FROM hive_key WHERE path = ?1) AND fold = ?2";
constexpr const char* kSubKeysSql =
    "SELECT name FROM hive_key "
    "WHERE parent = (SELECT id FROM hive_key WHERE path = ?1) ORDER BY path";
constexpr const char* kValuesOfKeySql =
    "SELECT name, type, data FROM hive_value WHERE key = ?1 ORDER BY fold";
// A key's subtree: its own path and every path that starts with it and '\'
// (the paths between "p\" and "p]", as ']' follows '\').
constexpr const char* kTreeKeysSql =
    "SELECT id, parent, name FROM hive_key "
    "WHERE path = ?1 OR (path > ?2 AND path < ?3) ORDER BY path";
constexpr const char* kAllKeysSql = "SELECT id, parent, name FROM hive_key ORDER BY path";
constexpr const char* kDeleteTreeValuesSql =
    "DELETE FROM hive_value WHERE key IN "
    "(SELECT id FROM hive_key WHERE path = ?1 OR (path > ?2 AND path < ?3))";
constexpr const char* kDeleteTreeKeysSql =
    "DELETE FROM hive_key WHERE path = ?1 OR (path > ?2 AND path < ?3)";
constexpr const char* kDeleteAllValuesSql = "DELETE FROM hive_value";
constexpr const char* kDeleteAllKeysSql = "DELETE FROM hive_key WHERE id <> 1";

// Another program may have stored data that no 32-bit integer value holds
// (a wider number, text, a blob, under the integer type): it is read as the
// text SQLite gives for it, never cut to 32 bits, so ReadInteger falls back
// on its default and ReadString shows what is there.
TRegValue ValueFromColumns(const Query& query, int typeColumn) {
  const int data = typeColumn + 1;
  if (query.Integer(typeColumn) == kIntegerType && query.IsInteger(data)) {
    const std::int64_t number = query.Integer(data);
    if (number >= std::numeric_limits<std::int32_t>::min() &&
        number <= std::numeric_limits<std::int32_t>::max())
      return TRegValue::Integer(static_cast<std::int32_t>(number));
  }
  return TRegValue::String(query.Bytes(data));
}

// Binds ?1..?3 to a subtree's bounds.
void BindTree(Query& query, const std::string& folded, const std::string& lower,
              const std::string& upper) {
  query.BindBytes(1, folded).BindBytes(2, lower).BindBytes(3, upper);
}

}  // namespace

std::string DescribeKey(const KeyPath& key) {
  return "key " + QuoteKeyPath(key);
}

std::string DescribeValue(const KeyPath& key, std::string_view name) {
  if (name.empty()) return "the unnamed value of " + DescribeKey(key);
  return "value " + QuoteName(name) + " of " + DescribeKey(key);
}

Hive::Hive(std::string fileName) : fileName_(std::move(fileName)) {
  connection_ = OpenHive(fileName_);
}

Connection* Hive::Readable() {
  // Another process may have created the file since this one looked.
  if (!connection_) connection_ = OpenHive(fileName_);
  return connection_.get();
}

template <class Describe>
Connection& Hive::Writable(const Describe& what) {
  if (!connection_) connection_ = CreateHive(fileName_);
  if (connection_->ReadOnly())
    throw WriteRefused("Cannot " + what() + " in the settings hive " + QuoteFile(fileName_) +
                       ": " + DescribeReadOnly(fileName_));
  return *connection_;
}

void Hive::Fail(const std::string& what, const SqliteError& error) const {
  std::string message = "Cannot " + what + " in the settings hive " + QuoteFile(fileName_) + ": ";
  const int primary = error.primaryCode();
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) message += "the file is damaged: ";
  if (primary == SQLITE_BUSY)
    message +=
        "another process kept it locked for " + std::to_string(kBusyTimeoutMs / 1000) + " s: ";
  message += error.Describe();
  if (IsWriteRefusal(error)) throw WriteRefused(message);
  throw ERegistryException(message);
}

std::optional<std::int64_t> Hive::FindKey(Connection& connection, std::string_view folded) {
  Query query(connection.Cached(kFindKey, kFindKeySql));
  query.BindBytes(1, folded);
  if (!query.Step()) return std::nullopt;
  return query.Integer(0);
}

std::int64_t Hive::EnsureKey(Connection& connection, const KeyPath& key) {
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
    Query insert(connection.Cached(kInsertKey, kInsertKeySql));
    insert.BindInteger(1, parent)
        .BindBytes(2, key.names[depth - 1])
        .BindBytes(3, key.FoldedPrefix(depth));
    insert.Run();
    parent = sqlite3_last_insert_rowid(connection.db());
  }
  return parent;
}

void Hive::Upsert(Connection& connection, std::int64_t keyId, std::string_view name,
                  const TRegValue& value) {
  const std::string foldedName = FoldName(name);
  Query upsert(connection.Cached(kUpsertValue, kUpsertValueSql));
  upsert.BindInteger(1, keyId).BindBytes(2, foldedName).BindBytes(3, name);
  if (value.type == rdInteger)
    upsert.BindInteger(4, kIntegerType).BindInteger(5, value.number);
  else
    upsert.BindInteger(4, kStringType).BindBytes(5, value.text);
  upsert.Run();
}

bool Hive::UpsertAtPath(Connection& connection, std::string_view folded, std::string_view name,
                        const TRegValue& value) {
  const std::string foldedName = FoldName(name);
  Query upsert(connection.Cached(kUpsertAtPath, kUpsertAtPathSql));
  upsert.BindBytes(1, folded).BindBytes(2, foldedName).BindBytes(3, name);
  if (value.type == rdInteger)
    upsert.BindInteger(4, kIntegerType).BindInteger(5, value.number);
  else
    upsert.BindInteger(4, kStringType).BindBytes(5, value.text);
  upsert.Run();
  return sqlite3_changes(connection.db()) > 0;
}

bool Hive::EraseTree(Connection& connection, const KeyPath& key) {
  if (key.IsRoot()) {
    Query(connection.Cached(kDeleteAllValues, kDeleteAllValuesSql)).Run();
    Query(connection.Cached(kDeleteAllKeys, kDeleteAllKeysSql)).Run();
    return true;
  }
  if (!FindKey(connection, key.folded)) return false;
  const std::string lower = key.folded + '\\';
  const std::string upper = key.folded + ']';
  Query values(connection.Cached(kDeleteTreeValues, kDeleteTreeValuesSql));
  BindTree(values, key.folded, lower, upper);
  values.Run();
  Query keys(connection.Cached(kDeleteTreeKeys, kDeleteTreeKeysSql));
  BindTree(keys, key.folded, lower, upper);
  keys.Run();
  return true;
}

std::vector<TRegNamedValue> Hive::ValuesOf(Connection& connection, std::int64_t keyId) {
  std::vector<TRegNamedValue> values;
  Query query(connection.Cached(kValuesOfKey, kValuesOfKeySql));
  query.BindInteger(1, keyId);
  while (query.Step()) values.push_back({query.Bytes(0), ValueFromColumns(query, 1)});
  return values;
}

bool Hive::KeyExists(const KeyPath& key) {
  std::lock_guard lock(mutex_);
  try {
    Connection* connection = Readable();
    return connection == nullptr ? key.IsRoot() : FindKey(*connection, key.folded).has_value();
  } catch (const SqliteError& error) {
    Fail("look up " + DescribeKey(key), error);
  }
}

std::optional<TRegValue> Hive::ReadValue(const KeyPath& key, std::string_view name) {
  return ReadValue(key, std::string_view(), name);
}

std::optional<TRegValue> Hive::ReadValue(const KeyPath& base, std::string_view section,
                                         std::string_view name) {
  // The most frequent call of all: only the folded path is built.
  std::string appended;
  std::string_view folded = base.folded;
  if (!section.empty()) folded = appended = AppendFolded(base, section);
  std::lock_guard lock(mutex_);
  try {
    Connection* connection = Readable();
    if (connection == nullptr) return std::nullopt;
    Query query(connection->Cached(kReadValue, kReadValueSql));
    const std::string foldedName = FoldName(name);
    query.BindBytes(1, folded).BindBytes(2, foldedName);
    if (!query.Step()) return std::nullopt;
    return ValueFromColumns(query, 0);
  } catch (const SqliteError& error) {
    Fail("read " + DescribeValue(AppendPath(base, section), name), error);
  }
}

std::vector<std::string> Hive::SubKeyNames(const KeyPath& key) {
  std::lock_guard lock(mutex_);
  try {
    std::vector<std::string> names;
    Connection* connection = Readable();
    if (connection == nullptr) return names;
    Query query(connection->Cached(kSubKeys, kSubKeysSql));
    query.BindBytes(1, key.folded);
    while (query.Step()) names.push_back(query.Bytes(0));
    return names;
  } catch (const SqliteError& error) {
    Fail("list the subkeys of " + DescribeKey(key), error);
  }
}

std::vector<TRegNamedValue> Hive::Values(const KeyPath& key) {
  std::lock_guard lock(mutex_);
  try {
    Connection* connection = Readable();
    if (connection == nullptr) return {};
    Transaction snapshot(*connection, Transaction::kRead);
    const auto id = FindKey(*connection, key.folded);
    if (!id) return {};
    return ValuesOf(*connection, *id);
  } catch (const SqliteError& error) {
    Fail("list the values of " + DescribeKey(key), error);
  }
}

std::vector<KeySnapshot> Hive::Snapshot(const KeyPath& key) {
  std::lock_guard lock(mutex_);
  const std::string what = "export " + DescribeKey(key);
  try {
    Connection* connection = Readable();
    if (connection == nullptr) {
      if (key.IsRoot()) return {KeySnapshot{}};
      throw ERegistryException("Cannot " + what + " from the settings hive " +
                               QuoteFile(fileName_) + ": the key does not exist");
    }
    Transaction snapshot(*connection, Transaction::kRead);

    const auto found = FindKey(*connection, key.folded);
    if (!found)
      throw ERegistryException("Cannot " + what + " from the settings hive " +
                               QuoteFile(fileName_) + ": the key does not exist");
    const std::int64_t topId = *found;
    // The names of the key itself and its parents, as they were created,
    // following the parents up by id.
    KeySnapshot top;
    for (std::int64_t id = topId; id != kRootId;) {
      Query query(connection->Cached(kKeyById, kKeyByIdSql));
      query.BindInteger(1, id);
      // A parent that is missing, or more parents than a path has levels,
      // can only come from a file changed by hand.
      if (!query.Step() || top.names.size() >= kMaxKeyDepth)
        throw ERegistryException("Cannot " + what + " from the settings hive " +
                                 QuoteFile(fileName_) +
                                 ": the file is damaged (the key's parents do not lead to the "
                                 "root)");
      top.names.push_back(query.Bytes(1));
      id = query.Integer(0);
    }
    std::reverse(top.names.begin(), top.names.end());

    // The subtree, as child lists in folded-name order.
    struct Node {
      std::string name;
      std::vector<std::int64_t> children;
    };
    std::map<std::int64_t, Node> nodes;
    std::vector<std::pair<std::int64_t, std::int64_t>> links;  // child, parent
    {
      const std::string lower = key.folded + '\\';
      const std::string upper = key.folded + ']';
      Query query(key.IsRoot() ? connection->Cached(kAllKeys, kAllKeysSql)
                               : connection->Cached(kTreeKeys, kTreeKeysSql));
      if (!key.IsRoot()) BindTree(query, key.folded, lower, upper);
      while (query.Step()) {
        const std::int64_t id = query.Integer(0);
        nodes[id].name = query.Bytes(2);
        if (id != topId) links.emplace_back(id, query.Integer(1));
      }
    }
    // Rows come in path order, which orders each key's children by name.
    for (const auto& [child, parent] : links) nodes[parent].children.push_back(child);

    std::vector<KeySnapshot> result;
    struct Pending {
      std::int64_t id;
      std::vector<std::string> names;
    };
    std::vector<Pending> stack{{topId, top.names}};
    while (!stack.empty()) {
      Pending current = std::move(stack.back());
      stack.pop_back();
      const Node& node = nodes[current.id];
      for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
        Pending next{*child, current.names};
        next.names.push_back(nodes[*child].name);
        stack.push_back(std::move(next));
      }
      result.push_back({std::move(current.names), ValuesOf(*connection, current.id)});
    }
    return result;
  } catch (const SqliteError& error) {
    Fail(what, error);
  }
}

void Hive::WriteValue(const KeyPath& key, std::string_view name, const TRegValue& value) {
  std::lock_guard lock(mutex_);
  const auto what = [&] { return "write " + DescribeValue(key, name); };
  try {
    Connection& connection = Writable(what);
    Transaction write(connection, Transaction::kWrite);
    // One statement when the key is there, as it mostly is.
    if (!UpsertAtPath(connection, key.folded, name, value))
      Upsert(connection, EnsureKey(connection, key), name, value);
    write.Commit();
  } catch (const SqliteError& error) {
    Fail(what(), error);
  }
}

void Hive::CreateKey(const KeyPath& key) {
  std::lock_guard lock(mutex_);
  const auto what = [&] { return "create " + DescribeKey(key); };
  try {
    // Nothing is written (nor refused) when the key is there.
    Connection* readable = Readable();
    if (readable != nullptr && FindKey(*readable, key.folded)) return;
    Connection& connection = Writable(what);
    Transaction write(connection, Transaction::kWrite);
    EnsureKey(connection, key);
    write.Commit();
  } catch (const SqliteError& error) {
    Fail(what(), error);
  }
}

bool Hive::TryCreateKey(const KeyPath& key) {
  try {
    CreateKey(key);
    return true;
  } catch (const WriteRefused&) {
    return false;
  }
}

bool Hive::DeleteValue(const KeyPath& key, std::string_view name) {
  std::lock_guard lock(mutex_);
  const auto what = [&] { return "delete " + DescribeValue(key, name); };
  try {
    Connection* readable = Readable();
    if (readable == nullptr) return false;
    if (readable->ReadOnly()) {
      Query query(readable->Cached(kReadValue, kReadValueSql));
      const std::string folded = FoldName(name);
      query.BindBytes(1, key.folded).BindBytes(2, folded);
      if (!query.Step()) return false;
    }
    Connection& connection = Writable(what);
    Transaction write(connection, Transaction::kWrite);
    Query remove(connection.Cached(kDeleteValue, kDeleteValueSql));
    const std::string folded = FoldName(name);
    remove.BindBytes(1, key.folded).BindBytes(2, folded);
    remove.Run();
    const bool deleted = sqlite3_changes(connection.db()) > 0;
    write.Commit();
    return deleted;
  } catch (const SqliteError& error) {
    Fail(what(), error);
  }
}

bool Hive::DeleteTree(const KeyPath& key) {
  std::lock_guard lock(mutex_);
  const auto what = [&] { return "delete " + DescribeKey(key); };
  try {
    Connection* readable = Readable();
    if (readable == nullptr) return false;
    if (!FindKey(*readable, key.folded)) return false;
    Connection& connection = Writable(what);
    Transaction write(connection, Transaction::kWrite);
    const bool deleted = EraseTree(connection, key);
    write.Commit();
    return deleted;
  } catch (const SqliteError& error) {
    Fail(what(), error);
  }
}

void Hive::Apply(const std::vector<HiveEdit>& edits, const std::string& source) {
  std::lock_guard lock(mutex_);
  const auto what = [&] { return "import " + QuoteFile(source); };
  int line = 0;
  try {
    Connection& connection = Writable(what);
    Transaction write(connection, Transaction::kWrite);
    for (const HiveEdit& edit : edits) {
      line = edit.line;
      switch (edit.kind) {
        case HiveEdit::kCreateKey:
          EnsureKey(connection, edit.key);
          break;
        case HiveEdit::kDeleteKey:
          EraseTree(connection, edit.key);
          break;
        case HiveEdit::kSetValue:
          Upsert(connection, EnsureKey(connection, edit.key), edit.name, edit.value);
          break;
        case HiveEdit::kDeleteValue: {
          Query remove(connection.Cached(kDeleteValue, kDeleteValueSql));
          const std::string folded = FoldName(edit.name);
          remove.BindBytes(1, edit.key.folded).BindBytes(2, folded);
          remove.Run();
          break;
        }
      }
    }
    line = 0;
    write.Commit();
  } catch (const SqliteError& error) {
    Fail(line > 0 ? what() + " (line " + std::to_string(line) + ")" : what(), error);
  }
}

void Hive::Flush() {
  std::lock_guard lock(mutex_);
  if (!connection_ || connection_->ReadOnly()) return;
  int logFrames = 0;
  int checkpointed = 0;
  const int rc = sqlite3_wal_checkpoint_v2(connection_->db(), nullptr, SQLITE_CHECKPOINT_FULL,
                                           &logFrames, &checkpointed);
  try {
    Check(connection_->db(), rc);
  } catch (const SqliteError& error) {
    Fail("flush the written settings to disk", error);
  }
}

}  // namespace vcl::store
