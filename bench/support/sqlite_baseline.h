// The baseline the store's benchmarks compare against: the same settings
// kept with raw prepared SQLite statements in one table, on a file set up as
// the hive is (write-ahead log kept when the last connection closes,
// synchronous=FULL, a 16 MiB page cache, a transaction begun IMMEDIATE per
// write). What a store costs beyond it is the store's own.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bench_support {

// Another program's save to an SQLite file, through a connection of its
// own: each Commit changes a row that the benchmarks never read (a counter
// under `table`'s own key), so that SQLite writes a page and every other
// connection drops the pages it has cached of the file and reads it anew.
// (A statement that writes the bytes already there makes SQLite write
// nothing, and the connections keep their caches.) A third connection's
// PRAGMA data_version tells that the commit changed the file; Commit raises
// std::runtime_error when it did not.
class CommitsElsewhere {
 public:
  enum Table { kHive, kPlain };
  CommitsElsewhere(const std::string& file_name, Table table)
      : writer_(Open(file_name)), observer_(Open(file_name)) {
    // Not synced: the benchmarks need the change, not its durability, and
    // a sync between every two loads made a run of the loads last minutes.
    if (sqlite3_exec(writer_.get(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(writer_.get()));
    const char* sql =
        table == kHive
            ? "INSERT INTO hive_value (key, fold, name, type, data) "
              "VALUES (1, x'6f74686572', x'6f74686572', 4, ?1) "
              "ON CONFLICT (key, fold) DO UPDATE SET data = excluded.data"
            : "INSERT INTO setting (section, item, value) VALUES (x'', x'6f74686572', ?1) "
              "ON CONFLICT (section, item) DO UPDATE SET value = excluded.value";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(writer_.get(), sql, -1, &raw, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(writer_.get()));
    change_.reset(raw);
    version_ = DataVersion();
  }

  void Commit() {
    sqlite3_reset(change_.get());
    sqlite3_bind_int64(change_.get(), 1, ++count_);
    if (sqlite3_step(change_.get()) != SQLITE_DONE)
      throw std::runtime_error(sqlite3_errmsg(writer_.get()));
    const std::int64_t now = DataVersion();
    if (now == version_) throw std::runtime_error("the commit elsewhere did not change the file");
    version_ = now;
  }

 private:
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  static std::unique_ptr<sqlite3, Closer> Open(const std::string& file_name) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file_name.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (opened != SQLITE_OK) throw std::runtime_error(sqlite3_errstr(opened));
    sqlite3_busy_timeout(raw, 10000);
    return db;
  }
  std::int64_t DataVersion() {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(observer_.get(), "PRAGMA data_version", -1, &raw, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(observer_.get()));
    const std::unique_ptr<sqlite3_stmt, Finalizer> query(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(observer_.get()));
    return sqlite3_column_int64(raw, 0);
  }

  std::unique_ptr<sqlite3, Closer> writer_;
  std::unique_ptr<sqlite3, Closer> observer_;
  std::unique_ptr<sqlite3_stmt, Finalizer> change_;
  std::int64_t count_ = 0;
  std::int64_t version_ = 0;
};

class SqliteBaseline {
 public:
  // Opens or creates the file; raises std::runtime_error.
  explicit SqliteBaseline(const std::string& fileName) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(fileName.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(raw);
    Check(rc);
    sqlite3_busy_timeout(raw, 10000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec("PRAGMA cache_size=-16384");
    Exec(
        "CREATE TABLE IF NOT EXISTS setting (section BLOB NOT NULL, item BLOB NOT NULL, "
        "value BLOB NOT NULL, PRIMARY KEY (section, item)) WITHOUT ROWID");
    begin_ = Prepare("BEGIN IMMEDIATE");
    commit_ = Prepare("COMMIT");
    read_ = Prepare("SELECT value FROM setting WHERE section = ?1 AND item = ?2");
    write_ = Prepare(
        "INSERT INTO setting (section, item, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (section, item) DO UPDATE SET value = excluded.value");
    delete_ = Prepare("DELETE FROM setting WHERE section = ?1 AND item = ?2");
    begin_read_ = Prepare("BEGIN");
    section_ = Prepare("SELECT item, value FROM setting WHERE section = ?1");
  }

  // The value, or nothing.
  std::optional<std::string> Read(std::string_view section, std::string_view item) {
    Use use(read_.get());
    Bind(read_.get(), 1, section);
    Bind(read_.get(), 2, item);
    const int rc = sqlite3_step(read_.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Check(rc);
    const auto* data = static_cast<const char*>(sqlite3_column_blob(read_.get(), 0));
    return std::string(data != nullptr ? data : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(read_.get(), 0)));
  }

  // One write in its own transaction.
  void Write(std::string_view section, std::string_view item, std::string_view value) {
    InTransaction([&] { Put(section, item, value); });
  }

  // Many writes in one transaction, as a whole transfer might be done;
  // `items` holds {section, item, value} triples.
  template <class Items>
  void WriteBatch(const Items& items) {
    InTransaction([&] {
      for (const auto& [section, item, value] : items) Put(section, item, value);
    });
  }

  // One delete in its own transaction.
  void Delete(std::string_view section, std::string_view item) {
    InTransaction([&] {
      Use use(delete_.get());
      Bind(delete_.get(), 1, section);
      Bind(delete_.get(), 2, item);
      Check(sqlite3_step(delete_.get()));
    });
  }

  // Runs SQL such as a bulk load in one transaction; raises on error.
  void Exec(const char* sql) { Check(sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr)); }

