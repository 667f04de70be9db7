// A connection to one hive file, the statements it keeps prepared, and the
// transactions it runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>

#include "store/sqlite_db.h"

namespace vcl::store {

class KeyValuesCapture;
class PendingValuesTable;

// One SQL text that a connection prepares at first use and keeps prepared.
// Each is a named constant; the connection tells them apart by address.
struct SqlText {
  const char* sql;
};

class Connection {
 public:
  enum Access {
    kReadWrite,  // as the file's permissions allow
    kReadOnly,   // never written, though the file may be writable
    kImmutable,  // read-only without locks or a wal-index, for a hive in a
                 // folder that cannot be written
  };
  enum Kind { kRead, kWrite };
  enum State { kIdle, kReading, kWriting };

  // Opens an existing file (never creates one), with extended result codes
  // and a busy handler so that a locked hive is waited for, up to
  // kBusyTimeoutMs (see WaitForLock). Raises SqliteError.
  Connection(const std::string& file_name, Access access);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  sqlite3* Db() const { return db_.get(); }
  // True when SQLite could open the file for reading only (which it settles
  // at the open, so it is asked once).
  bool ReadOnly() const;
  // True for a kImmutable connection.
  bool Immutable() const { return immutable_; }
  // Whether a commit copied the log into the file since last asked (see
  // the log's size, below); clears it.
  bool TakeCheckpointed() {
    const bool was = checkpointed_;
    checkpointed_ = false;
    return was;
  }

  // Closing then leaves the write-ahead log as it is instead of copying it
  // into the file (which a connection that has written does otherwise).
  void KeepLogOnClose();
  // Whether closing copies the write-ahead log into the file.
  bool CopiesLogOnClose() const { return wrote_; }

  // Copies what this connection has written since it last did so from the
  // write-ahead log into the file and empties the log, as the last close of
  // a file does, but without waiting for other connections (so perhaps not
  // all of it). True when it has written the file.
  bool CopyLogInWithoutWaiting() noexcept;

  // The statement for `text`, prepared on first use.
  Statement& Prepared(const SqlText& text);
  // The SQL function capture_values of this connection (see
  // KeyValuesCapture), defined on first use, before a statement that calls
  // it is prepared. Raises SqliteError.
  KeyValuesCapture& Capture();
  // The table pending_values of this connection (see PendingValuesTable),
  // likewise.
  PendingValuesTable& PendingTable();

  // The transaction open now. SQLite itself ends one on some failures (a
  // full disk, an I/O error); from then on this says kIdle.
  State Open() const;
  // A number for the transaction open now that no other transaction of any
  // connection of the process has had; 0 while none is open (so also once
  // SQLite has ended one itself).
  std::uint64_t TransactionId() const {
    return sqlite3_get_autocommit(db_.get()) ? 0 : transaction_id_;
  }
  // A write transaction is begun IMMEDIATE: it takes the write lock at once
  // (waiting for other writers up to the busy timeout), so it never fails
  // later for a lock it could not upgrade. Raises SqliteError.
  void Begin(Kind kind);
  // Raises SqliteError; the transaction may then still be open.
  void Commit();
  // Ends whatever is open, raising nothing: should ROLLBACK fail, SQLite
  // rolls back when the connection closes.
  void Rollback() noexcept;

  // A point inside the open transaction that one multi-statement change can
  // go back to, so that a failed change leaves none of its statements.
  void Mark();
  void ReleaseMark();
  void RollbackToMark() noexcept;

 private:
  static int WaitForLock(void* self, int tries) noexcept;
  // SQLite's automatic checkpoint, by the log's size, noting that it ran.
  static int WatchLogSize(void* self, sqlite3* db, const char* schema, int pages) noexcept;

  DatabaseHandle db_;
  // Declared after db_, so gone before the connection closes; the
  // statements go first.
  std::unique_ptr<KeyValuesCapture> capture_;
  std::unique_ptr<PendingValuesTable> pending_table_;
  std::unordered_map<const SqlText*, std::unique_ptr<Statement>> prepared_;
  State open_ = kIdle;
  // The number of the transaction Begin began last (see TransactionId).
  std::uint64_t transaction_id_ = 0;
  // ReadOnly(), once asked: 1 or 0; -1 before.
  mutable int read_only_ = -1;
  // Whether closing copies the log into the file: set by the first write
  // transaction, cleared by KeepLogOnClose.
  bool wrote_ = false;
  // Whether a write transaction was begun since CopyLogInWithoutWaiting.
  bool log_written_ = false;
  // Whether WaitForLock waits at all, and since when it waits now.
  bool waits_for_locks_ = true;
  std::chrono::steady_clock::time_point waiting_since_;
  std::minstd_rand jitter_;
  bool immutable_ = false;
  bool checkpointed_ = false;
};

// The log's size, in pages, from which a commit copies it into the file
// (SQLite's default).
constexpr int kCheckpointPages = 1000;

// A transaction for one piece of work: begun on construction, rolled back
// on destruction unless Commit() was called.
class Transaction {
 public:
  Transaction(Connection& connection, Connection::Kind kind);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Raises SqliteError; the destructor then rolls back what is left.
  void Commit();

 private:
  Connection& connection_;
  bool open_ = true;
};

// How long a writer waits for another process's lock before it gives up.
constexpr int kBusyTimeoutMs = 10000;

// The pauses of one waiter: seeded so that two of them rarely pause alike.
std::minstd_rand FreshJitter();
// Sleeps for a fraction of a millisecond, drawn from `jitter`, before
// another look at a lock that was taken.
void PauseBeforeRetry(std::minstd_rand& jitter);

// Runs `attempt` again while it raises SqliteError with SQLITE_BUSY, up to
// kBusyTimeoutMs in all. For the locks SQLite does not wait for by itself:
// some of those taken while another process sets up a new hive or switches
// it to the write-ahead log, and the checkpoint lock of another process's
// checkpoint.
template <class Attempt>
auto RetryWhileBusy(Attempt attempt) -> decltype(attempt()) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  std::minstd_rand jitter = FreshJitter();
  for (;;) {
    try {
      return attempt();
    } catch (const SqliteError& error) {
      if (error.PrimaryCode() != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) throw;
    }
    PauseBeforeRetry(jitter);
  }
}

}  // namespace vcl::store
