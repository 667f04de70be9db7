#include "store/hive_schema.h"

#include <set>
#include <tuple>

#include "store/store_error.h"

namespace vcl::store {

// Version 1. Keys form a tree below the root (id 1). `path` is the key's
// folded names joined by '\', so any key is found by one index lookup and a
// subtree is a range of paths. Names and values are BLOBs: bytes are kept
// exactly and compared bytewise. A value's `type` is the registry's number
// for its type (1 string, 4 32-bit integer, ...; see reg_value.cpp): data is
// an INTEGER for the integer types and a BLOB of the value's bytes for every
// other.
const char* const kSchemaSql = R"sql(
CREATE TABLE hive_key (
  id INTEGER PRIMARY KEY,
  parent INTEGER,
  name BLOB NOT NULL,
  path BLOB NOT NULL UNIQUE
);
CREATE INDEX hive_key_children ON hive_key (parent, path);
CREATE TABLE hive_value (
  key INTEGER NOT NULL,
  fold BLOB NOT NULL,
  name BLOB NOT NULL,
  type INTEGER NOT NULL,
  data NOT NULL,
  PRIMARY KEY (key, fold)
) WITHOUT ROWID;
INSERT INTO hive_key (id, parent, name, path) VALUES (1, NULL, x'', x'');
)sql";

namespace {

// type, name, table, SQL (empty for the index behind UNIQUE).
using SchemaObject = std::tuple<std::string, std::string, std::string, std::string>;

constexpr const char* kListSql = "SELECT type, name, tbl_name, ifnull(sql, '') FROM sqlite_schema";

std::set<SchemaObject> ListObjects(sqlite3* db) {
  std::set<SchemaObject> objects;
  Statement statement(db, kListSql);
  Query query(statement);
  while (query.Step())
    objects.emplace(query.Bytes(0), query.Bytes(1), query.Bytes(2), query.Bytes(3));
  return objects;
}

// What a hive holds, taken from a database that kSchemaSql set up, so that
// the SQL is compared as SQLite keeps it.
const std::set<SchemaObject>& ExpectedObjects() {
  static const std::set<SchemaObject> expected = [] {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    DatabaseHandle db(raw);
    Check(db.get(), rc);
    Execute(db.get(), kSchemaSql);
    return ListObjects(db.get());
  }();
  return expected;
}

}  // namespace

void CheckSchemaObjects(sqlite3* db, const std::string& file_name) {
  const std::set<SchemaObject>& expected = ExpectedObjects();
  const std::set<SchemaObject> actual = ListObjects(db);
  if (actual == expected) return;
  for (const SchemaObject& object : actual) {
    if (expected.count(object) == 0)
      throw NotAHive(file_name, "its schema is not a hive's: it holds the " + std::get<0>(object) +
                                    " " + QuoteName(std::get<1>(object)) +
                                    ", which a hive does not have in that form");
  }
  for (const SchemaObject& object : expected) {
    if (actual.count(object) == 0)
      throw NotAHive(file_name, "its schema is not a hive's: the " + std::get<0>(object) + " " +
                                    QuoteName(std::get<1>(object)) + " is missing");
  }
}

}  // namespace vcl::store
