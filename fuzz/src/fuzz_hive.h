// Support shared by the fuzz targets: a temporary hive for the process, and
// the way a target reports a broken invariant.
#pragma once

#include <filesystem>
#include <string>

#include "vcl/hive.h"

namespace fuzz_support {

// The temporary folder of this process, made on first use (under $TMPDIR,
// else /tmp) and removed when the process exits normally. INICONTROLS_HIVE
// points at "hive.sqlite" in it, so that no store the code under test opens
// reaches the user's settings.
const std::filesystem::path& ProcessFolder();

// The hive of this process: "hive.sqlite" in ProcessFolder(), where
// INICONTROLS_HIVE points. The handle lives as long as the process, so the
// connection to the file stays open between inputs instead of being set up
// anew for each.
vcl::THive& ProcessHive();

// Prints `what` and aborts, so that libFuzzer records the input as a crash.
[[noreturn]] void Fail(const std::string& what);

}  // namespace fuzz_support
