// The errors the framework raises.
//
// Every error is a vcl::Exception (a std::runtime_error) whose message says
// what failed, where and why, in words a user can act on.
#pragma once

#include <stdexcept>
#include <string>

#include "vcl/export.h"

namespace vcl {

class VCL_API Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message);
  ~Exception() override;
};

// A component was misused: a bad or duplicate name, a wrong owner.
class VCL_API EComponentError : public Exception {
 public:
  using Exception::Exception;
  ~EComponentError() override;
};

// A property was given a value of the wrong kind or out of its range.
class VCL_API EPropertyError : public Exception {
 public:
  using Exception::Exception;
  ~EPropertyError() override;
};

// A class name was looked up and is not registered.
class VCL_API EClassNotFound : public Exception {
 public:
  using Exception::Exception;
  ~EClassNotFound() override;
};

// A string list was given an index outside it.
class VCL_API EStringListError : public Exception {
 public:
  using Exception::Exception;
  ~EStringListError() override;
};

// The settings store failed: the hive file, a key, a value.
class VCL_API ERegistryException : public Exception {
 public:
  using Exception::Exception;
  ~ERegistryException() override;
};

// A file could not be read or written.
class VCL_API EInOutError : public Exception {
 public:
  using Exception::Exception;
  ~EInOutError() override;
};

// A form file could not be read; the message names the file (or <text>),
// the line and the column.
class VCL_API EReadError : public Exception {
 public:
  using Exception::Exception;
  ~EReadError() override;
};

// A form file could not be written.
class VCL_API EWriteError : public Exception {
 public:
  using Exception::Exception;
  ~EWriteError() override;
};

// A masked edit's text does not satisfy its mask.
class VCL_API EDBEditError : public Exception {
 public:
  using Exception::Exception;
  ~EDBEditError() override;
};

// A package could not be loaded, inspected or unloaded.
class VCL_API EPackageError : public Exception {
 public:
  using Exception::Exception;
  ~EPackageError() override;
};

}  // namespace vcl
