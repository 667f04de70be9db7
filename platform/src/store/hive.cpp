#include "store/hive.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "store/hive_connection.h"
#include "store/hive_export_import.h"
#include "store/hive_file.h"
#include "store/hive_sql.h"
#include "store/store_error.h"
#include "store/unchanged_values.h"
#include "store/value_conversion.h"

namespace vcl::store {

namespace {

// Raised by a Step whose write went to a file that is no longer at the
// hive's name; Write turns it into the message.
struct HiveReplaced {};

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
  // A statement that failed may have undone part of what the cache holds
  // (a failure that ended the transaction forgets it anyway).
  cache_.Forget();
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
        connection_.Begin(write ? Connection::kWrite : Connection::kRead);
        break;
      case Connection::kReading:
        // A read snapshot holds no change yet, so it can give way to a write
        // transaction (which then sees what others saved meanwhile).
        if (write) {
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
    scope_kind_ = kind;
    scope_changes_ = 0;
  } else if (kind == Connection::kWrite) {
    // The next operation turns a read snapshot into a write transaction
    // (see Step::JoinScope).
    scope_kind_ = kind;
  }
}

void Hive::EndScope() {
  // The lock taken by BeginScope goes however this ends.
  std::unique_lock lock(mutex_, std::adopt_lock);
  if (--scope_depth_ > 0) return;
  scope_owner_.store(std::thread::id(), std::memory_order_relaxed);
  // What the transaction gathered could not be used after it anyway (see
  // TransactionCache); it is freed now rather than at the next operation.
  struct FreeCache {
    TransactionCache& cache;
    ~FreeCache() { cache.Forget(); }
  } free_cache{cache_};
  if (!connection_ || connection_->Open() != Connection::kWriting) {
    // Values wait only in a write transaction (which SQLite ends itself on
    // some failures, see Fail).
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
    connection_->Commit();
    NoteCheckpoint();
  } catch (const SqliteError& error) {
    connection_->Rollback();
    std::string message = "Cannot save the " + std::to_string(changes) +
                          " changes of a transaction in the settings hive " +
                          QuoteFile(file_name_) + ": " + error.Describe() +
                          "; none of them were kept";
    if (IsWriteRefusal(error)) throw WriteRefused(message);
    throw ERegistryException(message);
  }
}

void Hive::WriteInScope(Connection& connection, const KeyPath& key, std::string_view name,
                        const StoredData& data, Step& step) {
  if (const auto known = cache_.WrittenKey(TransactionNow(), key.folded)) {
    Defer(*known, key, name, data);
    return;
  }
  StorePending();
  if (const auto id = FindKey(connection, key.folded)) {
    cache_.NoteWrittenKey(TransactionNow(), key.folded, *id);
    Defer(*id, key, name, data);
    return;
  }
  // A key made now is made with its first value, in one change.
  step.Atomic();
  const std::int64_t id = EnsureKey(connection, key);
  FoldNameInto(name, folded_name_);
  UpsertValue(connection, id, name, folded_name_, data);
  // Remembered once the write is done: a failed one takes the keys it made
  // back with it (and an error of SQLite forgets every id, see Fail).
  cache_.NoteWrittenKey(TransactionNow(), key.folded, id);
}

void Hive::Defer(std::int64_t key_id, const KeyPath& key, std::string_view name,
                 const StoredData& data) {
  if (!cache_.Pending(TransactionNow()).Empty() && cache_.PendingId() != key_id) StorePending();
  PendingValues& pending = cache_.Pending(TransactionNow());
  if (pending.Empty()) cache_.SetPendingKey(key_id, key);
  pending.Add(name, data);
}

void Hive::StorePending() {
  if (!connection_) return;
  const PendingValues& pending = cache_.Pending(TransactionNow());
  if (pending.Empty()) return;
  try {
    StorePending(*connection_);
  } catch (const SqliteError& error) {
    // The message names these values, so they are not counted again among
    // the transaction's earlier changes.
    const std::size_t rows = pending.Rows();
    scope_changes_ = std::max(0L, scope_changes_ - static_cast<long>(rows));
    Fail("write the " + std::to_string(rows) + (rows == 1 ? " value" : " values") + " given for " +
             DescribeKey(cache_.PendingKey()),
         error);
  }
}

void Hive::StorePending(Connection& connection) {
  PendingValues& pending = cache_.Pending(connection.TransactionId());
  if (pending.Empty()) return;
  const std::size_t given = pending.Rows();
  if (compare_pending_) {
    DropStoredValues(connection, cache_.PendingId(), pending);
    // Comparing first pays while most values come back unchanged.
    compare_pending_ = pending.Rows() * 2 <= given;
    if (pending.Empty()) return;
  }
  const std::size_t changed = UpsertPendingValues(connection, cache_.PendingId(), pending);
  pending.Clear();
  if (!compare_pending_) compare_pending_ = changed * 2 <= given;
}

bool Hive::FileExists() {
  std::lock_guard lock(mutex_);
  return Readable() != nullptr;
}

bool Hive::KeyExists(const KeyPath& key) {
  return Read([&] { return "look up " + DescribeKey(key); }, key.IsRoot(), false,
              [&](Connection& connection) { return FindKey(connection, key.folded).has_value(); });
}

const KeyValues* Hive::LastReadInScope(std::string_view folded) {
  // Only the thread whose scope holds the lock finds its own id here, so
  // only it goes on to look at what the scope read.
  if (scope_owner_.load(std::memory_order_relaxed) != std::this_thread::get_id() || !connection_)
    return nullptr;
  // A read snapshot that a nested write scope turns into a write
  // transaction at the next operation (see Step::JoinScope) is not read
  // on without that step.
  if (scope_kind_ == Connection::kWrite && connection_->Open() != Connection::kWriting)
    return nullptr;
  return cache_.LastRead(TransactionNow(), folded);
}

template <class Result, class Convert>
Result Hive::ReadStored(const KeyPath& key, std::string_view section, const std::string& folded,
                        std::string_view name, const Result& missing, Convert convert) {
  const auto convert_found = [&](const std::optional<StoredData>& data) {
    return data ? convert(*data) : missing;
  };
  // A walk reads item after item of one key in its scope's transaction:
  // those reads need no lock, no step of the transaction and no lookup of
  // the key.
  if (const KeyValues* values = LastReadInScope(folded)) return convert_found(values->Find(name));
  return Read(
      [&] { return "read " + DescribeValue(AppendPath(key, section), name); }, missing, false,
      [&](Connection& connection) -> Result {
        // In a scope the walk reads on in the same transaction, so a
        // key's values are read once for all its point reads.
        if (scope_depth_ > 0) {
          const KeyValues& values =
              cache_.ValuesOf(connection.TransactionId(), folded,
                              [&](KeyValues& read) { ReadKeyValues(connection, folded, read); });
          return convert_found(values.Find(name));
        }
        FoldNameInto(name, folded_name_);
        return ReadStoredValue(connection, folded, folded_name_, missing, convert);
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
              std::optional<std::int64_t>(), false, ReadDataVersion);
}

std::vector<std::string> Hive::SubKeyNames(const KeyPath& key) {
  return Read([&] { return "list the subkeys of " + DescribeKey(key); }, std::vector<std::string>(),
              false, [&](Connection& connection) { return SubKeyNamesAt(connection, key.folded); });
}

std::vector<TRegNamedValue> Hive::Values(const KeyPath& key) {
  return Read([&] { return "list the values of " + DescribeKey(key); },
              std::vector<TRegNamedValue>(), true,
              [&](Connection& connection) {
                const auto id = FindKey(connection, key.folded);
                return id ? ValuesOfKey(connection, *id) : std::vector<TRegNamedValue>();
              });
}

std::vector<KeySnapshot> Hive::Snapshot(const KeyPath& key) {
  const auto what = [&] { return "export " + DescribeKey(key); };
  const auto failure = [&] {
    return "Cannot " + what() + " from the settings hive " + QuoteFile(file_name_);
  };
  const auto missing_key = [&] {
    return ERegistryException(failure() + ": the key does not exist");
  };
  std::lock_guard lock(mutex_);  // the file cannot appear between the two looks
  if (Readable() == nullptr) {
    if (key.IsRoot()) return {KeySnapshot{}};
    throw missing_key();
  }
  return Read(what, std::vector<KeySnapshot>(), true, [&](Connection& connection) {
    std::optional<std::vector<KeySnapshot>> tree = SnapshotTree(connection, key, failure());
    if (!tree) throw missing_key();
    return std::move(*tree);
  });
}

void Hive::WriteValue(const KeyPath& key, std::string_view name, const TRegValue& value) {
  WriteValue(key, name, StoredForm(value));
}

void Hive::WriteValue(const KeyPath& key, std::string_view name, const StoredData& data) {
  Write([&] { return "write " + DescribeValue(key, name); },
        [&](Connection& connection, Step& step) {
          cache_.ForgetKey(key.folded);
          if (scope_depth_ > 0) {
            WriteInScope(connection, key, name, data, step);
            return;
          }
          // One statement when the key is there and the value changes, as
          // it mostly is; otherwise the key is looked up (and made), where
          // a value written as it is stored is again left as it is.
          FoldNameInto(name, folded_name_);
          if (UpsertValueAtPath(connection, key.folded, name, folded_name_, data)) return;
          step.Atomic();
          UpsertValue(connection, EnsureKey(connection, key), name, folded_name_, data);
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
    cache_.ForgetKey(key.folded);
    return EraseValue(connection, key.folded, FoldName(name));
  });
}

bool Hive::DeleteTree(const KeyPath& key) {
  const auto what = [&] { return "delete " + DescribeKey(key); };
  std::lock_guard lock(mutex_);
  if (!Read(what, false, false,
            [&](Connection& connection) { return FindKey(connection, key.folded).has_value(); }))
    return false;
  return Write(what, [&](Connection& connection, Step& step) {
    cache_.Forget();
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
    cache_.Forget();
    step.Atomic();
    ApplyEdits(connection, edits, line);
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
