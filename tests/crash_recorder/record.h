// The entries of a write-and-sync record (see sync_recorder.cpp).
#pragma once

#include <cstdint>

namespace crash_recorder {

enum class Kind : std::uint8_t {
  kOpen = 1,        // descriptor, flags, path
  kClose = 2,       // descriptor
  kWrite = 3,       // descriptor, offset, data
  kTruncate = 4,    // descriptor, length
  kSync = 5,        // descriptor
  kMakeFolder = 6,  // path
  kUnlink = 7,      // path
  kRename = 8,      // from, NUL, to
  kMark = 9,        // what the program printed
};

#pragma pack(push, 1)
struct Header {
  std::uint8_t kind;
  std::int32_t fd;
  std::int64_t number;
  std::uint32_t size;
};
#pragma pack(pop)

}  // namespace crash_recorder
