#include "store/hive_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "store/store_error.h"
#include "vcl/hive.h"

namespace vcl {

std::string HiveFileName() {
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
  };
  if (std::string hive = variable("INICONTROLS_HIVE"); !hive.empty()) return hive;
  if (std::string config = variable("XDG_CONFIG_HOME"); !config.empty())
    return config + "/inicontrols/hive.sqlite";
  std::string home = variable("HOME");
  if (home.empty()) {
    // A login environment always has HOME; a service may not.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
      home = entry->pw_dir;
  }
  if (home.empty())
    throw ERegistryException(
        "Cannot find the settings hive: none of INICONTROLS_HIVE, XDG_CONFIG_HOME and HOME is "
        "set.");
  return home + "/.config/inicontrols/hive.sqlite";
}

namespace store {

namespace {

constexpr std::string_view kSqliteMagic("SQLite format 3\0", 16);
constexpr std::size_t kHeaderSize = 100;

std::uint32_t BigEndian32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

std::string Hex32(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads up to kHeaderSize bytes; returns how many were read.
std::size_t ReadHeader(const std::string& fileName, unsigned char* header) {
  FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0)
    throw NotAHive(fileName, std::string("it cannot be read (") + std::strerror(errno) + ")");
  std::size_t done = 0;
  while (done < kHeaderSize) {
    const ssize_t got = ::read(file.get(), header + done, kHeaderSize - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      throw NotAHive(fileName, std::string("it cannot be read (") + std::strerror(errno) + ")");
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

bool IsWriteRefusal(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

[[noreturn]] void RefuseCreation(const std::string& fileName, const std::string& what,
                                 const std::string& path, int error) {
  const std::string message = "Cannot create the settings hive \"" + fileName + "\": " + what +
                              " \"" + path + "\" failed (" + std::strerror(error) + ").";
  if (IsWriteRefusal(error)) throw WriteRefused(message);
  throw ERegistryException(message);
}

void CreateFolders(const std::string& fileName, const std::filesystem::path& folder) {
  if (folder.empty()) return;
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) RefuseCreation(fileName, "using the folder", folder, ENOTDIR);
    return;
  }
  if (errno != ENOENT) RefuseCreation(fileName, "looking up the folder", folder, errno);
  CreateFolders(fileName, folder.parent_path());
  if (::mkdir(folder.c_str(), 0700) != 0) {
    if (errno == EEXIST) return;  // another process made it meanwhile
    RefuseCreation(fileName, "creating the folder", folder, errno);
  }
  // mkdir's mode is filtered by the umask; the folder must be private.
  if (::chmod(folder.c_str(), 0700) != 0)
    RefuseCreation(fileName, "setting the mode of the folder", folder, errno);
}

}  // namespace

HiveFileState ExamineHiveFile(const std::string& fileName) {
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0) {
    if (errno == ENOENT) return HiveFileState::kMissing;
    throw NotAHive(fileName, std::string("it cannot be looked up (") + std::strerror(errno) + ")");
  }
  if (!S_ISREG(info.st_mode)) throw NotAHive(fileName, "it is not a regular file");
  if (info.st_size == 0) return HiveFileState::kEmpty;

  unsigned char header[kHeaderSize];
  const std::size_t size = ReadHeader(fileName, header);
  if (size < kSqliteMagic.size() ||
      std::memcmp(header, kSqliteMagic.data(), kSqliteMagic.size()) != 0)
    throw NotAHive(fileName, "it is not an SQLite database");
  if (size < kHeaderSize)
    throw NotAHive(fileName, "it is truncated (" + std::to_string(size) +
                                 " bytes, shorter than an SQLite header)");
  const std::uint32_t applicationId = BigEndian32(header + 68);
  if (applicationId != static_cast<std::uint32_t>(kApplicationId))
    throw NotAHive(fileName, "it is an SQLite database of another application (application_id " +
                                 Hex32(applicationId) + ", a hive has " +
                                 Hex32(static_cast<std::uint32_t>(kApplicationId)) + ")");
  const std::int32_t version = static_cast<std::int32_t>(BigEndian32(header + 60));
  if (version > kSchemaVersion)
    throw NotAHive(fileName, "it was written by a newer version of inicontrols (schema version " +
                                 std::to_string(version) + "; this one reads up to " +
                                 std::to_string(kSchemaVersion) + ")");
  if (version < 1)
    throw NotAHive(fileName, "its schema version " + std::to_string(version) + " is unknown");
  return HiveFileState::kHive;
}

std::string DescribeTruncation(const std::string& fileName) {
  struct stat info {};
  unsigned char header[kHeaderSize];
  if (::stat(fileName.c_str(), &info) != 0) return "";
  try {
    if (ReadHeader(fileName, header) < kHeaderSize) return "";
  } catch (const ERegistryException&) {
    return "";
  }
  std::uint32_t pageSize = (std::uint32_t{header[16]} << 8) | header[17];
  if (pageSize == 1) pageSize = 65536;
  const std::uint32_t pages = BigEndian32(header + 28);
  // The page count in the header is valid only while these two agree.
  const bool countValid = BigEndian32(header + 24) == BigEndian32(header + 92);
  const auto expected = static_cast<std::uint64_t>(pages) * pageSize;
  const auto actual = static_cast<std::uint64_t>(info.st_size);
  if (countValid && actual < expected)
    return "it is truncated (" + std::to_string(actual) + " bytes; its header says " +
           std::to_string(expected) + ")";
  if (pageSize != 0 && actual % pageSize != 0)
    return "it is truncated (" + std::to_string(actual) + " bytes, not a whole number of " +
           std::to_string(pageSize) + "-byte pages)";
  return "";
}

void CreateHiveFile(const std::string& fileName) {
  CreateFolders(fileName, std::filesystem::path(fileName).parent_path());
  FileDescriptor file(::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (file.get() < 0) {
    if (errno == EEXIST) return;  // another process created it first
    RefuseCreation(fileName, "creating the file", fileName, errno);
  }
  // open's mode is filtered by the umask; the settings must be private.
  if (::fchmod(file.get(), 0600) != 0)
    RefuseCreation(fileName, "setting the mode of the file", fileName, errno);
}

}  // namespace store
}  // namespace vcl
