// The hive as text, in the registry editor's export notation.
//
// Export writes "REGEDIT4", a blank line, then a block per key (the key
// itself first, then its subkeys depth first, each level ordered
// case-insensitively):
//
//   [HKEY_CURRENT_USER\Software\Acme]
//   @="unnamed value"
//   "Name"="text with \\ and \""
//   "Count"=dword:0000002a
//   "Note"=hex(1):6c,69,6e,65,0a,00
//
// A string that holds anything but printable ASCII (line breaks, NUL, other
// control characters, bytes above 127) is written as a hex(1) byte list
// ended by one 00, wrapped with a trailing '\' as the registry editor does;
// so import after export restores every value exactly.
//
// Import reads that notation and also "Windows Registry Editor Version
// 5.00", as UTF-8 (with or without a BOM) or UTF-16LE with a BOM; ';'
// comments; "name"=- and [-HKEY_CURRENT_USER\path] to delete a value or a
// key tree; hex: byte lists (kept as a string of those bytes). In a version
// 5.00 text hex(1) holds UTF-16LE and is stored as UTF-8. Only keys of
// HKEY_CURRENT_USER can be imported. The whole import is one transaction: a
// line it cannot read, or another root, raises ERegistryException naming
// the source and line, and the hive is left unchanged.
#pragma once

#include <string>

#include "vcl/export.h"
#include "vcl/hive.h"

namespace vcl {

// The key `keyPath` (default: the user's root) and everything below it.
// Raises ERegistryException when the key does not exist (the root always
// does, even before the hive file is created).
VCL_API std::string ExportRegistryText(THive& hive, const std::string& keyPath = "");
// Applies registry text to the hive; `sourceName` names it in errors (a file
// name, or "<stdin>").
VCL_API void ImportRegistryText(THive& hive, const std::string& text,
                                const std::string& sourceName);

// The same on the hive HiveFileName() names now.
VCL_API std::string ExportRegistryText(const std::string& keyPath = "");
VCL_API void ImportRegistryText(const std::string& text, const std::string& sourceName);

}  // namespace vcl
