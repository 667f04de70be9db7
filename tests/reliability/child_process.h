// The helper program of the reliability tests, started as a child process.
#pragma once

#include <string>

#include "support/child_process.h"

namespace reliability {

using testing_support::ChildProcess;

// The helper program built beside the tests (reliability_child).
inline std::string ChildProgram() { return RELIABILITY_CHILD_PROGRAM; }

}  // namespace reliability
