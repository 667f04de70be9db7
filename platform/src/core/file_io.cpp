#include "vcl/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "core/file_descriptor.h"
#include "vcl/exceptions.h"
#include "vcl/message.h"

namespace vcl {

namespace {

using detail::FileDescriptor;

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

[[noreturn]] void ReadRefused(std::string_view what, const std::string& path,
                              const std::string& why) {
  throw EInOutError("Cannot read the " + std::string(what) + " " + QuoteForMessage(path) + ": " +
                    why);
}

[[noreturn]] void ReadFailed(std::string_view what, const std::string& path) {
  ReadRefused(what, path, Reason());
}

[[noreturn]] void WriteFailed(std::string_view what, const std::string& path,
                              const std::string& step) {
  throw EInOutError("Cannot write the " + std::string(what) + " " + QuoteForMessage(path) + ": " +
                    step + ": " + Reason());
}

[[noreturn]] void WriteRefused(std::string_view what, const std::string& path,
                               const std::string& why) {
  throw EInOutError("Cannot write the " + std::string(what) + " " + QuoteForMessage(path) + ": " +
                    why);
}

// "a FIFO", "a folder", ... for a file that is not a regular one.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

std::string SizeText(std::size_t bytes) { return std::to_string(bytes) + " bytes"; }

// The folder that holds `path`, for flushing it after a rename.
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A name beside `path` that no other writer in this or another process
// picks at the same time (O_EXCL catches the rest).
std::string TemporaryName(const std::string& path, int attempt) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(attempt);
}

}  // namespace

std::string ReadFileBytes(const std::string& path, std::string_view what, std::size_t max_bytes) {
  // Looked at before it is opened, so that opening has no effect on a
  // device; opened without blocking, so that a FIFO put in its place since
  // does not wait for a writer; and looked at again through the descriptor.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) ReadFailed(what, path);
  if (!S_ISREG(info.st_mode))
    ReadRefused(what, path, "it is " + KindOf(info.st_mode) + ", not a regular file");
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file.Valid()) ReadFailed(what, path);
  if (::fstat(file.Get(), &info) != 0) ReadFailed(what, path);
  if (!S_ISREG(info.st_mode))
    ReadRefused(what, path, "it is " + KindOf(info.st_mode) + ", not a regular file");
  auto too_large = [&] {
    ReadRefused(what, path,
                "it is larger than the " + SizeText(max_bytes) + " that a " + std::string(what) +
                    " may hold");
  };
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) too_large();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ReadFailed(what, path);
    if (n == 0) return bytes;
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() + static_cast<std::size_t>(n) > max_bytes) too_large();
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

void ReplaceFile(const std::string& path, std::string_view bytes, std::string_view what) {
  // Only a regular file or a new name: renaming over a device or a FIFO
  // would replace the node itself (as root, /dev/null), and over a symbolic
  // link would replace the link instead of writing where it points.
  struct stat target {};
  if (::lstat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode))
    WriteRefused(what, path,
                 "it is " + KindOf(target.st_mode) +
                     ", and only a regular file or a new name is replaced; give another path");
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
  // The rename is durable only once the folder's entry is on disk.
  FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.Valid() || ::fsync(folder.Get()) != 0)
    WriteFailed(what, path, "the file was replaced, but flushing its folder failed");
}

}  // namespace vcl
