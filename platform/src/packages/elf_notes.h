// Reading ELF notes from a file without loading it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcl::packages {

struct ElfNote {
  std::string Owner;
  std::uint32_t Type = 0;
  std::vector<std::uint8_t> Desc;
};

// The notes of every SHT_NOTE section named `section` in the ELF shared
// object at `path`, in file order; empty when there is no such section.
// Raises FormatError with the reason when the file cannot be opened, is no
// ELF shared object of this machine's byte order, or its headers or notes
// point outside it. Reads only the headers and the sections it needs.
std::vector<ElfNote> ReadElfNotes(const std::string& path, std::string_view section);

// Splits the bytes of a note section (entries aligned to `align`, 4 or 8),
// passing over zero words between and after the notes (alignment padding).
// Raises FormatError when a note runs past the end.
std::vector<ElfNote> SplitNotes(std::span<const std::uint8_t> bytes, std::size_t align);

}  // namespace vcl::packages
