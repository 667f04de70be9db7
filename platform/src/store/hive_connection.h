// Opening a hive file with SQLite: checking its schema before anything can
// change it, setting up an empty file, and the settings every connection
// uses (write-ahead log, synchronous=FULL, busy timeout).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "store/connection.h"
#include "store/hive_file.h"

namespace vcl::store {

// The numbers SQLite keeps for a file's schema and header: while none of
// them has moved, the schema and header are as they were when checked.
struct SchemaStamp {
  std::int64_t schema_version = -1;
  std::int64_t user_version = -1;
  std::int64_t application_id = -1;
  bool operator==(const SchemaStamp&) const = default;
};

// A connection, the file as ExamineHiveFile found it just before the
// connection was opened on it, and its schema as the opening checked it.
struct OpenedHive {
  std::unique_ptr<Connection> connection;
  HiveFileInfo file;
  SchemaStamp schema;
  // When a write-ahead log file or its index cannot be written while the
  // hive can (and could not be given the hive's mode): which, for the
  // message of a refused write.
  std::string read_only_side;
};

// The connection to an existing hive, or none when the file is missing or
// still empty. The connection is opened by the path ExamineHiveFile resolved
// and checked, and is then checked to have opened that very file (device
// and inode of SQLite's descriptor), so that nobody can swap the file in
// between; a read that cannot make the log's files (a full disk, a folder
// that cannot be written) reads the file as it is when the log is empty. Raises ERegistryException
// (leaving the file unchanged) when it is not a hive: see ExamineHiveFile, plus a missing table or
// a damaged file. A hive that cannot be written opens read-only.
OpenedHive OpenHive(const std::string& file_name);

// As OpenHive, but first creates the file (and its folders) when missing and
// sets up the schema in an empty file; two processes may do so at once.
// Raises WriteRefused when the file or folder cannot be written.
OpenedHive CreateHive(const std::string& file_name);

// Inside a transaction of a connection kept open on a hive: raises as
// opening the file would when, since `checked` (which it then moves on),
// another connection has changed the schema or header into what a hive does
// not have. Three kept statements while nothing moved.
void RecheckHive(Connection& connection, const std::string& file_name, SchemaStamp& checked);

// True for SQLite result codes that mean "cannot write here" (read-only
// file or folder, full disk, permission), as opposed to a damaged file.
bool IsWriteRefusal(const SqliteError& error);

}  // namespace vcl::store
