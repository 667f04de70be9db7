// The tool's own errors: a failure the user can act on, raised as a
// vcl::Exception so that main() reports it like any error of the framework.
#pragma once

#include <vcl/exceptions.h>

namespace inicontrols {

class ToolError : public vcl::Exception {
 public:
  using vcl::Exception::Exception;
};

// A command line that asks for something that does not exist, found after
// parsing: exit status 2, as CLI11's own usage errors.
class ToolUsageError : public ToolError {
 public:
  using ToolError::ToolError;
};

// What was asked for is not there (reg get of a missing hive, key, section or
// item): exit status 3, so that scripts can tell "not set" from "broken".
class ToolNotFound : public ToolError {
 public:
  using ToolError::ToolError;
};

}  // namespace inicontrols
