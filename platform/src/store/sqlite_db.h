// Thin RAII over the SQLite C API: connection and statement handles, the
// error an SQLite call raises, and one execution of a prepared statement.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vcl::store {

struct DatabaseCloser {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// An SQLite call failed. Carries the extended result code and SQLite's own
// message; the store turns it into an ERegistryException that says what it
// was doing, so it never leaves the library.
class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& message);
  int Code() const { return code_; }
  int PrimaryCode() const { return code_ & 0xff; }
  // "<SQLite's message> (SQLite error <code>)".
  std::string Describe() const;

 private:
  int code_;
};

// Raises SqliteError with the connection's message unless `rc` is SQLITE_OK.
void Check(sqlite3* db, int rc);
// Runs SQL that returns no rows (schema, pragmas); raises SqliteError.
void Execute(sqlite3* db, const char* sql);
// The single value of a one-row query such as a pragma; raises SqliteError.
std::int64_t QueryInteger(sqlite3* db, const char* sql);
std::string QueryText(sqlite3* db, const char* sql);

// A statement prepared once for the connection's lifetime.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  sqlite3_stmt* Get() const { return handle_.get(); }
  sqlite3* Db() const { return db_; }

 private:
  sqlite3* db_;
  StatementHandle handle_;
};

// One column of a statement's current row, read through SQLite's value of
// it: one call to find the column, then cheap reads of its type and bytes
// (each sqlite3_column_* call finds the column again). Valid until the next
// Step or the query's end; used only under the lock that guards the
// connection, as every use of it is.
class Cell {
 public:
  explicit Cell(sqlite3_value* value) : value_(value) {}
  bool IsInteger() const { return sqlite3_value_type(value_) == SQLITE_INTEGER; }
  bool IsBlob() const { return sqlite3_value_type(value_) == SQLITE_BLOB; }
  std::int64_t Integer() const { return sqlite3_value_int64(value_); }
  // The bytes in place: a blob's or a text's; a number's as its text.
  // Inline, as CellAt is: a transaction's reads take every row's cells so.
  std::string_view Bytes() const {
    // The pointer first, then the size, as SQLite documents: the pointer's
    // conversion (of a number to text) sets the size.
    const void* data = sqlite3_value_blob(value_);
    const int size = sqlite3_value_bytes(value_);
    if (data == nullptr || size <= 0) return {};
    return {static_cast<const char*>(data), static_cast<std::size_t>(size)};
  }

 private:
  sqlite3_value* value_;
};

// One execution of a prepared statement. Its destructor resets the statement
// and clears the bindings, so a finished or abandoned query never keeps a
// read transaction open. Bound bytes are not copied: they must outlive the
// query.
class Query {
 public:
  explicit Query(Statement& statement) : statement_(statement) {}
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // Binds bytes as a BLOB (never NULL, even when empty); index from 1.
  Query& BindBytes(int index, std::string_view bytes);
  Query& BindInteger(int index, std::int64_t number);

  // Steps once: true when a row is ready, false when done; raises SqliteError.
  bool Step();
  // Steps to the end, for statements without rows.
  void Run();

  std::int64_t Integer(int column) const;
  std::string Bytes(int column) const;
  bool IsInteger(int column) const;
  // A column of the current row; see Cell.
  Cell CellAt(int column) const { return Cell(sqlite3_column_value(statement_.Get(), column)); }

 private:
  Statement& statement_;
};

}  // namespace vcl::store
