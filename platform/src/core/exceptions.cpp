#include "vcl/exceptions.h"

namespace vcl {

// Out-of-line destructors anchor each class's type information in vcl40, so
// that a catch in another module matches it.
Exception::Exception(const std::string& message) : std::runtime_error(message) {}
Exception::~Exception() = default;
EComponentError::~EComponentError() = default;
EPropertyError::~EPropertyError() = default;
EClassNotFound::~EClassNotFound() = default;
EStringListError::~EStringListError() = default;
ERegistryException::~ERegistryException() = default;
EInOutError::~EInOutError() = default;
EReadError::~EReadError() = default;
EWriteError::~EWriteError() = default;
EDBEditError::~EDBEditError() = default;
EPackageError::~EPackageError() = default;

}  // namespace vcl
