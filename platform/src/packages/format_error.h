// The reason a package file's bytes cannot be read. Raised by the readers of
// this folder and turned into an EPackageError that names the file by
// ReadPackageInfo; it never leaves vcl40.
#pragma once

#include <stdexcept>
#include <string>

namespace vcl::packages {

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vcl::packages
