/*
 * Reads and overwrites fixed-size fields of an ELF image held in a string, copying bytes with
 * memcpy so that offsets need no alignment. FindSection walks the section headers through Get, and
 * its offsets tell callers where to aim the Put functions.
 */
#include "elf_edit.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>

namespace packages_test {

namespace {
template <class T>
T Get(const std::string& image, std::size_t at) {
  // Stays all zero when the field fails the bounds check below.
  T value{};
  if (at + sizeof value <= image.size()) std::memcpy(&value, image.data() + at, sizeof value);
  return value;
}
template <class T>
void Put(std::string& image, std::size_t at, T value) {
  // A failed ASSERT returns from this function alone: the write is skipped, but the caller carries
  // on.
  ASSERT_LE(at + sizeof value, image.size());
  std::memcpy(image.data() + at, &value, sizeof value);
}
}  // namespace

SectionPlace FindSection(const std::string& image, const std::string& name) {
  const auto ehdr = Get<Elf64_Ehdr>(image, 0);
  const auto strtab =
      Get<Elf64_Shdr>(image, ehdr.e_shoff + std::size_t{ehdr.e_shstrndx} * ehdr.e_shentsize);
  for (std::size_t i = 0; i < ehdr.e_shnum; ++i) {
    std::size_t at = ehdr.e_shoff + i * ehdr.e_shentsize;
    const auto shdr = Get<Elf64_Shdr>(image, at);
    // Comparing one character more than the name takes in its closing NUL, so ".note" does not
    // match ".note.abi".
    if (image.compare(strtab.sh_offset + shdr.sh_name, name.size() + 1, name.c_str(),
                      name.size() + 1) == 0)
      return {at, shdr.sh_offset, shdr.sh_size};
  }
  ADD_FAILURE() << "no section " << name;
  return {};
}

void Put16(std::string& image, std::size_t at, std::uint16_t value) { Put(image, at, value); }
void Put32(std::string& image, std::size_t at, std::uint32_t value) { Put(image, at, value); }
void Put64(std::string& image, std::size_t at, std::uint64_t value) { Put(image, at, value); }

}  // namespace packages_test
