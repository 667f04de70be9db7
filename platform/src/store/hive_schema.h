// The hive's tables, and the check that a file holds exactly them.
#pragma once

#include <cstdint>
#include <string>

#include "store/sqlite_db.h"

namespace vcl::store {

// The application_id and schema version a hive carries in its header. A
// later schema gets the next version, and the store migrates a file by it.
constexpr std::int32_t kApplicationId = 0x494E4943;  // "INIC"
constexpr std::int32_t kSchemaVersion = 1;

// The SQL that sets up an empty file: the tables, the root key, and the
// header's application_id and schema version.
std::string SchemaSql();

// Raises NotAHive unless the file's schema is exactly the one SchemaSql()
// makes: the same tables and indexes with the same SQL, and nothing else (no
// trigger, view or other table, which could change or hide what the hive
// stores). Runs in the caller's read transaction.
void CheckSchemaObjects(sqlite3* db, const std::string& file_name);

}  // namespace vcl::store
