// The errors the store raises internally, and how their messages are worded.
#pragma once

#include <string>
#include <string_view>

#include "vcl/exceptions.h"

namespace vcl::store {

// The hive cannot be written at all: a read-only file or folder, a full disk,
// a folder that cannot be created. Opening a store tolerates it (reads still
// work); every write raises it.
class WriteRefused : public ERegistryException {
 public:
  using ERegistryException::ERegistryException;
};

// What a file refused by NotAHive is, for the advice its message gives.
enum class NotAHiveKind {
  Foreign,     // not a hive: not SQLite, another application's, not a file
  Newer,       // a hive of a newer schema
  Damaged,     // a hive SQLite or the checks find damaged or truncated
  Unreadable,  // a file that cannot be looked up or read
};

// `Cannot use the settings hive "<file>": <reason>; ...` for a file that is
// not a hive or may not be used; the message says the file was left as it
// was and how to go on (moving the file away only for one that is no hive).
ERegistryException NotAHive(const std::string& file_name, const std::string& reason,
                            NotAHiveKind kind = NotAHiveKind::Foreign);

// A name (of a key, value or source) quoted and escaped for a message,
// shortened when very long so that the message stays readable.
std::string QuoteName(std::string_view name);
// A file name quoted and escaped for a message, never shortened.
std::string QuoteFile(std::string_view file_name);

// Formats an import error: "<source>:<line>: Cannot import the registry
// text: <reason>", the place first so that editors can jump to it.
std::string ImportError(const std::string& source, int line, std::string reason);

}  // namespace vcl::store
