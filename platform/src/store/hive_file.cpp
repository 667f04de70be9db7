#include "store/hive_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/file_descriptor.h"
#include "store/store_error.h"
#include "vcl/hive.h"

namespace vcl {

std::string HiveFileName() {
  // Set but empty is a mistake (a script's unset variable, `--hive ""`), not
  // a wish for the default hive: it is refused rather than quietly replaced
  // by the user's real settings.
  if (const char* hive = std::getenv("INICONTROLS_HIVE"); hive != nullptr) {
    if (*hive == '\0')
      throw ERegistryException(
          "Cannot find the settings hive: INICONTROLS_HIVE is set but empty; unset it to use the "
          "default hive, or set it to a file name");
    return hive;
  }
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
  };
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
        "set; set INICONTROLS_HIVE to a file name");
  return home + "/.config/inicontrols/hive.sqlite";
}

namespace store {

namespace {

namespace fs = std::filesystem;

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

std::string Octal(unsigned mode) {
  char text[16];
  std::snprintf(text, sizeof text, "%04o", mode);
  return text;
}

// The page size a header gives (bytes 16-17, 1 meaning 65536), or 0 when it
// is not one SQLite writes (a power of two from 512 to 65536).
std::uint32_t PageSize(const unsigned char* header) {
  std::uint32_t size = (std::uint32_t{header[16]} << 8) | header[17];
  if (size == 1) size = 65536;
  if (size < 512 || (size & (size - 1)) != 0) return 0;
  return size;
}

using vcl::detail::FileDescriptor;

// Reads up to kHeaderSize bytes; returns how many were read. Through
// SQLite's own file layer: this process may have connections on the file
// (another store's, a watcher's), and closing a descriptor of the file would
// drop every lock they hold on it, as POSIX locks belong to the process.
// SQLite's close keeps the descriptor open while the process holds locks on
// the file. Opened for reading and writing (nothing is written), which
// SQLite turns into reading only where the file cannot be written: so that
// a FIFO put in place of the file (refused before, but it may be swapped in
// meanwhile) cannot block the open, as one opened for reading would.
std::size_t ReadHeader(const std::string& file_name, unsigned char* header) {
  const auto refuse = [&](int rc) {
    const std::string reason = errno != 0 ? std::strerror(errno) : sqlite3_errstr(rc);
    return NotAHive(file_name, "it cannot be read (" + reason + ")");
  };
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  std::string path(static_cast<std::size_t>(vfs->mxPathname) + 1, '\0');
  errno = 0;
  int rc = vfs->xFullPathname(vfs, file_name.c_str(), vfs->mxPathname, path.data());
  if ((rc & 0xff) != SQLITE_OK) throw refuse(rc);  // SQLITE_OK_SYMLINK is fine
  // sqlite3_file is the head of the layer's own larger struct, aligned as
  // any object.
  const std::size_t words =
      (static_cast<std::size_t>(vfs->szOsFile) + sizeof(std::max_align_t) - 1) /
      sizeof(std::max_align_t);
  const auto storage = std::make_unique<std::max_align_t[]>(words);
  auto* file = reinterpret_cast<sqlite3_file*>(storage.get());
  int flags = 0;
  errno = 0;
  rc = vfs->xOpen(vfs, path.c_str(), file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_DB, &flags);
  if (rc != SQLITE_OK) {
    if (file->pMethods != nullptr) file->pMethods->xClose(file);
    throw refuse(rc);
  }
  sqlite3_int64 size = 0;
  rc = file->pMethods->xFileSize(file, &size);
  const auto wanted = static_cast<int>(std::min<sqlite3_int64>(size, kHeaderSize));
  if (rc == SQLITE_OK && wanted > 0) rc = file->pMethods->xRead(file, header, wanted, 0);
  const int error = errno;
  file->pMethods->xClose(file);
  errno = error;
  if (rc != SQLITE_OK) throw refuse(rc);
  return static_cast<std::size_t>(wanted);
}

bool IsWriteRefusal(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

[[noreturn]] void RefuseCreation(const std::string& file_name, const std::string& what,
                                 const std::string& path, int error) {
  const std::string message = "Cannot create the settings hive " + QuoteFile(file_name) + ": " +
                              what + " " + QuoteFile(path) + " failed (" + std::strerror(error) +
                              ")";
  if (IsWriteRefusal(error)) throw WriteRefused(message);
  throw ERegistryException(message);
}

void CreateFolders(const std::string& file_name, const fs::path& folder) {
  if (folder.empty()) return;
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) RefuseCreation(file_name, "using the folder", folder, ENOTDIR);
    return;
  }
  if (errno != ENOENT) RefuseCreation(file_name, "looking up the folder", folder, errno);
  CreateFolders(file_name, folder.parent_path());
  if (::mkdir(folder.c_str(), 0700) != 0) {
    if (errno == EEXIST) return;  // another process made it meanwhile
    RefuseCreation(file_name, "creating the folder", folder, errno);
  }
  // mkdir's mode is filtered by the umask; the folder must be private.
  if (::chmod(folder.c_str(), 0700) != 0)
    RefuseCreation(file_name, "setting the mode of the folder", folder, errno);
}

// The path SQLite will use for the file: absolute, with the symbolic links
// of the part that exists resolved (SQLite resolves them too, so that the
// write-ahead log sits beside the real file).
fs::path ResolvedPath(const std::string& file_name) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(fs::absolute(file_name, error), error);
  if (error) resolved = fs::absolute(file_name, error).lexically_normal();
  return resolved;
}

