// ReadPackageInfo and the version table lookup.
#include <algorithm>

#include "packages/elf_notes.h"
#include "packages/format_error.h"
#include "packages/records.h"
#include "vcl/exceptions.h"
#include "vcl/message.h"
#include "vcl/packagedef.h"
#include "vcl/packages.h"

namespace vcl {

// Keys compare exactly, case included, and the first match wins. The pointer leads into `Strings`,
// so it lasts only while that vector is unchanged.
const std::string* TVersionStringTable::Find(const std::string& key) const {
  auto it = std::find_if(Strings.begin(), Strings.end(),
                         [&](const TVersionString& s) { return s.Key == key; });
  return it == Strings.end() ? nullptr : &it->Value;
}

TPackageInfo ReadPackageInfo(const std::string& path) {
  try {
    TPackageInfo info =
        packages::DecodePackage(packages::ReadElfNotes(path, package_format::kSection));
    // The decoder sees only notes, never the path, so the file is filled in here.
    info.File = path;
    return info;
  } catch (const packages::FormatError& e) {
    // Other exception types pass through unchanged.
    throw EPackageError("Cannot read the package " + QuoteForMessage(path) + ": " + e.what());
  }
}

}  // namespace vcl
