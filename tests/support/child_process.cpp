/*
 * Starts a program with its own environment and reads what it prints through a pipe. The
 * constructor spawns the child and keeps the pipe's read end in output_, from which ReadLine takes
 * characters. Wait stores the raw status and sets reaped_, after which Signal does nothing and
 * Wait gives the same answer again.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace testing_support {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& hiveFile, const std::string& stderrFile) {
  int pipeEnds[2];
  // O_CLOEXEC closes both ends in the child, while the copy that dup2 puts on standard output
  // stays open.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (std::strncmp(*entry, "INICONTROLS_HIVE=", 17) != 0) environment.emplace_back(*entry);
  environment.push_back("INICONTROLS_HIVE=" + hiveFile);
  std::vector<char*> envp;
  // These pointers reach into the strings, so environment must not change until the spawn is done.
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::vector<std::string> argvStrings{program};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : argvStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  if (!stderrFile.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end, ReadLine would never meet the end of the output.
  close(pipeEnds[1]);
  if (rc != 0) {
    close(pipeEnds[0]);
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(rc));
  }
  output_ = fdopen(pipeEnds[0], "r");
}

ChildProcess::~ChildProcess() {
  if (!reaped_) {
    Kill();
    Wait();
  }
  if (output_ != nullptr) std::fclose(output_);
}

std::optional<std::string> ChildProcess::ReadLine() {
  std::string line;
  for (int c; (c = std::fgetc(output_)) != EOF;) {
    if (c == '\n') return line;
    line += static_cast<char>(c);
  }
  return std::nullopt;
}

void ChildProcess::Kill() { Signal(SIGKILL); }

void ChildProcess::Signal(int signal) {
  // The system may already have given a reaped pid to another process.
  if (!reaped_) kill(pid_, signal);
}

int ChildProcess::Wait() {
  if (!reaped_) {
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
  }
  // Exit status 3 gives 3; death by SIGKILL gives -9.
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) return -WTERMSIG(status_);
  return -1000;
}

}  // namespace testing_support