  sqlite3* db() const { return db_.get(); }

  // What a program that keeps its connection pays to load its settings
  // after another program's save: one read transaction that reads the rows
  // of each of `sections` and copies their values out. Returns the number
  // of rows.
  std::size_t LoadSections(const std::vector<std::string>& sections) {
    Check(sqlite3_step(begin_read_.get()));
    sqlite3_reset(begin_read_.get());
    std::size_t rows = 0;
    std::string value;
    for (const std::string& section : sections) {
      Use use(section_.get());
      Bind(section_.get(), 1, section);
      int step = SQLITE_OK;
      while ((step = sqlite3_step(section_.get())) == SQLITE_ROW) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(section_.get(), 1));
        value.assign(data != nullptr ? data : "",
                     static_cast<std::size_t>(sqlite3_column_bytes(section_.get(), 1)));
        ++rows;
      }
      Check(step);
    }
    Check(sqlite3_step(commit_.get()));
    sqlite3_reset(commit_.get());
    return rows;
  }

  // The least that a program which has just started pays to load its
  // settings from SQLite: a new connection to a file that a SqliteBaseline
  // set up, one read transaction that reads every row and copies its value
  // out, and the close. Returns the number of rows; raises
  // std::runtime_error.
  static std::size_t LoadAll(const std::string& file_name) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file_name.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, DbCloser> db(raw);
    const auto check = [&](int code) {
      if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db.get()));
    };
    check(rc);
    sqlite3_busy_timeout(raw, 10000);
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(raw, "SELECT section, item, value FROM setting", -1, &statement,
                             nullptr));
    const StatementPtr select(statement);
    std::size_t rows = 0;
    std::string value;
    int step = SQLITE_OK;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 2));
      value.assign(data != nullptr ? data : "",
                   static_cast<std::size_t>(sqlite3_column_bytes(statement, 2)));
      ++rows;
    }
    check(step);
    return rows;
  }

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
  };
  using StatementPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

  // Resets a statement when a use of it ends.
  struct Use {
    explicit Use(sqlite3_stmt* stmt) : stmt(stmt) {}
    ~Use() { sqlite3_reset(stmt); }
    sqlite3_stmt* stmt;
  };

  void Check(int rc) const {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
      throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_.get()));
  }
  StatementPtr Prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    Check(sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr));
    return StatementPtr(raw);
  }
  void Bind(sqlite3_stmt* stmt, int index, std::string_view bytes) {
    Check(sqlite3_bind_blob64(stmt, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                              SQLITE_STATIC));
  }
  void Put(std::string_view section, std::string_view item, std::string_view value) {
    Use use(write_.get());
    Bind(write_.get(), 1, section);
    Bind(write_.get(), 2, item);
    Bind(write_.get(), 3, value);
    Check(sqlite3_step(write_.get()));
  }
  // Runs `body` between BEGIN IMMEDIATE and COMMIT, rolling back on error.
  template <class Body>
  void InTransaction(Body body) {
    Step(begin_.get());
    try {
      body();
      Step(commit_.get());
    } catch (...) {
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
  void Step(sqlite3_stmt* stmt) {
    Use use(stmt);
    Check(sqlite3_step(stmt));
  }

  std::unique_ptr<sqlite3, DbCloser> db_;
  StatementPtr begin_, commit_, read_, write_, delete_, begin_read_, section_;
};

}  // namespace bench_support
