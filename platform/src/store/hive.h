// One hive file as the process uses it: a single connection shared by every
// store and tool handle on the file, with its statements kept prepared.
//
// Every operation locks the hive, so stores opened on two threads cannot
// step on each other's statements. Reads never create the file; the first
// write creates it (see CreateHive). Errors raise ERegistryException
// (WriteRefused when the hive cannot be written) naming the file, the key
// or value, and the reason.
//
// Outside a scope every operation is its own transaction. Between
// BeginScope and EndScope every operation of the thread joins one
// transaction, begun at the first operation (a write transaction for a
// write scope or at the first write, a read snapshot otherwise) and
// committed by the outermost EndScope; other threads wait meanwhile.
//
// This class keeps the operations; their statements are in hive_sql.h, what
// a transaction remembers in transaction_cache.h, the reading of a tree for
// export and the applying of an import in hive_export_import.h.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "store/connection.h"
#include "store/hive_connection.h"
#include "store/hive_records.h"
#include "store/hive_sql.h"
#include "store/key_path.h"
#include "store/transaction_cache.h"
#include "vcl/hive.h"

namespace vcl::store {

class Hive {
 public:
  // The process's hive for `file_name`, shared while anyone holds it. When
  // the last holder lets go, the hive stays open among the few let go of
  // last, to be used again while StillCurrent(). Raises when the file is
  // not a hive.
  static std::shared_ptr<Hive> Acquire(const std::string& file_name);

  // Opens the file when it exists; prefer Acquire, which shares.
  explicit Hive(std::string file_name);
  Hive(const Hive&) = delete;
  Hive& operator=(const Hive&) = delete;

  const std::string& FileName() const { return file_name_; }

  // Readies an idle hive to be kept open once nobody holds it: what its
  // connection wrote goes from the write-ahead log into the file, as at the
  // last close of a file (see Connection::CopyLogInWithoutWaiting). False
  // when the hive is not idle, reads a file as it is (immutable, which would
  // not see other processes' changes), or its file is no longer the one it
  // has open.
  bool Settle() noexcept;
  // For an idle hive kept open: true when one stat of its name finds the
  // file its connection has open, unwritten since but through its own
  // connection (the same size and time of change), with the same owner,
  // group and mode. The folders were checked when it was opened, and a
  // file put in its place has another inode. The schema is then checked
  // again in the first transaction (RecheckHive), which raises as opening
  // the file would.
  bool StillCurrent();
  // For an idle hive: whether its schema and header are still a hive's (a
  // read transaction of its own), false for anything else, raising nothing.
  bool StillAHive() noexcept;
  // For a hive someone holds already, as another store takes it: looks at
  // the file as before a transaction (see Revisit), opening it when it
  // appeared meanwhile, so that a spoiled or replaced file raises now and
  // not at the first operation.
  void LookAtFile();
  // Closes the connection, leaving the write-ahead log for the next one
  // that opens the file: for a hive whose file may no longer be a hive.
  void CloseKeepingLog() noexcept;
  // Whether closing the hive copies its write-ahead log into the file (see
  // Connection::CopiesLogOnClose).
  bool CopiesLogOnClose() const { return connection_ && connection_->CopiesLogOnClose(); }

