// A hive file seen with the SQLite C API alone, as another program would
// see it: for reading what the store wrote and for writing what the store
// never would.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace testing_support {

// A bound parameter: NULL, an integer, a real, text or a blob.
struct Blob {
  std::string bytes;
};
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string, Blob>;

class RawHive {
 public:
  // Opens the file read-only or read-write; raises std::runtime_error.
  RawHive(const std::string& file_name, bool read_only);

  // Runs one statement with its parameters (?1, ?2, ...), stepping through
  // any rows; raises std::runtime_error with SQLite's message.
  void Run(const std::string& sql, const std::vector<SqlValue>& params = {});
  // The first column of the first row as text ("" for none or NULL).
  std::string Text(const std::string& sql, const std::vector<SqlValue>& params = {});
  // Runs several statements without parameters, as the sqlite3 shell would;
  // raises std::runtime_error with SQLite's message.
  void Script(const std::string& sql);

 private:
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  std::unique_ptr<sqlite3, Closer> db_;
};

// PRAGMA integrity_check through a read-only connection of its own.
std::string IntegrityCheck(const std::string& file_name);

}  // namespace testing_support