// Returns the resolved path.
fs::path CheckPathLength(const std::string& file_name) {
  fs::path resolved = ResolvedPath(file_name);
  if (resolved.native().size() <= kMaxHivePathBytes) return resolved;
  throw ERegistryException("Cannot use the settings hive " + QuoteFile(file_name) +
                           ": its full path is " + std::to_string(resolved.native().size()) +
                           " bytes long, and SQLite opens files by paths of at most " +
                           std::to_string(kMaxHivePathBytes) +
                           " bytes; keep the hive in a folder with a shorter path");
}

std::string UserName(uid_t uid) {
  if (const passwd* entry = getpwuid(uid); entry != nullptr && entry->pw_name != nullptr)
    return "user " + QuoteFile(entry->pw_name) + " (uid " + std::to_string(uid) + ")";
  return "uid " + std::to_string(uid);
}

// Root's files are trusted, as ssh trusts them: root may change any file.
// `user` is the process's effective user, asked once for all the checks of
// one path.
bool IsOthersFile(const struct stat& info, uid_t user) {
  return info.st_uid != user && info.st_uid != 0;
}

// Whoever may change a folder that leads to the hive may put a file of their
// own in the hive's place, whatever the hive's own mode and owner. So, as
// ssh's StrictModes does, every folder from the hive's up to the root must
// be writable by nobody else, unless it has the sticky bit (as /tmp has:
// there only a file's owner may rename or remove it), and must belong to the
// user or root. A folder not made yet is passed over: CreateFolders makes
// it private.
void CheckFolder(const std::string& file_name, const fs::path& folder, bool holds_hive,
                 uid_t user) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
  // Made only for a message: a hive is opened often, refused seldom.
  const auto which = [&] {
    return holds_hive ? "its folder " + QuoteFile(folder.string())
                      : "the folder " + QuoteFile(folder.string()) + " above it";
  };
  const bool sticky = (info.st_mode & S_ISVTX) != 0;
  if (!sticky && (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    throw ERegistryException(
        "Cannot use the settings hive " + QuoteFile(file_name) + ": " + which() + " is writable by " +
        ((info.st_mode & S_IWOTH) != 0 ? "others" : "its group") + " (mode " +
        Octal(info.st_mode & 07777) +
        ") and has no sticky bit, so anyone could have replaced the hive; check the settings, "
        "then run chmod go-w " +
        QuoteFile(folder.string()));
  if (IsOthersFile(info, user))
    throw ERegistryException("Cannot use the settings hive " + QuoteFile(file_name) + ": " +
                             which() + " belongs to " + UserName(info.st_uid) +
                             ", who could have replaced the hive; keep the hive in a folder of "
                             "your own, or run the program as that user");
}

// The folders of the path as given (a symbolic link in it can be replaced
// by whoever may change its folder) and of the file it leads to, whose
// resolved path the caller has.
void CheckFolders(const std::string& file_name, const fs::path& resolved, uid_t user) {
  std::error_code error;
  const fs::path given = fs::absolute(file_name, error).lexically_normal().parent_path();
  const fs::path real = resolved.parent_path();
  std::vector<fs::path> starts{given};
  if (real != given) starts.push_back(real);
  for (const fs::path& start : starts) {
    for (fs::path folder = start; !folder.empty(); folder = folder.parent_path()) {
      CheckFolder(file_name, folder, folder == start, user);
      if (folder == folder.root_path()) break;
    }
  }
}

}  // namespace