  // True when the file is there and set up as a hive.
  bool FileExists();
  bool KeyExists(const KeyPath& key);
  std::optional<TRegValue> ReadValue(const KeyPath& key, std::string_view name);
  // The value `name` of the key `section` below `base`: the same as
  // ReadValue(AppendPath(base, section), name), cheaper.
  std::optional<TRegValue> ReadValue(const KeyPath& base, std::string_view section,
                                     std::string_view name);
  // What a store's ReadString and ReadInteger give for the value `name` of
  // `key` (see StoredAsString, StoredAsInteger): `def` or nothing when it is
  // missing or of a type the read does not take. ValueExists: whether it is
  // there. Inside a scope a key's values are read (copied) once, and each
  // read then makes no copy but of the text it returns.
  std::string ReadString(const KeyPath& key, std::string_view name, const std::string& def);
  std::optional<std::int32_t> ReadInteger(const KeyPath& key, std::string_view name);
  bool ValueExists(const KeyPath& key, std::string_view name);
  std::vector<std::string> SubKeyNames(const KeyPath& key);
  std::vector<TRegNamedValue> Values(const KeyPath& key);
  // The key and everything below it, parents before children, each level
  // ordered by folded name, read from one snapshot. Raises when the key is
  // missing (the root never is).
  std::vector<KeySnapshot> Snapshot(const KeyPath& key);
  // A number that changes whenever another connection has committed to the
  // file since it was last asked (SQLite's data version, a read of the
  // wal-index in shared memory); nothing while there is no hive file yet.
  std::optional<std::int64_t> DataVersion();

  void WriteValue(const KeyPath& key, std::string_view name, const TRegValue& value);
  // The same for a value in its stored form (see StoredForm), which a store
  // makes without copying its text.
  void WriteValue(const KeyPath& key, std::string_view name, const StoredData& data);
  void CreateKey(const KeyPath& key);
  // False when there was nothing to delete; then nothing is written, so a
  // hive that cannot be written does not raise either.
  bool DeleteValue(const KeyPath& key, std::string_view name);
  bool DeleteTree(const KeyPath& key);
  // Applies all edits in one transaction, or none; errors name `source` and
  // the edit's line.
  void Apply(const std::vector<HiveEdit>& edits, const std::string& source);
  // Inside a scope the transaction's commit makes its writes durable, and
  // this does nothing.
  void Flush();

  // Opens a scope (nested ones join the outermost) and locks the hive for
  // the calling thread until the matching EndScope.
  void BeginScope(Connection::Kind kind);
  // Closes the innermost scope; the outermost commits. Raises, after
  // rolling back, when the commit fails: the message says that none of the
  // scope's changes were kept. The scope is closed either way.
  void EndScope();

 private:
  class Step;
  // Runs body(connection) under the lock, in the scope's transaction or, for
  // a `snapshot`, in a read transaction of its own; `missing` when there is
  // no hive file yet. SQLite errors are raised as Fail(what(), ...).
  template <class Describe, class Result, class Body>
  Result Read(const Describe& what, Result missing, bool snapshot, Body body);
  // Runs body(connection) under the lock in a write transaction: the
  // scope's or one of its own, committed when body returns. In a scope, a
  // change of several statements leaves none of them when it fails.
  template <class Describe, class Body>
  auto Write(const Describe& what, Body body);

  // True when the hive has its file open and nothing under way: no scope,
  // no transaction. Only such a hive is kept open for another Acquire.
  bool Idle() const;
  // Takes the connection and what the file was when it was opened.
  void Adopt(OpenedHive opened);
  // Before each transaction, when no transaction is open: one stat of the
  // name against the file open (LookAtName). When another file is there,
  // or none, the connection goes (LetGoOfFile) and the file at the name is
  // opened with every check of a first opening (Reopen).
  void Revisit();
  void Reopen();
  // Closes the connection after copying what it wrote from the log into
  // the file it has open, so that nothing of it is left in a log at the
  // name for the file there now; forgets everything of the transaction.
  void LetGoOfFile() noexcept;
  // Whether the name leads to another file than the one open (or none):
  // checked before a write is committed.
  bool Replaced() const;
  std::string ReplacedReason() const;
  // After a commit: when the connection copied its log into the file (by
  // size), the file's new size and time are its own.
  void NoteCheckpoint() noexcept;
  // The connection for reading, or nullptr while there is no hive file yet.
  Connection* Readable();
  // The connection for writing, creating the file when missing; raises
  // WriteRefused for a read-only hive. `what()` describes the write; it is
  // called only for the message.
  template <class Describe>
  Connection& Writable(const Describe& what);
  // Runs convert(data) on the stored data of the value `name` of the key at
  // `folded` (`key` with `section` below it, for messages), under the lock,
  // while the data is valid; `missing` when there is no such value.
  template <class Result, class Convert>
  Result ReadStored(const KeyPath& key, std::string_view section, const std::string& folded,
                    std::string_view name, const Result& missing, Convert convert);
  // The values of the key at `folded` when the calling thread's scope read
  // that key last and may read them without a step of its transaction (see
  // TransactionCache::LastRead), else nullptr.
  const KeyValues* LastReadInScope(std::string_view folded);
  // Raises the error for a failed SQLite call while doing `what`.
  [[noreturn]] void Fail(const std::string& what, const SqliteError& error);

