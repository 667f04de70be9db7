/*
 * Starts a program with posix_spawn, waits for it to end and returns its exit status with the text
 * it wrote. Run builds the child's environment and arguments, points its standard streams at files
 * in a temporary folder, or standard output at a pseudo-terminal, and collects the output after
 * the wait. Environment changes, working folder and terminal choice are kept in the runner and
 * apply to every later Run, which alters none of them. A child that cannot be started is an
 * exception, while one that fails is an ordinary result.
 */
#include "tool_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "support/temp_dir.h"

extern char** environ;

namespace tools_test {

std::string ToolPath() { return INICONTROLS_TOOL; }
std::string PackagePath() { return INICONTROLS_PACKAGE_FILE; }
std::filesystem::path SourceDir() { return INICONTROLS_SOURCE_DIR; }

namespace {

// posix_spawn file actions, destroyed with the object.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  // A copy would destroy the same action list twice.
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  // Only records the action: the child opens the path during the spawn, so a path that cannot be
  // opened is not reported here. Mode 0600 counts only when flags has O_CREAT.
  void Open(int fd, const std::string& path, int flags) {
    if (posix_spawn_file_actions_addopen(&actions_, fd, path.c_str(), flags, 0600) != 0)
      throw std::runtime_error("posix_spawn_file_actions_addopen failed for " + path);
  }
  void ChangeDirectory(const std::string& folder) {
    if (posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str()) != 0)
      throw std::runtime_error("posix_spawn_file_actions_addchdir_np failed for " + folder);
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The master side of a pseudo-terminal, closed with the object, and the
// name of its terminal side, set to raw mode (no \r added to \n).
class PseudoTerminal {
 public:
  PseudoTerminal() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
      throw std::runtime_error("cannot open a pseudo-terminal");
    name_ = ptsname(master_);
    // The mode can be set through a short-lived descriptor, since it belongs to the terminal and
    // still holds when the child opens it by name. O_NOCTTY keeps it from becoming the test's
    // controlling terminal.
    const int terminal = open(name_.c_str(), O_RDWR | O_NOCTTY);
    if (terminal < 0) throw std::runtime_error("cannot open " + name_);
    termios mode{};
    tcgetattr(terminal, &mode);
    cfmakeraw(&mode);
    tcsetattr(terminal, TCSANOW, &mode);
    close(terminal);
  }
  ~PseudoTerminal() { close(master_); }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  const std::string& Name() const { return name_; }
  // What was written to the terminal side, all of it once every writer
  // has closed it.
  std::string ReadAll() const {
    std::string text;
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;  // EIO once the writers are gone and all is read
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }

 private:
  int master_;
  std::string name_;
};

}  // namespace

ToolRunner::ToolRunner(std::string program) : program_(std::move(program)) {
  // A name mapped to nullopt is dropped from the inherited environment and not added back, so a
  // hive or package set in the caller's shell does not reach the child.
  overrides_["INICONTROLS_HIVE"] = std::nullopt;
  overrides_["INICONTROLS_PACKAGE"] = std::nullopt;
}

void ToolRunner::Set(const std::string& name, std::optional<std::string> value) {
  overrides_[name] = std::move(value);
}

ToolResult ToolRunner::Run(const std::vector<std::string>& args, const std::string& input) const {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    // Overridden names are left out here and added below, so none appears twice.
    if (overrides_.count(name) == 0) env.push_back(entry);
  }
  for (const auto& [name, value] : overrides_)
    if (value) env.push_back(name + "=" + *value);

  std::vector<std::string> argv_strings = {program_};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  // These pointers lead into the strings above, which must stay unchanged until the spawn.
  std::vector<char*> argv, envp;
  for (std::string& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // Files rather than pipes: nothing to pump while the child runs, and no
  // deadlock when it prints much.
  testing_support::TempDir io;
  const std::string in = (io / "stdin").string(), out = (io / "stdout").string(),
                    err = (io / "stderr").string();
  testing_support::WriteFile(in, input);
  FileActions actions;
  std::optional<PseudoTerminal> terminal;
  if (terminal_) terminal.emplace();
  actions.Open(STDIN_FILENO, in, O_RDONLY);
  if (terminal)
    actions.Open(STDOUT_FILENO, terminal->Name(), O_WRONLY | O_NOCTTY);
  else
    actions.Open(STDOUT_FILENO, out, O_WRONLY | O_CREAT | O_TRUNC);
  actions.Open(STDERR_FILENO, err, O_WRONLY | O_CREAT | O_TRUNC);
  // File actions run in the order added, so the streams are opened before the folder changes.
  if (!cwd_.empty()) actions.ChangeDirectory(cwd_);

  pid_t pid = 0;
  int rc = posix_spawn(&pid, program_.c_str(), actions.get(), nullptr, argv.data(), envp.data());
  // posix_spawn returns the error number instead of setting errno.
  if (rc != 0) throw std::runtime_error("cannot start " + program_ + ": " + std::strerror(rc));
  int wait_status = 0;
  while (waitpid(pid, &wait_status, 0) < 0)
    if (errno != EINTR) throw std::runtime_error("waitpid failed");

  ToolResult result;
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  // Read only after the wait: the child's terminal side is closed by then, so ReadAll comes to an
  // end.
  result.out = terminal ? terminal->ReadAll() : testing_support::ReadFile(out);
  result.err = testing_support::ReadFile(err);
  return result;
}

}  // namespace tools_test
