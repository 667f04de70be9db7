// The errors the store raises internally, and how their messages are worded.
#pragma once

#include <string>

#include "vcl/exceptions.h"

namespace vcl::store {

// The hive cannot be written at all: a read-only file or folder, a full disk,
// a folder that cannot be created. Opening a store tolerates it (reads still
// work); every write raises it.
class WriteRefused : public ERegistryException {
 public:
  using ERegistryException::ERegistryException;
};

// "The settings hive "<file>" cannot be used: <reason>. ..." for a file that
// is not a hive; the message says the file was left as it was.
ERegistryException NotAHive(const std::string& fileName, const std::string& reason);

// Quotes a name for a message, shortened when very long so that the message
// stays readable.
std::string QuoteForMessage(const std::string& name);

}  // namespace vcl::store
