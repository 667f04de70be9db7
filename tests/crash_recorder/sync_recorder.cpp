// A shim loaded with LD_PRELOAD into a program under test: it records, in
// the order they happen, what the program does to the files below one
// folder that decides what a crash would leave (creating, writing, cutting,
// syncing, making folders, deleting and renaming), and what it prints on
// standard output, which the program uses to say a save has returned. The
// replay (crash_replay.h) builds from the record the files a crash at each
// sync could leave.
//
//   INICONTROLS_SYNC_TRACE  the record, appended to
//   INICONTROLS_SYNC_ROOT   the folder whose files are recorded
//
// The record is a sequence of entries: a kind byte, a descriptor (int32),
// an offset or length (int64), the size of the bytes that follow (uint32)
// and the bytes (a path or written data).
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "crash_recorder/record.h"

namespace {

using crash_recorder::Kind;

// Looks the function up in the libraries searched after this one, which gives the C library's
// version. Calling it by its plain name would enter the hook below again.
template <class Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using OpenFn = int (*)(const char*, int, ...);
using OpenatFn = int (*)(int, const char*, int, ...);
using CloseFn = int (*)(int);
using SyncFn = int (*)(int);
using TruncateFn = int (*)(int, off_t);
using PathFn = int (*)(const char*);
using MkdirFn = int (*)(const char*, mode_t);
using RenameFn = int (*)(const char*, const char*);
using UnlinkatFn = int (*)(int, const char*, int);

constexpr int kMaxDescriptors = 65536;

struct State {
  // Record writes through this pointer, so the recorder's own output does not pass through the
  // write hook.
  WriteFn write = Real<WriteFn>("write");
  // Stays -1 when either variable is unset or the record cannot be opened. Below and Record then
  // refuse everything, and the hooks just pass calls on.
  int trace = -1;
  std::string root;
  // Indexed by descriptor and set while a file below the root is open under that number.
  // Descriptors from kMaxDescriptors up are not recorded.
  bool traced[kMaxDescriptors] = {};
  pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

