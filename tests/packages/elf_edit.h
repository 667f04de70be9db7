// Finding and changing fields of a 64-bit ELF image, to make damaged copies
// of a test package.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace packages_test {

struct SectionPlace {
  std::size_t header = 0;  // offset of its section header
  std::size_t offset = 0;  // of its contents
  std::size_t size = 0;
};

// The section `name` of `image`; fails the test when there is none.
SectionPlace FindSection(const std::string& image, const std::string& name);

void Put16(std::string& image, std::size_t at, std::uint16_t value);
void Put32(std::string& image, std::size_t at, std::uint32_t value);
void Put64(std::string& image, std::size_t at, std::uint64_t value);

}  // namespace packages_test
