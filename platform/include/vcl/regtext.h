// The hive as text, in the registry editor's export notation: the one way
// to export and import registry text.
//
// Export writes "REGEDIT4" (or, with `unicode`, "Windows Registry Editor
// Version 5.00" as UTF-16LE with a BOM), a blank line, then a block per key
// (the key itself first, then its subkeys depth first, each level ordered
// case-insensitively):
//
//   [HKEY_CURRENT_USER\Software\Acme]
//   @="unnamed value"
//   "Name"="text with \\ and \""
//   "Count"=dword:0000002a
//   "Note"=hex(1):6c,69,6e,65,0a,00
//   "Path"=hex(2):25,48,4f,4d,45,25,00
//   "Lines"=hex(7):61,00,62,00,00
//   "Big"=hex(b):00,00,00,00,01,00,00,00
//   "Data"=hex:ff,00
//   "Other"=hex(100):01,02
//
// Each value keeps its type: strings, expandable strings (hex(2)),
// multi-strings (hex(7)), 32-bit (dword) and 64-bit (hex(b)) integers,
// binary data (hex:) and any other kind N as hex(N) with its bytes. A string
// that holds anything but printable ASCII (line breaks, NUL, other control
// characters, bytes above 127) is written as a hex(1) byte list ended by one
// 00, wrapped with a trailing '\' as the registry editor does; in Unicode
// text, a string of UTF-8 without control characters is written quoted,
// readable, and hex lists of text hold UTF-16LE. So import after export
// restores every value and type exactly.
//
// Import reads both notations, as UTF-8 (with or without a BOM) or UTF-16LE
// with a BOM; ';' comments; "name"=- and [-HKEY_CURRENT_USER\path] to delete
// a value or a key tree. Only keys of HKEY_CURRENT_USER can be imported. The
// whole import is one transaction: a line it cannot read, or another root,
// raises ERegistryException whose message begins "<source>:<line>: ", and
// the hive is left unchanged.
#pragma once

#include <string>

#include "vcl/export.h"
#include "vcl/hive.h"

namespace vcl {

struct TRegTextOptions {
  // "Windows Registry Editor Version 5.00", UTF-16LE with a BOM and CRLF
  // line ends, instead of REGEDIT4. A name or string that is not UTF-8
  // cannot be written so: the export raises ERegistryException naming it.
  bool unicode = false;
};

// The key `key_path` (default: the user's root) and everything below it.
// Raises ERegistryException when the key does not exist (the root always
// does, even before the hive file is created).
VCL_API std::string ExportRegistryText(const THive& hive, const std::string& key_path = "",
                                       const TRegTextOptions& options = {});
// Applies registry text to the hive; `source_name` names it in errors (a file
// name, or "<stdin>").
VCL_API void ImportRegistryText(THive& hive, const std::string& text,
                                const std::string& source_name);

// The same on the hive HiveFileName() names now.
VCL_API std::string ExportRegistryText(const std::string& key_path = "",
                                       const TRegTextOptions& options = {});
VCL_API void ImportRegistryText(const std::string& text, const std::string& source_name);

}  // namespace vcl