  State() {
    const char* trace_name = std::getenv("INICONTROLS_SYNC_TRACE");
    const char* root_name = std::getenv("INICONTROLS_SYNC_ROOT");
    if (trace_name == nullptr || root_name == nullptr) return;
    root = root_name;
    // The plain open would enter the hook, which calls Get while this very object is still being
    // built. O_APPEND adds to what the record already holds, and O_CLOEXEC keeps the descriptor
    // from programs started with exec.
    trace = Real<OpenFn>("open")(trace_name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  }
};

State& Get() {
  // Built at the first call rather than at load time, so a hook called while other libraries are
  // still starting up finds it ready.
  static State state;
  return state;
}

// The folder itself or a path below it.
bool Below(const std::string& path) {
  // The character after the root must be a slash, or a sibling would match by its prefix. With
  // root "/t/a", "/t/a/x" is below it and "/t/ab" is not.
  const State& state = Get();
  return state.trace >= 0 && path.size() >= state.root.size() &&
         path.compare(0, state.root.size(), state.root) == 0 &&
         (path.size() == state.root.size() || path[state.root.size()] == '/');
}

// Joins a relative path to the current folder or to the one open as `folder`, without resolving
// "." or ".." or links. A null path or a folder that cannot be found gives an empty string.
std::string Absolute(int folder, const char* path) {
  if (path == nullptr) return "";
  if (path[0] == '/') return path;
  char cwd[4096];
  if (folder == AT_FDCWD) {
    if (getcwd(cwd, sizeof cwd) == nullptr) return "";
    return std::string(cwd) + "/" + path;
  }
  const std::string link = "/proc/self/fd/" + std::to_string(folder);
  // readlink adds no terminating NUL, so the string is built from the length it returns.
  const ssize_t n = readlink(link.c_str(), cwd, sizeof cwd - 1);
  if (n <= 0) return "";
  return std::string(cwd, static_cast<std::size_t>(n)) + "/" + path;
}

void Record(Kind kind, int fd, std::int64_t number, const void* bytes, std::size_t size) {
  State& state = Get();
  if (state.trace < 0) return;
  crash_recorder::Header header{static_cast<std::uint8_t>(kind), fd, number,
                                static_cast<std::uint32_t>(size)};
  // An entry goes out as two writes, header and then bytes. The lock keeps another thread's entry
  // from landing between them, which would make the replay read data as a header.
  pthread_mutex_lock(&state.lock);
  state.write(state.trace, &header, sizeof header);
  if (size > 0) state.write(state.trace, bytes, size);
  pthread_mutex_unlock(&state.lock);
}

void RecordPath(Kind kind, int fd, std::int64_t number, const std::string& path) {
  Record(kind, fd, number, path.data(), path.size());
}

// The range is checked before the array is read, so a failed open's -1 or a very high descriptor
// counts as not traced.
bool Traced(int fd) { return fd >= 0 && fd < kMaxDescriptors && Get().traced[fd]; }

// Takes the result of the real open and hands it back unchanged, so the open hooks can return it
// directly. A failed open leaves no entry.
int Opened(int fd, const std::string& path, int flags) {
  if (fd >= 0 && fd < kMaxDescriptors && Below(path)) {
    Get().traced[fd] = true;
    RecordPath(Kind::kOpen, fd, flags, path);
  }
  return fd;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  static const OpenFn real = Real<OpenFn>("open");
  return Opened(real(path, flags, mode), Absolute(AT_FDCWD, path), flags);
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  static const OpenFn real = Real<OpenFn>("open64");
  return Opened(real(path, flags, mode), Absolute(AT_FDCWD, path), flags);
}

int openat(int folder, const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  static const OpenatFn real = Real<OpenatFn>("openat");
  return Opened(real(folder, path, flags, mode), Absolute(folder, path), flags);
}

int close(int fd) {
  static const CloseFn real = Real<CloseFn>("close");
  if (Traced(fd)) {
    // Logged before the real close. Once the number is free, another thread's open may get it, and
    // a close entry written after that open would make the replay forget the new file.
    Get().traced[fd] = false;
    Record(Kind::kClose, fd, 0, nullptr, 0);
  }
  return real(fd);
}

ssize_t write(int fd, const void* bytes, size_t size) {
  static const WriteFn real = Real<WriteFn>("write");
  // Printed text goes into the same record as the syncs, so its place among them tells what the
  // program had reported by a given crash point.
  if (fd == STDOUT_FILENO) Record(Kind::kMark, fd, 0, bytes, size);
  if (!Traced(fd)) return real(fd, bytes, size);
  // Asked before writing, because the write moves the position. Five bytes written at 10 leave it
  // at 15, while the replay needs the 10.
  const off_t at = lseek(fd, 0, SEEK_CUR);
  const ssize_t n = real(fd, bytes, size);
  // The system may take fewer bytes than offered, so the entry holds the n that were written and
  // not the size asked for.
  if (n > 0) Record(Kind::kWrite, fd, at, bytes, static_cast<std::size_t>(n));
  return n;
}

ssize_t pwrite(int fd, const void* bytes, size_t size, off_t at) {
  static const PwriteFn real = Real<PwriteFn>("pwrite");
  const ssize_t n = real(fd, bytes, size, at);
  // The caller gives the offset and the file position plays no part, so no lseek is needed here.
  if (n > 0 && Traced(fd)) Record(Kind::kWrite, fd, at, bytes, static_cast<std::size_t>(n));
  return n;
}

ssize_t pwrite64(int fd, const void* bytes, size_t size, off_t at) {
  static const PwriteFn real = Real<PwriteFn>("pwrite64");
  const ssize_t n = real(fd, bytes, size, at);
  if (n > 0 && Traced(fd)) Record(Kind::kWrite, fd, at, bytes, static_cast<std::size_t>(n));
  return n;
}

int ftruncate(int fd, off_t length) {
  static const TruncateFn real = Real<TruncateFn>("ftruncate");
  const int rc = real(fd, length);
  if (rc == 0 && Traced(fd)) Record(Kind::kTruncate, fd, length, nullptr, 0);
  return rc;
}

int ftruncate64(int fd, off_t length) {
  static const TruncateFn real = Real<TruncateFn>("ftruncate64");
  const int rc = real(fd, length);
  if (rc == 0 && Traced(fd)) Record(Kind::kTruncate, fd, length, nullptr, 0);
  return rc;
}

int fsync(int fd) {
  static const SyncFn real = Real<SyncFn>("fsync");
  const int rc = real(fd);
  // Logged after success, since a failed sync makes nothing durable. The replay counts these
  // entries as its crash points.
  if (rc == 0 && Traced(fd)) Record(Kind::kSync, fd, 0, nullptr, 0);
  return rc;
}

int fdatasync(int fd) {
  static const SyncFn real = Real<SyncFn>("fdatasync");
  const int rc = real(fd);
  // Recorded as the same kind as fsync, because the model holds contents and names and no times or
  // other metadata.
  if (rc == 0 && Traced(fd)) Record(Kind::kSync, fd, 0, nullptr, 0);
  return rc;
}

int mkdir(const char* path, mode_t mode) {
  static const MkdirFn real = Real<MkdirFn>("mkdir");
  const int rc = real(path, mode);
  const std::string absolute = Absolute(AT_FDCWD, path);
  // No descriptor is involved, hence the -1. A mkdir that fails because the folder exists must not
  // be logged, or the replay would put an empty node in its place.
  if (rc == 0 && Below(absolute)) RecordPath(Kind::kMakeFolder, -1, 0, absolute);
  return rc;
}

int unlink(const char* path) {
  static const PathFn real = Real<PathFn>("unlink");
  const std::string absolute = Absolute(AT_FDCWD, path);
  const int rc = real(path);
  if (rc == 0 && Below(absolute)) RecordPath(Kind::kUnlink, -1, 0, absolute);
  return rc;
}

int unlinkat(int folder, const char* path, int flags) {
  static const UnlinkatFn real = Real<UnlinkatFn>("unlinkat");
  const std::string absolute = Absolute(folder, path);
  const int rc = real(folder, path, flags);
  // The flags are not recorded. Removing a folder with AT_REMOVEDIR and removing a file both come
  // down to erasing one name in the replay.
  if (rc == 0 && Below(absolute)) RecordPath(Kind::kUnlink, -1, 0, absolute);
  return rc;
}

int rename(const char* from, const char* to) {
  static const RenameFn real = Real<RenameFn>("rename");
  const std::string a = Absolute(AT_FDCWD, from), b = Absolute(AT_FDCWD, to);
  const int rc = real(from, to);
  // Both paths share one entry, parted by a NUL, which no path can contain. The replay splits at
  // the first one it finds.
  if (rc == 0 && Below(b)) RecordPath(Kind::kRename, -1, 0, a + '\0' + b);
  return rc;
}

}  // extern "C"
