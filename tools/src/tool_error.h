// The tool's own errors: a failure the user can act on, raised as a
// vcl::Exception so that main() reports it like any error of the framework.
#pragma once

#include <vcl/exceptions.h>

namespace inicontrols {

class ToolError : public vcl::Exception {
 public:
  using vcl::Exception::Exception;
};

}  // namespace inicontrols