  // The transaction open on the connection now (see
  // Connection::TransactionId), 0 for none.
  std::uint64_t TransactionNow() const { return connection_ ? connection_->TransactionId() : 0; }
  // A write inside a scope: the key's id is remembered for the scope's
  // transaction, so that a walk looks each section's key up once, and the
  // value waits with the others given for the same key (see Defer) to be
  // stored with them in one statement. The first value of a key made now is
  // written at once, with the key.
  void WriteInScope(Connection& connection, const KeyPath& key, std::string_view name,
                    const StoredData& data, Step& step);
  // Adds the value to those that wait for the key `key_id`, storing what
  // waits for another key first.
  void Defer(std::int64_t key_id, const KeyPath& key, std::string_view name,
             const StoredData& data);
  // Stores the values that wait, if any: the first raises as Fail does,
  // naming the key they were given for; the second raises SqliteError.
  void StorePending();
  void StorePending(Connection& connection);

  // The lock for one operation: none when the calling thread holds the
  // hive's lock for its scope already (locking again would only count up).
  std::unique_lock<std::recursive_mutex> LockForOperation();

  const std::string file_name_;
  std::recursive_mutex mutex_;
  // The thread whose scope holds mutex_, or no thread. Only that thread
  // stores its own id, under the lock and before letting it go, so a thread
  // that finds its own id here holds the lock; any other finds a different
  // id (or none) and waits for the lock.
  std::atomic<std::thread::id> scope_owner_{};
  std::unique_ptr<Connection> connection_;
  // The file connection_ was opened on, as it was examined then, and its
  // schema as last checked.
  HiveFileInfo opened_file_;
  SchemaStamp opened_schema_;
  // Set while a kept hive taken again has not had its schema checked in a
  // transaction yet.
  bool schema_unchecked_ = false;
  // A side file that cannot be written (see OpenedHive::read_only_side).
  std::string read_only_side_;
  // When a point read outside a transaction last looked at the name (see
  // Readable).
  static constexpr std::chrono::milliseconds kReadLookInterval{1};
  std::chrono::steady_clock::time_point last_read_look_{};
  // The scopes open now, the kind of transaction they ask for, and the
  // changes made in its transaction (for the message when it is lost).
  int scope_depth_ = 0;
  Connection::Kind scope_kind_ = Connection::kRead;
  long scope_changes_ = 0;
  // What the scope's transaction has read and written so far, and the
  // values that wait to be stored (see TransactionCache).
  TransactionCache cache_;
  // The folded name of the value being written, its buffer reused from
  // write to write.
  std::string folded_name_;
  // Whether StorePending first drops the values stored as given (see
  // unchanged_values.h): while most values of the batches before were. Not
  // of one transaction: a program's saves tend to be alike.
  bool compare_pending_ = true;
};

// The store's own way into a THive, for the parts of the library that work
// on the hive behind it (registry text).
struct HiveAccess {
  static Hive& Of(const THive& hive) { return *hive.hive_; }
};

// "value "Width" of key "HKEY_CURRENT_USER\Software\Acme"" and the like, for
// messages.
std::string DescribeKey(const KeyPath& key);
std::string DescribeValue(const KeyPath& key, std::string_view name);

}  // namespace vcl::store
