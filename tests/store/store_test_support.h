// Helpers for the store tests: child processes and running as an
// unprivileged user.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"

#include <ostream>

#include "vcl/hive.h"

// Values print as their type and contents in failed expectations.
namespace vcl {
void PrintTo(const TRegValue& value, std::ostream* out);
}  // namespace vcl

namespace store_testing {

using testing_support::ChildProcess;

// While it lives, a test running as root acts as the user "nobody" (the
// effective ids only), so that file permissions apply to it; `tree` is
// given to that user first. Does nothing for a test run by another user.
class ScopedUnprivileged {
 public:
  explicit ScopedUnprivileged(const std::filesystem::path& tree);
  ~ScopedUnprivileged();
  ScopedUnprivileged(const ScopedUnprivileged&) = delete;
  ScopedUnprivileged& operator=(const ScopedUnprivileged&) = delete;

 private:
  bool dropped_ = false;
};

// The file's mode bits (0777 part).
unsigned FileMode(const std::filesystem::path& path);

// `prefix` followed by `number` in decimal ("item42").
std::string Numbered(const std::string& prefix, long long number);

// The helper executable built beside the tests.
std::string ChildProgram();

}  // namespace store_testing
