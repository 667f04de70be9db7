// Opening a hive file with SQLite: checking its schema before anything can
// change it, setting up an empty file, and the settings every connection
// uses (write-ahead log, synchronous=FULL, busy timeout).
#pragma once

#include <memory>
#include <string>

#include "store/connection.h"

namespace vcl::store {

// The connection to an existing hive, or nullptr when the file is missing or
// still empty. Raises ERegistryException (leaving the file unchanged) when it
// is not a hive: see ExamineHiveFile, plus a missing table or a damaged file.
// A hive that cannot be written opens read-only.
std::unique_ptr<Connection> OpenHive(const std::string& file_name);

// As OpenHive, but first creates the file (and its folders) when missing and
// sets up the schema in an empty file; two processes may do so at once.
// Raises WriteRefused when the file or folder cannot be written.
std::unique_ptr<Connection> CreateHive(const std::string& file_name);

// True for SQLite result codes that mean "cannot write here" (read-only
// file or folder, full disk, permission), as opposed to a damaged file.
bool IsWriteRefusal(const SqliteError& error);

}  // namespace vcl::store
