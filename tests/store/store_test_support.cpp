#include "store_test_support.h"

#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

extern char** environ;

namespace store_testing {

namespace {

constexpr uid_t kNobody = 65534;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

std::unique_ptr<sqlite3, DbCloser> OpenRaw(const std::string& fileName) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(fileName.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  std::unique_ptr<sqlite3, DbCloser> db(raw);
  if (rc != SQLITE_OK) throw std::runtime_error("cannot open " + fileName);
  sqlite3_busy_timeout(raw, 10000);
  return db;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& hiveFile) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");

  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (std::strncmp(*entry, "INICONTROLS_HIVE=", 17) != 0) environment.emplace_back(*entry);
  environment.push_back("INICONTROLS_HIVE=" + hiveFile);
  std::vector<char*> envp;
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
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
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

void ChildProcess::Kill() {
  if (!reaped_) kill(pid_, SIGKILL);
}

int ChildProcess::Wait() {
  if (!reaped_) {
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
  }
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) return -WTERMSIG(status_);
  return -1000;
}

ScopedUnprivileged::ScopedUnprivileged(const std::filesystem::path& tree) {
  if (geteuid() != 0) return;
  if (lchown(tree.c_str(), kNobody, kNobody) != 0) throw std::runtime_error("chown failed");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
    if (lchown(entry.path().c_str(), kNobody, kNobody) != 0)
      throw std::runtime_error("chown failed");
  if (setegid(kNobody) != 0 || seteuid(kNobody) != 0)
    throw std::runtime_error("cannot act as nobody");
  dropped_ = true;
}

ScopedUnprivileged::~ScopedUnprivileged() {
  if (!dropped_) return;
  if (seteuid(0) != 0 || setegid(0) != 0) std::abort();  // the test run cannot go on otherwise
}

std::string IntegrityCheck(const std::string& fileName) {
  return PragmaValue(fileName, "integrity_check");
}

std::string PragmaValue(const std::string& fileName, const std::string& pragma) {
  auto db = OpenRaw(fileName);
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db.get(), ("PRAGMA " + pragma).c_str(), -1, &raw, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db.get()));
  std::string value;
  if (sqlite3_step(raw) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(raw, 0);
    if (text != nullptr) value = reinterpret_cast<const char*>(text);
  }
  sqlite3_finalize(raw);
  return value;
}

void RunSql(const std::string& fileName, const std::string& sql) {
  auto db = OpenRaw(fileName);
  char* error = nullptr;
  if (sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(message);
  }
}

unsigned FileMode(const std::filesystem::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 0777;
}

std::string Numbered(const std::string& prefix, long long number) {
  std::string text = prefix;
  text += std::to_string(number);
  return text;
}

std::string ChildProgram() { return STORE_CHILD_PROGRAM; }

}  // namespace store_testing
