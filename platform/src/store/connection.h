// A connection to one hive file, the statements it keeps prepared, and the
// transaction guard every read snapshot and every write runs in.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "store/sqlite_db.h"

namespace vcl::store {

class Connection {
 public:
  enum Access {
    kReadWrite,  // as the file's permissions allow
    kReadOnly,   // never written, though the file may be writable
    kImmutable,  // read-only without locks or a wal-index, for a hive in a
                 // folder that cannot be written
  };
  // Opens an existing file (never creates one), with extended result codes
  // and a busy timeout so that a locked hive is waited for. Raises
  // SqliteError.
  Connection(const std::string& fileName, Access access);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* db() const { return db_.get(); }
  // True when SQLite could open the file for reading only.
  bool ReadOnly() const;

  // The statement cached under `slot`, prepared from `sql` on first use.
  // A slot always holds the same SQL.
  Statement& Cached(std::size_t slot, const char* sql);

 private:
  friend class Transaction;
  DatabaseHandle db_;
  // Declared after db_, so finalized before the connection closes.
  std::vector<std::unique_ptr<Statement>> cache_;
};

// Begins a transaction on construction and rolls it back on destruction
// unless Commit() was called. A write transaction is begun IMMEDIATE: it
// takes the write lock at once (waiting for other writers up to the busy
// timeout), so it can never fail later for a lock it could not upgrade.
class Transaction {
 public:
  enum Kind { kRead, kWrite };
  Transaction(Connection& connection, Kind kind);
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

}  // namespace vcl::store
