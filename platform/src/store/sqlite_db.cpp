/*
 * Runs SQL through prepared statements and turns SQLite's result codes into exceptions. A
 * Statement owns the compiled SQL, and a Query borrows it for one run: bind, step, read columns,
 * then reset on destruction. Since the reset acts on the shared statement, two Query objects must
 * not use one Statement at the same time.
 */
#include "store/sqlite_db.h"

namespace vcl::store {

SqliteError::SqliteError(int code, const std::string& message)
    : std::runtime_error(message), code_(code) {}

std::string SqliteError::Describe() const {
  return std::string(what()) + " (SQLite error " + std::to_string(code_) + ")";
}

void Check(sqlite3* db, int rc) {
  if (rc == SQLITE_OK) return;
  // The connection's message describes the last failure only when it matches.
  const bool own = db != nullptr && sqlite3_errcode(db) == (rc & 0xff);
  throw SqliteError(rc, own ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

void Execute(sqlite3* db, const char* sql) {
  Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

std::int64_t QueryInteger(sqlite3* db, const char* sql) {
  Statement statement(db, sql);
  Query query(statement);
  // A query without rows gives 0, the same as a stored zero.
  return query.Step() ? query.Integer(0) : 0;
}

std::string QueryText(sqlite3* db, const char* sql) {
  Statement statement(db, sql);
  Query query(statement);
  return query.Step() ? query.Bytes(0) : std::string();
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  sqlite3_stmt* raw = nullptr;
  // The length is passed along, so the view need not end in a NUL.
  Check(db, sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                               SQLITE_PREPARE_PERSISTENT, &raw, nullptr));
  handle_.reset(raw);
}

Query::~Query() {
  // The result is ignored because sqlite3_reset only repeats the failure of the last step, which
  // Step has already raised.
  sqlite3_reset(statement_.Get());
  sqlite3_clear_bindings(statement_.Get());
}

Query& Query::BindBytes(int index, std::string_view bytes) {
  // A null pointer would bind NULL; an empty name must stay an empty BLOB.
  static constexpr char kEmpty = 0;
  const char* data = bytes.empty() ? &kEmpty : bytes.data();
  Check(statement_.Db(),
        sqlite3_bind_blob64(statement_.Get(), index, data, bytes.size(), SQLITE_STATIC));
  return *this;
}

Query& Query::BindInteger(int index, std::int64_t number) {
  Check(statement_.Db(), sqlite3_bind_int64(statement_.Get(), index, number));
  return *this;
}

bool Query::Step() {
  const int rc = sqlite3_step(statement_.Get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Check(statement_.Db(), rc);
  return false;
}

void Query::Run() {
  while (Step()) {
  }
}

std::int64_t Query::Integer(int column) const {
  return sqlite3_column_int64(statement_.Get(), column);
}

// Copies the bytes, since the cell's view ends with the next Step.
std::string Query::Bytes(int column) const { return std::string(CellAt(column).Bytes()); }

bool Query::IsInteger(int column) const {
  return sqlite3_column_type(statement_.Get(), column) == SQLITE_INTEGER;
}

}  // namespace vcl::store
