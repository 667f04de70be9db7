// A POSIX file descriptor owned by one object: closed when the object goes,
// handed on by moving.
#pragma once

#include <unistd.h>

#include <utility>

namespace vcl::detail {

class FileDescriptor {
 public:
  // Takes `fd` over; a negative one (a failed open) holds nothing.
  explicit FileDescriptor(int fd = -1) noexcept : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    FileDescriptor old(std::exchange(fd_, std::exchange(other.fd_, -1)));
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now, for a caller that must know whether closing worked (a
  // written file): false, with errno set, when close reports an error.
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace vcl::detail
