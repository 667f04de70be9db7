// The hive file on disk, before SQLite touches it: where it is, what its
// first bytes say, and creating it with private permissions.
#pragma once

#include <cstdint>
#include <string>

namespace vcl::store {

// The application_id and schema version a hive carries in its header.
constexpr std::int32_t kApplicationId = 0x494E4943;  // "INIC"
constexpr std::int32_t kSchemaVersion = 1;

enum class HiveFileState {
  kMissing,  // no file: nothing stored yet
  kEmpty,    // a file of 0 bytes: created, not yet set up
  kHive,     // an SQLite file whose header says it is a hive we can read
};

// Looks at the file's header without opening it with SQLite, so that a file
// that is not a hive is never changed. Raises ERegistryException (NotAHive)
// for a folder, a file that is not SQLite, another application's database,
// a schema version newer than kSchemaVersion, a header that is cut short.
HiveFileState ExamineHiveFile(const std::string& fileName);

// A reason to add when SQLite reports a damaged file: "it is truncated (...)"
// when the file is shorter than its header says, else "".
std::string DescribeTruncation(const std::string& fileName);

// Creates the missing folders (mode 0700) and the empty file (mode 0600,
// set explicitly whatever the umask). A file that appeared meanwhile is
// fine. Raises WriteRefused naming the folder or file and the system's
// reason.
void CreateHiveFile(const std::string& fileName);

}  // namespace vcl::store
