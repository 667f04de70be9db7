#include "vcl/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "vcl/exceptions.h"

namespace vcl {

namespace {

// Closes the descriptor it holds when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now; false (errno set) when closing reports an error.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Removes the file at `path` when it goes, unless kept.
class RemoveUnlessKept {
 public:
  explicit RemoveUnlessKept(std::string path) : path_(std::move(path)) {}
  ~RemoveUnlessKept() {
    if (!kept_) ::unlink(path_.c_str());
  }
  RemoveUnlessKept(const RemoveUnlessKept&) = delete;
  RemoveUnlessKept& operator=(const RemoveUnlessKept&) = delete;
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

std::string Reason() { return std::strerror(errno); }

[[noreturn]] void ReadFailed(std::string_view what, const std::string& path) {
  throw EInOutError("cannot read " + std::string(what) + " '" + path + "': " + Reason());
}

[[noreturn]] void WriteFailed(std::string_view what, const std::string& path,
                              const std::string& step) {
  throw EInOutError("cannot write " + std::string(what) + " '" + path + "': " + step + ": " +
                    Reason());
}

// A name beside `path` that no other writer in this or another process
// picks at the same time (O_EXCL catches the rest).
std::string TemporaryName(const std::string& path, int attempt) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(attempt);
}

}  // namespace

std::string ReadFileBytes(const std::string& path, std::string_view what) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.Valid()) ReadFailed(what, path);
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ReadFailed(what, path);
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

void ReplaceFile(const std::string& path, std::string_view bytes, std::string_view what) {
  constexpr int kAttempts = 100;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
    temporary = TemporaryName(path, attempt);
    // The umask applies to the mode, as it would to the file itself.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) WriteFailed(what, path, "cannot create a temporary file beside it");
  FileDescriptor file(fd);
  RemoveUnlessKept cleanup(temporary);

  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && ::fchmod(file.Get(), existing.st_mode & 07777) != 0)
    WriteFailed(what, path, "cannot keep the file's permissions");

  while (!bytes.empty()) {
    ssize_t n = ::write(file.Get(), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) WriteFailed(what, path, "writing the temporary file failed");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::fsync(file.Get()) != 0) WriteFailed(what, path, "flushing the temporary file failed");
  if (!file.Close()) WriteFailed(what, path, "closing the temporary file failed");
  if (::rename(temporary.c_str(), path.c_str()) != 0)
    WriteFailed(what, path, "cannot replace it with the temporary file");
  cleanup.Keep();
}

}  // namespace vcl
