/*
 * Checks ownership of descriptors from the outside: each test saves the raw number, lets the owner
 * go, be moved or be closed, and then asks the kernel whether that number is still open. Pipes
 * supply two live descriptors at a time, so one can replace the other.
 */
#include "core/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

using vcl::detail::FileDescriptor;

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// A pipe's two ends, each owned.
struct Pipe {
  Pipe() {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    read_end = FileDescriptor(ends[0]);
    write_end = FileDescriptor(ends[1]);
  }
  FileDescriptor read_end;
  FileDescriptor write_end;
};

TEST(FileDescriptor, ClosesOnceWhenItGoesOrIsReplaced) {
  int fd = -1;
  {
    Pipe pipe;
    fd = pipe.read_end.Get();
    ASSERT_TRUE(IsOpen(fd));
  }
  EXPECT_FALSE(IsOpen(fd)) << "closed at the end of its scope";

  // Made only after the check above: the kernel hands out the lowest free number, so a new pipe
  // could reuse the one just closed and make it look open.
  Pipe pipe;
  const int old_read = pipe.read_end.Get();
  const int old_write = pipe.write_end.Get();
  pipe.read_end = std::move(pipe.write_end);
  EXPECT_FALSE(IsOpen(old_read)) << "the descriptor replaced by a move is closed";
  EXPECT_TRUE(IsOpen(old_write));
  EXPECT_EQ(pipe.read_end.Get(), old_write);
  EXPECT_FALSE(pipe.write_end.Valid()) << "the moved-from one holds nothing";

  FileDescriptor taken(std::move(pipe.read_end));
  EXPECT_EQ(taken.Get(), old_write);
  EXPECT_FALSE(pipe.read_end.Valid());
}

TEST(FileDescriptor, CloseReportsWhetherClosingWorked) {
  Pipe pipe;
  const int fd = pipe.write_end.Get();
  EXPECT_TRUE(pipe.write_end.Close());
  EXPECT_FALSE(pipe.write_end.Valid());
  EXPECT_FALSE(IsOpen(fd));
  // Cleared so that the EBADF below can only come from the second Close.
  errno = 0;
  EXPECT_FALSE(pipe.write_end.Close()) << "nothing left to close";
  EXPECT_EQ(errno, EBADF);
  EXPECT_FALSE(FileDescriptor(-1).Valid()) << "a failed open holds nothing";
}

}  // namespace
