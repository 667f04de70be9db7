#include "store_test_support.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace vcl {

void PrintTo(const TRegValue& value, std::ostream* out) {
  static const char* const kTypes[] = {"string", "integer", "expand string", "multi-string",
                                       "int64",  "binary",  "untyped"};
  *out << kTypes[value.type] << " (kind " << value.RegistryType() << ") ";
  if (value.type == rdInteger || value.type == rdInt64)
    *out << value.AsString();
  else
    *out << ::testing::PrintToString(value.text);
}

}  // namespace vcl

namespace store_testing {

namespace {

constexpr uid_t kNobody = 65534;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

std::unique_ptr<sqlite3, DbCloser> OpenRaw(const std::string& fileName) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(fileName.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  std::unique_ptr<sqlite3, DbCloser> db(raw);
  if (rc != SQLITE_OK) throw std::runtime_error("cannot open " + fileName);
  sqlite3_busy_timeout(raw, 10000);
  return db;
}

}  // namespace

ScopedUnprivileged::ScopedUnprivileged(const std::filesystem::path& tree) {
  if (geteuid() != 0) return;
  if (lchown(tree.c_str(), kNobody, kNobody) != 0) throw std::runtime_error("chown failed");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
    if (lchown(entry.path().c_str(), kNobody, kNobody) != 0)
      throw std::runtime_error("chown failed");
  if (setegid(kNobody) != 0 || seteuid(kNobody) != 0)
    throw std::runtime_error("cannot act as nobody");
  dropped_ = true;
}

ScopedUnprivileged::~ScopedUnprivileged() {
  if (!dropped_) return;
  if (seteuid(0) != 0 || setegid(0) != 0) std::abort();  // the test run cannot go on otherwise
}

std::string IntegrityCheck(const std::string& fileName) {
  return PragmaValue(fileName, "integrity_check");
}

std::string PragmaValue(const std::string& fileName, const std::string& pragma) {
  auto db = OpenRaw(fileName);
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db.get(), ("PRAGMA " + pragma).c_str(), -1, &raw, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db.get()));
  std::string value;
  if (sqlite3_step(raw) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(raw, 0);
    if (text != nullptr) value = reinterpret_cast<const char*>(text);
  }
  sqlite3_finalize(raw);
  return value;
}

void RunSql(const std::string& fileName, const std::string& sql) {
  auto db = OpenRaw(fileName);
  char* error = nullptr;
  if (sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(message);
  }
}

unsigned FileMode(const std::filesystem::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 0777;
}

std::string Numbered(const std::string& prefix, long long number) {
  std::string text = prefix;
  text += std::to_string(number);
  return text;
}

std::string ChildProgram() { return STORE_CHILD_PROGRAM; }

}  // namespace store_testing
