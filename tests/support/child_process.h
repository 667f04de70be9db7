// A helper process for tests, started with posix_spawn (a test process holds
// SQLite connections and threads, so it must not fork), with its standard
// output on a pipe, its standard error in a file if one is named, and
// INICONTROLS_HIVE set to a hive of the test's. Killed with SIGKILL and
// reaped when the object goes.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
 public:
  // Raises std::runtime_error when the program cannot be started. An empty
  // `stderrFile` leaves the child's standard error on the test's.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::string& hiveFile, const std::string& stderrFile = "");
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next complete line of its output, without the line break; nothing
  // at the end of the output (a cut-off last line is dropped).
  std::optional<std::string> ReadLine();
  void Kill();
  // Sends the signal, unless the child has been reaped.
  void Signal(int signal);
  // The exit status, or minus the signal that ended it.
  int Wait();

 private:
  pid_t pid_ = -1;
  std::FILE* output_ = nullptr;
  bool reaped_ = false;
  int status_ = 0;
};

}  // namespace testing_support