std::string SqliteFileName(const std::string& file_name) {
  std::error_code error;
  const fs::path absolute = fs::absolute(file_name, error);
  return error ? file_name : absolute.string();
}

void CheckHiveHeader(const std::string& file_name, std::uint32_t application_id,
                     std::int32_t version) {
  if (application_id != static_cast<std::uint32_t>(kApplicationId))
    throw NotAHive(file_name, "it is an SQLite database of another application (application_id " +
                                  Hex32(application_id) + ", a hive has " +
                                  Hex32(static_cast<std::uint32_t>(kApplicationId)) + ")");
  if (version > kSchemaVersion)
    throw NotAHive(file_name, "it was written by a newer version of inicontrols (schema version " +
                                  std::to_string(version) + "; this one reads up to " +
                                  std::to_string(kSchemaVersion) + ")");
  if (version < 1)
    throw NotAHive(file_name, "its schema version " + std::to_string(version) + " is unknown");
}

namespace {

HiveFileIdentity IdentityOf(const struct stat& info) {
  return {info.st_dev,
          info.st_ino,
          info.st_mode,
          info.st_uid,
          info.st_gid,
          info.st_size,
          std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// ExamineHiveFile, or with `opened` ReexamineHiveFile.
std::optional<HiveFileInfo> Examine(const std::string& file_name, const HiveFileInfo* opened) {
  if (file_name.empty())
    throw ERegistryException(
        "Cannot use the settings hive \"\": the file name is empty; give the hive's file name");
  const fs::path resolved = CheckPathLength(file_name);
  const uid_t user = ::geteuid();
  CheckFolders(file_name, resolved, user);
  HiveFileInfo result;
  struct stat info {};
  if (::stat(file_name.c_str(), &info) != 0) {
    if (errno == ENOENT) {  // missing, or a symbolic link to nothing
      if (opened != nullptr) return std::nullopt;
      return result;
    }
    throw NotAHive(file_name, std::string("it cannot be looked up (") + std::strerror(errno) + ")");
  }
  if (!S_ISREG(info.st_mode)) throw NotAHive(file_name, "it is not a regular file");
  // As ssh does for its keys: settings that others may have changed are not
  // used at all, not even read.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    throw ERegistryException("Cannot use the settings hive " + QuoteFile(file_name) +
                             ": it is writable by " +
                             ((info.st_mode & S_IWOTH) != 0 ? "others" : "its group") + " (mode " +
                             Octal(info.st_mode & 07777) +
                             "), so anyone could have changed the settings; check them, then run "
                             "chmod go-w " +
                             QuoteFile(file_name));
  // A hive that another user owns is theirs to change: values read from it
  // could be anything they chose, so it is not used at all either.
  if (IsOthersFile(info, user))
    throw ERegistryException("Cannot use the settings hive " + QuoteFile(file_name) +
                             ": it belongs to " + UserName(info.st_uid) +
                             ", who could have changed the settings; check them, then take the "
                             "file over (chown), or run the program as that user");
  result.identity = IdentityOf(info);
  const auto folder_writable = [&] {
    return ::faccessat(AT_FDCWD, resolved.parent_path().c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  };
  if (opened != nullptr) {
    if (result.identity != opened->identity || info.st_size == 0 ||
        folder_writable() != opened->folder_writable)
      return std::nullopt;
    return *opened;
  }
  if (info.st_size == 0) {
    result.state = HiveFileState::Empty;
    return result;
  }

  unsigned char header[kHeaderSize];
  const std::size_t size = ReadHeader(file_name, header);
  if (size < kSqliteMagic.size() ||
      std::memcmp(header, kSqliteMagic.data(), kSqliteMagic.size()) != 0)
    throw NotAHive(file_name, "it is not an SQLite database");
  if (size < kHeaderSize)
    throw NotAHive(file_name, "it is truncated (" + std::to_string(size) +
                                  " bytes, shorter than an SQLite header)");
  const std::uint32_t page_size = PageSize(header);
  if (page_size == 0)
    throw NotAHive(file_name, "it is damaged (its header gives no valid page size)");
  // SQLite always writes whole pages; a file that ends inside one lost its
  // end, even where SQLite itself would read it without a word.
  const auto file_size = static_cast<std::uint64_t>(info.st_size);
  if (file_size % page_size != 0)
    throw NotAHive(file_name, "it is truncated (" + std::to_string(file_size) +
                                  " bytes, not a whole number of " + std::to_string(page_size) +
                                  "-byte pages)");
  CheckHiveHeader(file_name, BigEndian32(header + 68),
                  static_cast<std::int32_t>(BigEndian32(header + 60)));
  result.state = HiveFileState::Hive;
  result.folder_writable = folder_writable();
  return result;
}

}  // namespace

HiveFileInfo ExamineHiveFile(const std::string& file_name) {
  return *Examine(file_name, nullptr);
}

bool NoteOwnWrite(const std::string& file_name, HiveFileIdentity& opened) {
  struct stat info {};
  if (::stat(file_name.c_str(), &info) != 0) return false;
  const HiveFileIdentity now = IdentityOf(info);
  // Writing changes the size and time only.
  if (now.device != opened.device || now.inode != opened.inode || now.mode != opened.mode ||
      now.owner != opened.owner || now.group != opened.group)
    return false;
  opened.size = now.size;
  opened.modified_ns = now.modified_ns;
  return true;
}

bool ReexamineHiveFile(const std::string& file_name, const HiveFileInfo& opened) {
  return Examine(file_name, &opened).has_value();
}

std::string DescribeTruncation(const std::string& file_name) {
  struct stat info {};
  unsigned char header[kHeaderSize];
  if (::stat(file_name.c_str(), &info) != 0) return "";
  try {
    if (ReadHeader(file_name, header) < kHeaderSize) return "";
  } catch (const ERegistryException&) {
    return "";
  }
  const std::uint32_t page_size = PageSize(header);
  const std::uint32_t pages = BigEndian32(header + 28);
  // The page count in the header is valid only while these two agree.
  const bool count_valid = BigEndian32(header + 24) == BigEndian32(header + 92);
  const auto expected = static_cast<std::uint64_t>(pages) * page_size;
  const auto actual = static_cast<std::uint64_t>(info.st_size);
  if (count_valid && actual < expected)
    return "it is truncated (" + std::to_string(actual) + " bytes; its header says " +
           std::to_string(expected) + ")";
  return "";
}

void CreateHiveFile(const std::string& file_name) {
  struct stat link {};
  if (::lstat(file_name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    // stat found nothing, so the link points nowhere. Following it to create
    // a file would let whoever made the link choose where settings go.
    std::error_code error;
    const fs::path target = fs::read_symlink(file_name, error);
    throw WriteRefused("Cannot create the settings hive " + QuoteFile(file_name) +
                       ": it is a symbolic link to " + QuoteFile(target.string()) +
                       ", which does not exist; create that file, or remove the link");
  }
  CreateFolders(file_name, fs::path(file_name).parent_path());
  FileDescriptor file(::open(file_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (file.Get() < 0) {
    if (errno == EEXIST) return;  // another process created it first
    RefuseCreation(file_name, "creating the file", file_name, errno);
  }
  // open's mode is filtered by the umask; the settings must be private.
  if (::fchmod(file.Get(), 0600) != 0)
    RefuseCreation(file_name, "setting the mode of the file", file_name, errno);
}

void MakeEmptyFilePrivate(const std::string& file_name) {
  FileDescriptor file(::open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || info.st_size != 0) return;
  if ((info.st_mode & 07777) != 0600 && ::fchmod(file.Get(), 0600) != 0)
    RefuseCreation(file_name, "setting the mode of the file", file_name, errno);
}

}  // namespace store
}  // namespace vcl
