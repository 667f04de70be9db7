// Support shared by the fuzz targets: a temporary hive for the process, and
// the way a target reports a broken invariant.
#pragma once

#include <string>

#include "vcl/hive.h"

namespace fuzz_support {

// The hive of this process: a file made once, in a fresh temporary folder
// (under $TMPDIR, else /tmp), with INICONTROLS_HIVE pointed at it so that
// every store the code under test opens lands there. The handle lives as
// long as the process, so the connection to the file stays open between
// inputs instead of being set up anew for each. The folder is removed when
// the process exits normally.
vcl::THive& ProcessHive();

// Prints `what` and aborts, so that libFuzzer records the input as a crash.
[[noreturn]] void Fail(const std::string& what);

}  // namespace fuzz_support
