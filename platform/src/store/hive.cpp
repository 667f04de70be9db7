#include "store/hive.h"

#include <algorithm>
#include <limits>
#include <map>
#include <type_traits>

#include "store/hive_connection.h"
#include "store/hive_file.h"
#include "store/pending_values.h"
#include "store/store_error.h"
#include "store/unchanged_values.h"
#include "store/value_conversion.h"

namespace vcl::store {

namespace {

constexpr std::int64_t kRootId = 1;

// Raised by a Step whose write went to a file that is no longer at the
// hive's name; Write turns it into the message.
struct HiveReplaced {};

// Every statement the hive runs, each a named constant. Names and values
// only ever reach SQLite as bound parameters.
constexpr SqlText kFindKey{"SELECT id, name FROM hive_key WHERE path = ?1"};
constexpr SqlText kKeyById{"SELECT parent, name FROM hive_key WHERE id = ?1"};
constexpr SqlText kInsertKey{"INSERT INTO hive_key (parent, name, path) VALUES (?1, ?2, ?3)"};
constexpr SqlText kReadValue{
    "SELECT type, data FROM hive_value "
    "WHERE key = (SELECT id FROM hive_key WHERE path = ?1) AND fold = ?2"};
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
// The values a walk gave for the key ?1 (see PendingValuesTable), stored in
// one step. (The WHERE clause keeps ON CONFLICT from reading as a join
// constraint.)
constexpr SqlText kStorePending{
    "INSERT INTO hive_value (key, fold, name, type, data) "
    "SELECT ?1, fold, name, type, data FROM pending_values "
    "WHERE true " VCL_HIVE_UPDATE_WHEN_CHANGED};
constexpr SqlText kUpsertValue{
    "INSERT INTO hive_value (key, fold, name, type, data) "
    "VALUES (?1, ?2, ?3, ?4, ?5) " VCL_HIVE_UPDATE_WHEN_CHANGED};
// The same for the key at ?1, in one statement; inserts nothing when there
// is no such key. (The WHERE clause also keeps ON CONFLICT from reading as a
// join constraint.)
constexpr SqlText kUpsertAtPath{
    "INSERT INTO hive_value (key, fold, name, type, data) "
    "SELECT id, ?2, ?3, ?4, ?5 FROM hive_key WHERE path = ?1 " VCL_HIVE_UPDATE_WHEN_CHANGED};
#undef VCL_HIVE_UPDATE_WHEN_CHANGED
constexpr SqlText kDeleteValue{
    "DELETE FROM hive_value "
    "WHERE key = (SELECT id FROM hive_key WHERE path = ?1) AND fold = ?2"};
constexpr SqlText kSubKeys{
    "SELECT name FROM hive_key "
    "WHERE parent = (SELECT id FROM hive_key WHERE path = ?1) ORDER BY path"};
// A key's values for reads in a transaction, all in one step (see
// KeyValuesCapture), in no order: they are found by hash.
constexpr SqlText kCaptureValuesOfPath{
    "SELECT capture_values(fold, type, data) FROM hive_value "
    "WHERE key = (SELECT id FROM hive_key WHERE path = ?1)"};
constexpr SqlText kValuesOfKey{
    "SELECT name, type, data FROM hive_value WHERE key = ?1 ORDER BY fold"};
// A key's subtree: its own path and every path that starts with it and '\'
// (the paths between "p\" and "p]", as ']' follows '\').
constexpr SqlText kTreeKeys{
    "SELECT id, parent, name FROM hive_key "
    "WHERE path = ?1 OR (path > ?2 AND path < ?3) ORDER BY path"};
constexpr SqlText kDataVersion{"PRAGMA data_version"};
constexpr SqlText kAllKeys{"SELECT id, parent, name FROM hive_key ORDER BY path"};
constexpr SqlText kDeleteTreeValues{
    "DELETE FROM hive_value WHERE key IN "
    "(SELECT id FROM hive_key WHERE path = ?1 OR (path > ?2 AND path < ?3))"};
constexpr SqlText kDeleteTreeKeys{
    "DELETE FROM hive_key WHERE path = ?1 OR (path > ?2 AND path < ?3)"};
constexpr SqlText kDeleteAllValues{"DELETE FROM hive_value"};
constexpr SqlText kDeleteAllKeys{"DELETE FROM hive_key WHERE id <> 1"};

// A row's type and data columns in place.
StoredData StoredFromColumns(const Query& query, int type_column) {
  return StoredFromCells(query.CellAt(type_column), query.CellAt(type_column + 1));
}

// Binds ?1..?3 to a subtree's bounds.
void BindTree(Query& query, const std::string& folded, const std::string& lower,
              const std::string& upper) {
  query.BindBytes(1, folded).BindBytes(2, lower).BindBytes(3, upper);
}

// Binds ?4 and ?5 to a value's type (the registry's number) and data (an
// integer for the two integer types, the bytes for every other).
void BindValue(Query& query, const StoredData& data) {
  query.BindInteger(4, data.kind);
  if (data.is_number)
    query.BindInteger(5, data.number);
  else
    query.BindBytes(5, data.bytes);
}

}  // namespace

std::string DescribeKey(const KeyPath& key) { return "key " + QuoteKeyPath(key); }

std::string DescribeValue(const KeyPath& key, std::string_view name) {
  if (name.empty()) return "the unnamed value of " + DescribeKey(key);
  return "value " + QuoteName(name) + " of " + DescribeKey(key);
}

Hive::Hive(std::string file_name) : file_name_(std::move(file_name)) {
  Adopt(OpenHive(file_name_));
}

void Hive::Adopt(OpenedHive opened) {
  connection_ = std::move(opened.connection);
  opened_file_ = opened.file;
  opened_schema_ = opened.schema;
  read_only_side_ = std::move(opened.read_only_side);
  schema_unchecked_ = false;
}

void Hive::LetGoOfFile() noexcept {
  ForgetAll();
  if (!connection_) return;
  // What this connection wrote and left in the log goes into the file it
  // belongs to, the one open, and the log is emptied: left in the log at the
  // name, it would be read as part of whatever file is there now.
  connection_->CopyLogInWithoutWaiting();
  CloseKeepingLog();
}

void Hive::Reopen() {
  LetGoOfFile();
  Adopt(OpenHive(file_name_));
}

void Hive::Revisit() {
  if (!connection_ || connection_->Open() != Connection::kIdle) return;
  // Only another file at the name (or none) needs the walk of its folders
  // again; writes to the file open (other processes' checkpoints) do not.
  if (LookAtName(file_name_, opened_file_.identity) != FileLook::Changed) return;
  Reopen();
}

void Hive::LookAtFile() {
  const auto lock = LockForOperation();
  if (!connection_) {
    Adopt(OpenHive(file_name_));
    return;
  }
  Revisit();
}

void Hive::NoteCheckpoint() noexcept {
  if (connection_ && connection_->TakeCheckpointed())
    NoteOwnWrite(file_name_, opened_file_.identity);
}

bool Hive::Replaced() const {
  return connection_ && LookAtName(file_name_, opened_file_.identity) == FileLook::Changed;
}

std::string Hive::ReplacedReason() const {
  return "the hive was replaced by another file, or deleted, while the transaction was open (the "
         "changes went to the file that was there before); the next operation uses the file now "
         "at the name";
}

bool Hive::Idle() const {
  return connection_ && scope_depth_ == 0 && connection_->Open() == Connection::kIdle;
}

bool Hive::Settle() noexcept {
  // A connection reading the file as it is would not see other processes'
  // changes: it is not kept.
  if (!Idle() || connection_->Immutable()) return false;
  // What the connection wrote goes into the file once nobody holds the
  // hive: a log left holding it at rest would be read into whatever file is
  // put at the name next (a backup copied over the hive keeps its inode, so
  // no look at the name tells).
  if (!connection_->CopyLogInWithoutWaiting()) return true;
  return NoteOwnWrite(file_name_, opened_file_.identity);
}

bool Hive::StillCurrent() {
  if (!connection_) return false;
  if (LookAtName(file_name_, opened_file_.identity) != FileLook::Same) return false;
  // Read in the first transaction, which reads the header anyway.
  schema_unchecked_ = true;
  return true;
}

bool Hive::StillAHive() noexcept {
  if (!Idle()) return false;
  try {
    Transaction snapshot(*connection_, Connection::kRead);
    RecheckHive(*connection_, file_name_, opened_schema_);
    schema_unchecked_ = false;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void Hive::CloseKeepingLog() noexcept {
  if (!connection_) return;
  connection_->KeepLogOnClose();
  connection_.reset();
}

Connection* Hive::Readable() {
  // Another process may have created the file since this one looked.
  if (!connection_) {
    Adopt(OpenHive(file_name_));
  } else if (scope_depth_ > 0) {
    Revisit();
  } else {
    // A point read outside a transaction looks at the name at most once a
    // millisecond: a loop of reads would otherwise pay a stat each (a third
    // of a point read's time), and a file replaced is still noticed within
    // a millisecond. Writes and transactions look every time.
    const auto now = std::chrono::steady_clock::now();
    if (now - last_read_look_ >= kReadLookInterval) {
      Revisit();
      last_read_look_ = now;
    }
  }
  return connection_.get();
}

template <class Describe>
Connection& Hive::Writable(const Describe& what) {
  if (!connection_)
    Adopt(CreateHive(file_name_));
  else
    Revisit();
  // Opened read-only once (a read-only file or folder, a full disk): the
  // file may be writable now, which one look at the name does not tell.
  if (connection_ && connection_->ReadOnly() && connection_->Open() == Connection::kIdle) {
    LetGoOfFile();
    Adopt(CreateHive(file_name_));
  }
  if (!connection_) Adopt(CreateHive(file_name_));
  if (connection_->ReadOnly())
    throw WriteRefused("Cannot " + what() + " in the settings hive " + QuoteFile(file_name_) +
                       (read_only_side_.empty()
                            ? std::string(": the hive is read-only (check the permissions of the "
                                          "file and of its folder)")
                            : ": " + read_only_side_));
  return *connection_;
}

void Hive::Fail(const std::string& what, const SqliteError& error) {
  std::string message = "Cannot " + what + " in the settings hive " + QuoteFile(file_name_) + ": ";
  const int primary = error.PrimaryCode();
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) message += "the file is damaged: ";
  if (primary == SQLITE_READONLY && !read_only_side_.empty()) message += read_only_side_ + ": ";
  if (primary == SQLITE_BUSY)
    message +=
        "another process kept it locked for " + std::to_string(kBusyTimeoutMs / 1000) + " s: ";
  message += error.Describe();
  ForgetAll();
  // A failure that ended the scope's transaction took its earlier changes
  // with it; say so, and let the scope go on in a new one.
  if (scope_depth_ > 0 && scope_changes_ > 0 && connection_ &&
      connection_->Open() == Connection::kIdle) {
    message += "; the " + std::to_string(scope_changes_) +
               " earlier changes of the same transaction were not kept either";
    scope_changes_ = 0;
  }
  if (IsWriteRefusal(error)) throw WriteRefused(message);
  throw ERegistryException(message);
}

// The transaction one operation runs in: its own, or the open scope's.
class Hive::Step {
 public:
  Step(Hive& hive, Connection& connection, Connection::Kind kind, bool own)
      : hive_(hive), connection_(connection), kind_(kind) {
    if (hive.scope_depth_ > 0) {
      JoinScope();
    } else if (own || hive.schema_unchecked_) {
      connection.Begin(kind);
      own_ = true;
    }
    // A kept hive's schema is checked again in the first transaction after
    // it was taken again, which reads the header anyway.
    if (hive.schema_unchecked_ && connection.Open() != Connection::kIdle) {
      try {
        RecheckHive(connection, hive.file_name_, hive.opened_schema_);
      } catch (const ERegistryException&) {
        // Not a hive any more: the connection goes without copying the log
        // (which holds the other program's changes) into the file.
        own_ = false;
        connection.Rollback();
        hive.ForgetAll();
        hive.CloseKeepingLog();
        throw;
      }
      hive.schema_unchecked_ = false;
    }
  }
  ~Step() {
    if (own_) connection_.Rollback();
    if (marked_) connection_.RollbackToMark();
  }
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;

  // In a scope, a change of several statements goes back to here when it
  // fails, so that it leaves none of them behind.
  void Atomic() {
    if (hive_.scope_depth_ == 0) return;
    connection_.Mark();
    marked_ = true;
  }

  void Done() {
    if (marked_) {
      connection_.ReleaseMark();
      marked_ = false;
    }
    if (own_) {
      // A write that went to a file no longer at the name would be in no
      // file anyone reads: it is not committed, and the caller is told.
      if (kind_ == Connection::kWrite && hive_.Replaced()) {
        connection_.Rollback();
        own_ = false;
        hive_.LetGoOfFile();
        throw HiveReplaced{};
      }
      connection_.Commit();
      own_ = false;
      hive_.NoteCheckpoint();
    } else if (kind_ == Connection::kWrite && hive_.scope_depth_ > 0) {
      ++hive_.scope_changes_;
    }
  }

 private:
  void JoinScope() {
    const bool write = kind_ == Connection::kWrite ||
                       (hive_.scope_kind_ == Connection::kWrite && !connection_.ReadOnly());
    switch (connection_.Open()) {
      case Connection::kIdle:
        hive_.ForgetAll();
        connection_.Begin(write ? Connection::kWrite : Connection::kRead);
        break;
      case Connection::kReading:
        // A read snapshot holds no change yet, so it can give way to a write
        // transaction (which then sees what others saved meanwhile).
        if (write) {
          hive_.ForgetAll();
          connection_.Rollback();
          connection_.Begin(Connection::kWrite);
        }
        break;
      case Connection::kWriting:
        break;
    }
  }

  Hive& hive_;
  Connection& connection_;
  Connection::Kind kind_;
  bool own_ = false;
  bool marked_ = false;
};

std::unique_lock<std::recursive_mutex> Hive::LockForOperation() {
  if (scope_owner_.load(std::memory_order_relaxed) == std::this_thread::get_id())
    return std::unique_lock<std::recursive_mutex>(mutex_, std::defer_lock);
  return std::unique_lock<std::recursive_mutex>(mutex_);
}

template <class Describe, class Result, class Body>
Result Hive::Read(const Describe& what, Result missing, bool snapshot, Body body) {
  const auto lock = LockForOperation();
  try {
    Connection* connection = Readable();
    if (connection == nullptr) return missing;
    StorePending();
    Step step(*this, *connection, Connection::kRead, snapshot);
    Result result = body(*connection);
    step.Done();
    return result;
  } catch (const SqliteError& error) {
    Fail(what(), error);
  }
}

template <class Describe, class Body>
auto Hive::Write(const Describe& what, Body body) {
  const auto lock = LockForOperation();
  try {
    Connection& connection = Writable(what);
    Step step(*this, connection, Connection::kWrite, true);
    if constexpr (std::is_void_v<decltype(body(connection, step))>) {
      body(connection, step);
      step.Done();
    } else {
      auto result = body(connection, step);
      step.Done();
      return result;
    }
  } catch (const SqliteError& error) {
    Fail(what(), error);
  } catch (const HiveReplaced&) {
    throw ERegistryException("Cannot " + what() + " in the settings hive " + QuoteFile(file_name_) +
                             ": " + ReplacedReason() + "; it was not kept");
  }
}

void Hive::BeginScope(Connection::Kind kind) {
  mutex_.lock();
  if (scope_depth_++ == 0) {
    scope_owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    ForgetAll();
    scope_kind_ = kind;
    scope_changes_ = 0;
  } else if (kind == Connection::kWrite) {
    // The next operation turns a read snapshot into a write transaction
    // (see Step::JoinScope), which the reads of last_values_ would skip.
    if (scope_kind_ != Connection::kWrite) {
      last_path_ = nullptr;
      last_values_ = nullptr;
    }
    scope_kind_ = kind;
  }
}

void Hive::EndScope() {
  // The lock taken by BeginScope goes however this ends.
  std::unique_lock lock(mutex_, std::adopt_lock);
  if (--scope_depth_ > 0) return;
  scope_owner_.store(std::thread::id(), std::memory_order_relaxed);
  if (!connection_ || connection_->Open() != Connection::kWriting) {
    // Values wait only in a write transaction (which SQLite ends itself on
    // some failures, see Fail).
    ForgetAll();
    if (connection_) connection_->Rollback();  // a snapshot has nothing to keep
    return;
  }
  const long changes = scope_changes_;
  scope_changes_ = 0;
  if (Replaced()) {
    connection_->Rollback();
    LetGoOfFile();
    throw ERegistryException("Cannot save the " + std::to_string(changes) +
                             " changes of a transaction in the settings hive " +
                             QuoteFile(file_name_) + ": " + ReplacedReason() +
                             "; none of them were kept");
  }
  try {
    StorePending(*connection_);
    ForgetAll();
    connection_->Commit();
    NoteCheckpoint();
  } catch (const SqliteError& error) {
    ForgetAll();
    connection_->Rollback();
    std::string message = "Cannot save the " + std::to_string(changes) +
                          " changes of a transaction in the settings hive " +
                          QuoteFile(file_name_) + ": " + error.Describe() +
                          "; none of them were kept";
    if (IsWriteRefusal(error)) throw WriteRefused(message);
    throw ERegistryException(message);
  }
}

std::optional<std::int64_t> Hive::FindKey(Connection& connection, std::string_view folded) {
  Query query(connection.Prepared(kFindKey));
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
    Query insert(connection.Prepared(kInsertKey));
    insert.BindInteger(1, parent)
        .BindBytes(2, key.names[depth - 1])
        .BindBytes(3, key.FoldedPrefix(depth));
    insert.Run();
    parent = sqlite3_last_insert_rowid(connection.Db());
  }
  return parent;
}

void Hive::WriteInScope(Connection& connection, const KeyPath& key, std::string_view name,
                        const StoredData& data, Step& step) {
  WrittenKeys::value_type* known = last_written_;
  if (known == nullptr || known->first != key.folded) {
    const auto found = scope_keys_.find(key.folded);
    known = found == scope_keys_.end() ? nullptr : &*found;
  }
  if (known != nullptr) {
    last_written_ = known;
    Defer(known->second, key, name, data);
    return;
  }
  StorePending();
  std::optional<std::int64_t> id = FindKey(connection, key.folded);
  if (id) {
    last_written_ = &*scope_keys_.emplace(key.folded, *id).first;
    Defer(last_written_->second, key, name, data);
    return;
  }
  // A key made now is made with its first value, in one change.
  step.Atomic();
  id = EnsureKey(connection, key);
  Upsert(connection, *id, name, data);
  // Remembered once the write is done: a failed one takes the keys it made
  // back with it (and an error of SQLite forgets every id, see Fail).
  last_written_ = &*scope_keys_.emplace(key.folded, *id).first;
}

void Hive::Defer(std::int64_t key_id, const KeyPath& key, std::string_view name,
                 const StoredData& data) {
  if (!pending_.Empty() && pending_id_ != key_id) StorePending();
  if (pending_.Empty()) {
    pending_id_ = key_id;
    pending_key_ = key;
  }
  pending_.Add(name, data);
}

void Hive::StorePending() {
  if (pending_.Empty()) return;
  try {
    StorePending(*connection_);
  } catch (const SqliteError& error) {
    // The message names these values, so they are not counted again among
    // the transaction's earlier changes.
    const std::size_t rows = pending_.Rows();
    scope_changes_ = std::max(0L, scope_changes_ - static_cast<long>(rows));
    Fail("write the " + std::to_string(rows) + (rows == 1 ? " value" : " values") + " given for " +
             DescribeKey(pending_key_),
         error);
  }
}

void Hive::StorePending(Connection& connection) {
  if (pending_.Empty()) return;
  const std::size_t given = pending_.Rows();
  if (compare_pending_) {
    DropStoredValues(connection, pending_id_, pending_);
    // Comparing first pays while most values come back unchanged.
    compare_pending_ = pending_.Rows() * 2 <= given;
    if (pending_.Empty()) return;
  }
  PendingValuesTable& table = connection.PendingTable();
  Query store(connection.Prepared(kStorePending));
  store.BindInteger(1, pending_id_);
  table.Run(store, pending_);
  pending_.Clear();
  if (!compare_pending_)
    compare_pending_ = static_cast<std::size_t>(sqlite3_changes(connection.Db())) * 2 <= given;
}

void Hive::Upsert(Connection& connection, std::int64_t key_id, std::string_view name,
                  const StoredData& data) {
  FoldNameInto(name, folded_name_);
  Query upsert(connection.Prepared(kUpsertValue));
  upsert.BindInteger(1, key_id).BindBytes(2, folded_name_).BindBytes(3, name);
  BindValue(upsert, data);
  upsert.Run();
}

bool Hive::UpsertAtPath(Connection& connection, std::string_view folded, std::string_view name,
                        const StoredData& data) {
  FoldNameInto(name, folded_name_);
  Query upsert(connection.Prepared(kUpsertAtPath));
  upsert.BindBytes(1, folded).BindBytes(2, folded_name_).BindBytes(3, name);
  BindValue(upsert, data);
  upsert.Run();
  return sqlite3_changes(connection.Db()) > 0;
}

bool Hive::EraseTree(Connection& connection, const KeyPath& key) {
  if (key.IsRoot()) {
    Query(connection.Prepared(kDeleteAllValues)).Run();
    Query(connection.Prepared(kDeleteAllKeys)).Run();
    return true;
  }
  if (!FindKey(connection, key.folded)) return false;
  const std::string lower = key.folded + '\\';
  const std::string upper = key.folded + ']';
  Query values(connection.Prepared(kDeleteTreeValues));
  BindTree(values, key.folded, lower, upper);
  values.Run();
  Query keys(connection.Prepared(kDeleteTreeKeys));
  BindTree(keys, key.folded, lower, upper);
  keys.Run();
  return true;
}

bool Hive::EraseValue(Connection& connection, std::string_view folded, std::string_view name) {
  Query remove(connection.Prepared(kDeleteValue));
  const std::string folded_name = FoldName(name);
  remove.BindBytes(1, folded).BindBytes(2, folded_name);
  remove.Run();
  return sqlite3_changes(connection.Db()) > 0;
}

std::vector<TRegNamedValue> Hive::ValuesOf(Connection& connection, std::int64_t key_id) {
  std::vector<TRegNamedValue> values;
  Query query(connection.Prepared(kValuesOfKey));
  query.BindInteger(1, key_id);
  while (query.Step())
    values.push_back({query.Bytes(0), ValueFromStored(StoredFromColumns(query, 1))});
  return values;
}

std::optional<StoredData> Hive::CachedLookup(Connection& connection, const std::string& folded,
                                             std::string_view name) {
  if (last_path_ == nullptr || *last_path_ != folded) {
    auto found = scope_values_.find(folded);
    if (found == scope_values_.end()) {
      KeyValues values;
      if (last_values_ != nullptr) values.Reserve(last_values_->Rows(), last_values_->Bytes());
      KeyValuesCapture& capture = connection.Capture();
      Query query(connection.Prepared(kCaptureValuesOfPath));
      query.BindBytes(1, folded);
      capture.Run(query, values);
      found = scope_values_.emplace(folded, std::move(values)).first;
    }
    last_path_ = &found->first;
    last_values_ = &found->second;
  }
  return last_values_->Find(name);
}

void Hive::Forget(std::string_view folded) {
  if (scope_values_.empty()) return;
  last_path_ = nullptr;
  last_values_ = nullptr;
  if (auto found = scope_values_.find(std::string(folded)); found != scope_values_.end())
    scope_values_.erase(found);
}

void Hive::ForgetAll() noexcept {
  pending_.Clear();
  last_written_ = nullptr;
  last_path_ = nullptr;
  last_values_ = nullptr;
  scope_values_.clear();
  scope_keys_.clear();
}

bool Hive::FileExists() {
  std::lock_guard lock(mutex_);
  return Readable() != nullptr;
}

bool Hive::KeyExists(const KeyPath& key) {
  return Read([&] { return "look up " + DescribeKey(key); }, key.IsRoot(), false,
              [&](Connection& connection) { return FindKey(connection, key.folded).has_value(); });
}

const KeyValues* Hive::LastReadInScope(const std::string& folded) const {
  // Only the thread whose scope holds the lock finds its own id here, so
  // only it goes on to look at what the scope read.
  if (scope_owner_.load(std::memory_order_relaxed) != std::this_thread::get_id()) return nullptr;
  if (last_values_ == nullptr || *last_path_ != folded) return nullptr;
  return last_values_;
}

template <class Result, class Convert>
Result Hive::ReadStored(const KeyPath& key, std::string_view section, const std::string& folded,
                        std::string_view name, const Result& missing, Convert convert) {
  // A walk reads item after item of one key in its scope's transaction:
  // those reads need no lock, no step of the transaction and no lookup of
  // the key (see last_values_).
  if (const KeyValues* values = LastReadInScope(folded)) {
    const std::optional<StoredData> data = values->Find(name);
    return data ? convert(*data) : missing;
  }
  return Read([&] { return "read " + DescribeValue(AppendPath(key, section), name); }, missing,
              false,
              [&](Connection& connection) -> Result {
                // In a scope the walk reads on in the same transaction, so a
                // key's values are read once for all its point reads.
                if (scope_depth_ > 0) {
                  const std::optional<StoredData> data = CachedLookup(connection, folded, name);
                  return data ? convert(*data) : missing;
                }
                Query query(connection.Prepared(kReadValue));
                FoldNameInto(name, folded_name_);
                query.BindBytes(1, folded).BindBytes(2, folded_name_);
                if (!query.Step()) return missing;
                return convert(StoredFromColumns(query, 0));
              });
}

std::optional<TRegValue> Hive::ReadValue(const KeyPath& key, std::string_view name) {
  return ReadValue(key, std::string_view(), name);
}

std::optional<TRegValue> Hive::ReadValue(const KeyPath& base, std::string_view section,
                                         std::string_view name) {
  // Only the folded path is built.
  std::string appended;
  const std::string& folded =
      section.empty() ? base.folded : (appended = AppendFolded(base, section));
  return ReadStored(base, section, folded, name, std::optional<TRegValue>(),
                    [](const StoredData& data) { return std::optional(ValueFromStored(data)); });
}

std::string Hive::ReadString(const KeyPath& key, std::string_view name, const std::string& def) {
  return ReadStored(key, {}, key.folded, name, def,
                    [&](const StoredData& data) { return StoredAsString(data, def); });
}

std::optional<std::int32_t> Hive::ReadInteger(const KeyPath& key, std::string_view name) {
  return ReadStored(key, {}, key.folded, name, std::optional<std::int32_t>(), StoredAsInteger);
}

bool Hive::ValueExists(const KeyPath& key, std::string_view name) {
  return ReadStored(key, {}, key.folded, name, false, [](const StoredData&) { return true; });
}

std::optional<std::int64_t> Hive::DataVersion() {
  return Read([] { return std::string("read the data version of the hive"); },
              std::optional<std::int64_t>(), false,
              [](Connection& connection) -> std::optional<std::int64_t> {
                Query query(connection.Prepared(kDataVersion));
                if (!query.Step()) return std::nullopt;
                return query.Integer(0);
              });
}

std::vector<std::string> Hive::SubKeyNames(const KeyPath& key) {
  return Read([&] { return "list the subkeys of " + DescribeKey(key); }, std::vector<std::string>(),
              false,
              [&](Connection& connection) {
                std::vector<std::string> names;
                Query query(connection.Prepared(kSubKeys));
                query.BindBytes(1, key.folded);
                while (query.Step()) names.push_back(query.Bytes(0));
                return names;
              });
}

std::vector<TRegNamedValue> Hive::Values(const KeyPath& key) {
  return Read([&] { return "list the values of " + DescribeKey(key); },
              std::vector<TRegNamedValue>(), true,
              [&](Connection& connection) {
                const auto id = FindKey(connection, key.folded);
                return id ? ValuesOf(connection, *id) : std::vector<TRegNamedValue>();
              });
}

std::vector<KeySnapshot> Hive::Snapshot(const KeyPath& key) {
  const auto what = [&] { return "export " + DescribeKey(key); };
  const auto missing_key = [&] {
    return ERegistryException("Cannot " + what() + " from the settings hive " +
                              QuoteFile(file_name_) + ": the key does not exist");
  };
  std::lock_guard lock(mutex_);  // the file cannot appear between the two looks
  if (Readable() == nullptr) {
    if (key.IsRoot()) return {KeySnapshot{}};
    throw missing_key();
  }
  return Read(what, std::vector<KeySnapshot>(), true, [&](Connection& connection) {
    const auto found = FindKey(connection, key.folded);
    if (!found) throw missing_key();
    const std::int64_t top_id = *found;
    // The names of the key itself and its parents, as they were created,
    // following the parents up by id.
    KeySnapshot top;
    for (std::int64_t id = top_id; id != kRootId;) {
      Query query(connection.Prepared(kKeyById));
      query.BindInteger(1, id);
      // A parent that is missing, or more parents than a path has levels,
      // can only come from a file changed by hand.
      if (!query.Step() || top.names.size() >= kMaxKeyDepth)
        throw ERegistryException("Cannot " + what() + " from the settings hive " +
                                 QuoteFile(file_name_) +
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
      Query query(connection.Prepared(key.IsRoot() ? kAllKeys : kTreeKeys));
      if (!key.IsRoot()) BindTree(query, key.folded, lower, upper);
      while (query.Step()) {
        const std::int64_t id = query.Integer(0);
        nodes[id].name = query.Bytes(2);
        if (id != top_id) links.emplace_back(id, query.Integer(1));
      }
    }
    // Rows come in path order, which orders each key's children by name.
    for (const auto& [child, parent] : links) nodes[parent].children.push_back(child);

    std::vector<KeySnapshot> result;
    struct Pending {
      std::int64_t id;
      std::vector<std::string> names;
    };
    std::vector<Pending> stack{{top_id, top.names}};
    while (!stack.empty()) {
      Pending current = std::move(stack.back());
      stack.pop_back();
      const Node& node = nodes[current.id];
      for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
        Pending next{*child, current.names};
        next.names.push_back(nodes[*child].name);
        stack.push_back(std::move(next));
      }
      result.push_back({std::move(current.names), ValuesOf(connection, current.id)});
    }
    return result;
  });
}

void Hive::WriteValue(const KeyPath& key, std::string_view name, const TRegValue& value) {
  WriteValue(key, name, StoredForm(value));
}

void Hive::WriteValue(const KeyPath& key, std::string_view name, const StoredData& data) {
  Write([&] { return "write " + DescribeValue(key, name); },
        [&](Connection& connection, Step& step) {
          Forget(key.folded);
          if (scope_depth_ > 0) {
            WriteInScope(connection, key, name, data, step);
            return;
          }
          // One statement when the key is there and the value changes, as
          // it mostly is; otherwise the key is looked up (and made), where
          // a value written as it is stored is again left as it is.
          if (UpsertAtPath(connection, key.folded, name, data)) return;
          step.Atomic();
          Upsert(connection, EnsureKey(connection, key), name, data);
        });
}

void Hive::CreateKey(const KeyPath& key) {
  const auto what = [&] { return "create " + DescribeKey(key); };
  std::lock_guard lock(mutex_);
  // Nothing is written (nor refused) when the key is there.
  if (Read(what, false, false,
           [&](Connection& connection) { return FindKey(connection, key.folded).has_value(); }))
    return;
  Write(what, [&](Connection& connection, Step& step) {
    step.Atomic();
    EnsureKey(connection, key);
  });
}

bool Hive::DeleteValue(const KeyPath& key, std::string_view name) {
  const auto what = [&] { return "delete " + DescribeValue(key, name); };
  std::lock_guard lock(mutex_);
  // A hive that cannot be written raises only when there is something to
  // delete.
  const bool read_only = Read(what, true, false, [](Connection& c) { return c.ReadOnly(); });
  if (read_only && !ValueExists(key, name)) return false;
  return Write(what, [&](Connection& connection, Step&) {
    Forget(key.folded);
    return EraseValue(connection, key.folded, name);
  });
}

bool Hive::DeleteTree(const KeyPath& key) {
  const auto what = [&] { return "delete " + DescribeKey(key); };
  std::lock_guard lock(mutex_);
  if (!Read(what, false, false,
            [&](Connection& connection) { return FindKey(connection, key.folded).has_value(); }))
    return false;
  return Write(what, [&](Connection& connection, Step& step) {
    ForgetAll();
    step.Atomic();
    return EraseTree(connection, key);
  });
}

void Hive::Apply(const std::vector<HiveEdit>& edits, const std::string& source) {
  int line = 0;
  const auto what = [&] {
    return "import " + QuoteFile(source) + (line > 0 ? " (line " + std::to_string(line) + ")" : "");
  };
  Write(what, [&](Connection& connection, Step& step) {
    StorePending();
    ForgetAll();
    step.Atomic();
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
          Upsert(connection, EnsureKey(connection, edit.key), edit.name, StoredForm(edit.value));
          break;
        case HiveEdit::kDeleteValue:
          EraseValue(connection, edit.key.folded, edit.name);
          break;
      }
    }
    line = 0;
  });
}

void Hive::Flush() {
  std::lock_guard lock(mutex_);
  if (scope_depth_ > 0 || !connection_ || connection_->ReadOnly()) return;
  sqlite3* db = connection_->Db();
  try {
    // While another connection checkpoints, SQLite returns at once instead of
    // waiting for it.
    RetryWhileBusy([db] {
      Check(db, sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr));
    });
  } catch (const SqliteError& error) {
    Fail("flush the written settings to disk", error);
  }
}

}  // namespace vcl::store
