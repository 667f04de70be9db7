// Decoding the package records of a package file's notes (the layout is in
// docs/packages.md; vcl/packagedef.h writes it).
#pragma once

#include <span>
#include <vector>

#include "packages/elf_notes.h"
#include "vcl/packages.h"

namespace vcl::packages {

// Each Decode* takes a note's description bytes. They raise FormatError
// naming the record and what is wrong: a record cut short, bytes left over,
// unknown flags, an unknown record format, names that are no identifiers.
TPackageDescription DecodeDescription(std::span<const std::uint8_t> bytes);
TVersionInfo DecodeVersion(std::span<const std::uint8_t> bytes);
TIconGroup DecodeIcon(std::span<const std::uint8_t> bytes);

// The records among `notes` (notes of other owners are passed over). Raises
// FormatError when the description is missing, a record comes twice that
// may come once, or a record type is unknown.
TPackageInfo DecodePackage(const std::vector<ElfNote>& notes);

}  // namespace vcl::packages
