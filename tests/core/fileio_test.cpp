// Whole-file reads and replacing writes meet paths that are not what they
// seem: FIFOs, devices, folders, symbolic links and files without end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/temp_dir.h"
#include "vcl/exceptions.h"
#include "vcl/fileio.h"

namespace {

using ::testing::ThrowsMessage;

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Makes a node of some kind at `path`; false when this system does not let
// the test make it (a device node needs privileges).
struct NodeCase {
  const char* kind;
  std::function<bool(const fs::path&, const fs::path& dir)> make;
  const char* reason;
};

const NodeCase kNodes[] = {
    {"FIFO", [](const fs::path& p, const fs::path&) { return ::mkfifo(p.c_str(), 0600) == 0; },
     "it is a FIFO, not a regular file"},
    {"folder", [](const fs::path& p, const fs::path&) { return fs::create_directory(p); },
     "it is a folder, not a regular file"},
    {"character device",
     [](const fs::path& p, const fs::path&) {
       // The null device's numbers, as a node of this test's own folder.
       return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
     },
     "it is a character device, not a regular file"},
};

// A FIFO with no writer must not block the read (the test would hang), and
// nothing that is not a regular file is read.
TEST(ReadFileBytes, RefusesWhatIsNotARegularFileWithoutWaiting) {
  for (const NodeCase& c : kNodes) {
    SCOPED_TRACE(c.kind);
    TempDir dir;
    const fs::path node = dir / "input";
    if (!c.make(node, dir.path())) {
      std::cerr << "cannot make a " << c.kind << " here; case passed over\n";
      continue;
    }
    EXPECT_THAT([&] { vcl::ReadFileBytes(node.string(), "form file"); },
                ThrowsMessage<vcl::EInOutError>(
                    HasSubstr("Cannot read the form file \"" + node.string() + "\": " + c.reason)));
  }
}

TEST(ReadFileBytes, ReadsARegularFileOrALinkToOneWithinItsLimit) {
  TempDir dir;
  WriteFile(dir / "form", "12345");
  fs::create_symlink(dir / "form", dir / "link");
  EXPECT_EQ(vcl::ReadFileBytes((dir / "form").string()), "12345");
  EXPECT_EQ(vcl::ReadFileBytes((dir / "link").string(), "form file", 5), "12345");
  EXPECT_THAT([&] { vcl::ReadFileBytes((dir / "form").string(), "registry text", 4); },
              ThrowsMessage<vcl::EInOutError>(
                  HasSubstr("it is larger than the 4 bytes that a registry text may hold")));
  EXPECT_THROW(vcl::ReadFileBytes((dir / "missing").string()), vcl::EInOutError);
}

// The target of a replacing write stays as it was unless it is a regular
// file or a new name: the node is not replaced, a link not cut, the file a
// link points to not touched.
TEST(ReplaceFile, RefusesTargetsThatAreNoRegularFile) {
  for (const NodeCase& c : kNodes) {
    SCOPED_TRACE(c.kind);
    TempDir dir;
    const fs::path node = dir / "output";
    if (!c.make(node, dir.path())) continue;
    const fs::file_type before = fs::symlink_status(node).type();
    EXPECT_THAT([&] { vcl::ReplaceFile(node.string(), "new", "form file"); },
                ThrowsMessage<vcl::EInOutError>(
                    HasSubstr("Cannot write the form file \"" + node.string() + "\": it is")));
    EXPECT_EQ(fs::symlink_status(node).type(), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "a temporary file was left";
  }

  TempDir dir;
  WriteFile(dir / "real", "old");
  fs::create_symlink(dir / "real", dir / "link");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  for (const char* link : {"link", "dangling"}) {
    SCOPED_TRACE(link);
    EXPECT_THAT([&] { vcl::ReplaceFile((dir / link).string(), "new"); },
                ThrowsMessage<vcl::EInOutError>(HasSubstr("it is a symbolic link")));
    EXPECT_TRUE(fs::is_symlink(dir / link));
  }
  EXPECT_EQ(ReadFile(dir / "real"), "old");
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

TEST(ReplaceFile, ReplacesARegularFileKeepingItsModeAndMakesANewOne) {
  TempDir dir;
  const fs::path file = dir / "form";
  WriteFile(file, "old");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  vcl::ReplaceFile(file.string(), "new");
  EXPECT_EQ(ReadFile(file), "new");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  vcl::ReplaceFile((dir / "fresh").string(), "made");
  EXPECT_EQ(ReadFile(dir / "fresh"), "made");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

}  // namespace
