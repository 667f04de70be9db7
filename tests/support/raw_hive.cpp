/*
 * Runs SQL on a SQLite file through one connection, which db_ closes. Run and IntegrityCheck both
 * go through Text, which prepares a statement, binds the parameters and steps it to its end;
 * Script hands its text to sqlite3_exec instead.
 */
#include "support/raw_hive.h"

#include <stdexcept>

namespace testing_support {

namespace {

struct Finalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Picks the bind call by the type the variant holds, with Blob as the last branch.
// SQLITE_TRANSIENT makes SQLite copy the bytes, so the value need not outlive the call.
void Bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>)
          sqlite3_bind_null(statement, index);
        else if constexpr (std::is_same_v<T, std::int64_t>)
          sqlite3_bind_int64(statement, index, v);
        else if constexpr (std::is_same_v<T, double>)
          sqlite3_bind_double(statement, index, v);
        else if constexpr (std::is_same_v<T, std::string>)
          sqlite3_bind_text64(statement, index, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        else
          sqlite3_bind_blob64(statement, index, v.bytes.data(), v.bytes.size(), SQLITE_TRANSIENT);
      },
      value);
}

}  // namespace

RawHive::RawHive(const std::string& file_name, bool read_only) {
  sqlite3* raw = nullptr;
  // Neither mode has SQLITE_OPEN_CREATE, so a missing file is an error and is not made.
  const int rc = sqlite3_open_v2(file_name.c_str(), &raw,
                                 read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
  // Owned before rc is looked at, since a failed open usually still yields a handle to close.
  db_.reset(raw);
  if (rc != SQLITE_OK) throw std::runtime_error("cannot open " + file_name);
  sqlite3_busy_timeout(raw, 10000);
}

void RawHive::Run(const std::string& sql, const std::vector<SqlValue>& params) {
  Text(sql, params);
}

std::string RawHive::Text(const std::string& sql, const std::vector<SqlValue>& params) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
    throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_.get()));
  StatementPtr statement(raw);
  // SQLite counts parameters from 1, so params[0] is ?1.
  for (std::size_t i = 0; i < params.size(); ++i) Bind(raw, static_cast<int>(i + 1), params[i]);
  std::string first;
  bool seen = false;
  // Goes on after the first row, so that the statement runs to completion.
  for (int rc; (rc = sqlite3_step(raw)) != SQLITE_DONE;) {
    if (rc != SQLITE_ROW) throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_.get()));
    // Later rows never replace a NULL in the first: rows NULL and 'a' give "".
    if (!seen && sqlite3_column_type(raw, 0) != SQLITE_NULL) {
      // The text call comes first, as it may convert the value and change its byte count.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
      first.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
    }
    seen = true;
  }
  return first;
}

void RawHive::Script(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // Copied before sqlite3_free releases the text.
    const std::string message = sql + ": " + (error != nullptr ? error : "unknown error");
    sqlite3_free(error);
    throw std::runtime_error(message);
  }
}

std::string IntegrityCheck(const std::string& file_name) {
  return RawHive(file_name, true).Text("PRAGMA integrity_check");
}

}  // namespace testing_support
