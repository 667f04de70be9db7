// The hive's tables, and the check that a file holds exactly them.
#pragma once

#include <string>

#include "store/sqlite_db.h"

namespace vcl::store {

// The SQL that sets up an empty file (the root key included).
std::string SchemaSql();

// Raises NotAHive unless the file's schema is exactly the one SchemaSql()
// makes: the same tables and indexes with the same SQL, and nothing else (no
// trigger, view or other table, which could change or hide what the hive
// stores). Runs in the caller's read transaction.
void CheckSchemaObjects(sqlite3* db, const std::string& file_name);

}  // namespace vcl::store
