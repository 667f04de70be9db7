#include "store/hive_schema.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>
#include <vector>

#include "store/store_error.h"

namespace vcl::store {

namespace {

// Version 1. Keys form a tree below the root (id 1). `path` is the key's
// folded names joined by '\', so any key is found by one index lookup and a
// subtree is a range of paths. Names and values are BLOBs: bytes are kept
// exactly and compared bytewise. A value's `type` is the registry's number
// for its type (1 string, 4 32-bit integer, ...; see reg_value.cpp): data is
// an INTEGER for the integer types and a BLOB of the value's bytes for every
// other.
//
// SQLite keeps each CREATE statement as it was written, without its ';':
// these texts are both what sets a hive up and what a hive's schema must
// hold, so the check needs no database of its own to learn the expected
// form.
constexpr std::string_view kKeyTable = R"sql(CREATE TABLE hive_key (
  id INTEGER PRIMARY KEY,
  parent INTEGER,
  name BLOB NOT NULL,
  path BLOB NOT NULL UNIQUE
))sql";
constexpr std::string_view kKeyChildrenIndex =
    "CREATE INDEX hive_key_children ON hive_key (parent, path)";
constexpr std::string_view kValueTable = R"sql(CREATE TABLE hive_value (
  key INTEGER NOT NULL,
  fold BLOB NOT NULL,
  name BLOB NOT NULL,
  type INTEGER NOT NULL,
  data NOT NULL,
  PRIMARY KEY (key, fold)
) WITHOUT ROWID)sql";
constexpr std::string_view kRootKey =
    "INSERT INTO hive_key (id, parent, name, path) VALUES (1, NULL, x'', x'')";

// type, name, table, SQL (empty for the index behind UNIQUE).
using SchemaObject =
    std::tuple<std::string_view, std::string_view, std::string_view, std::string_view>;

// What the statements above make, in the order they make it. (The primary
// key of a table WITHOUT ROWID is the table itself, not an index.)
constexpr std::array<SchemaObject, 4> kExpectedObjects{{
    {"table", "hive_key", "hive_key", kKeyTable},
    {"index", "sqlite_autoindex_hive_key_1", "hive_key", ""},
    {"index", "hive_key_children", "hive_key", kKeyChildrenIndex},
    {"table", "hive_value", "hive_value", kValueTable},
}};

constexpr const char* kListSql = "SELECT type, name, tbl_name, ifnull(sql, '') FROM sqlite_schema";

bool Expected(const SchemaObject& object) {
  return std::find(kExpectedObjects.begin(), kExpectedObjects.end(), object) !=
         kExpectedObjects.end();
}

}  // namespace

std::string SchemaSql() {
  std::string sql;
  for (const std::string_view statement : {kKeyTable, kKeyChildrenIndex, kValueTable, kRootKey})
    sql.append(statement).append(";\n");
  sql += "PRAGMA application_id = " + std::to_string(kApplicationId) + ";\n";
  sql += "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";\n";
  return sql;
}

void CheckSchemaObjects(sqlite3* db, const std::string& file_name) {
  // sqlite_schema holds each name once, so the file's objects are the
  // expected ones exactly when each is expected and none is missing.
  std::vector<std::array<std::string, 4>> actual;
  {
    Statement statement(db, kListSql);
    Query query(statement);
    while (query.Step())
      actual.push_back({query.Bytes(0), query.Bytes(1), query.Bytes(2), query.Bytes(3)});
  }
  const auto view = [](const std::array<std::string, 4>& row) {
    return SchemaObject(row[0], row[1], row[2], row[3]);
  };
  for (const auto& row : actual) {
    if (!Expected(view(row)))
      throw NotAHive(file_name, "its schema is not a hive's: it holds the " + row[0] + " " +
                                    QuoteName(row[1]) +
                                    ", which a hive does not have in that form");
  }
  for (const SchemaObject& object : kExpectedObjects) {
    const bool present = std::any_of(actual.begin(), actual.end(),
                                     [&](const auto& row) { return view(row) == object; });
    if (!present)
      throw NotAHive(file_name, "its schema is not a hive's: the " +
                                    std::string(std::get<0>(object)) + " " +
                                    QuoteName(std::get<1>(object)) + " is missing");
  }
}

}  // namespace vcl::store
