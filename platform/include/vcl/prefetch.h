// Asking for memory before it is read. A walk over objects that lie apart
// in memory, each reached through a pointer, waits for memory at every one
// once they no longer fit in the caches; asking for the ones a few places
// ahead lets those waits overlap with the work in between.
#pragma once

#include <cstddef>

namespace vcl {

// Asks for the cache lines that hold the `bytes` bytes from `at` (at least
// the first). Only a hint: it never faults, whatever the address, and
// changes nothing.
inline void Prefetch(const void* at, std::size_t bytes = 1) {
  constexpr std::size_t kCacheLine = 64;
  const char* first = static_cast<const char*>(at);
  for (std::size_t offset = 0; offset < bytes; offset += kCacheLine)
    __builtin_prefetch(first + offset);
}

}  // namespace vcl
