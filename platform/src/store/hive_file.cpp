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
#include "store/hive_schema.h"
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
    return NotAHive(file_name, "it cannot be read (" + reason + ")", NotAHiveKind::Unreadable);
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

// Flushes a folder's entries to disk, so that a file or folder made in it
// survives a crash: without it, in the strict model only synced data
// survives, a first save would be lost with the folder it was made in.
void SyncFolder(const std::string& file_name, const fs::path& folder) {
  FileDescriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.Get() < 0 || ::fsync(handle.Get()) != 0)
    RefuseCreation(file_name, "flushing the folder", folder, errno);
}

void CreateFolders(const std::string& file_name, const fs::path& folder) {
  if (folder.empty()) return;
  struct stat info {};
  if (::lstat(folder.c_str(), &info) == 0) {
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
  SyncFolder(file_name, folder.parent_path());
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
// ssh's StrictModes does, every folder on the way to the hive, and every
// folder that holds a symbolic link followed on the way, must be writable by
// nobody else, unless it has the sticky bit (as /tmp has: there only a
// file's owner may rename or remove it), and must belong to the user or
// root. A folder not made yet is passed over: CreateFolders makes it
// private.
void CheckFolder(const std::string& file_name, const std::string& folder, const struct stat& info,
                 bool holds_hive, uid_t user) {
  // Made only for a message: a hive is opened often, refused seldom.
  const auto which = [&] {
    return holds_hive ? "its folder " + QuoteFile(folder)
                      : "the folder " + QuoteFile(folder) + " above it";
  };
  const bool sticky = (info.st_mode & S_ISVTX) != 0;
  if (!sticky && (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    throw ERegistryException(
        "Cannot use the settings hive " + QuoteFile(file_name) + ": " + which() +
        " is writable by " + ((info.st_mode & S_IWOTH) != 0 ? "others" : "its group") + " (mode " +
        Octal(info.st_mode & 07777) +
        ") and has no sticky bit, so anyone could have replaced the hive; check the settings, "
        "then run chmod go-w " +
        QuoteFile(folder));
  if (IsOthersFile(info, user))
    throw ERegistryException("Cannot use the settings hive " + QuoteFile(file_name) + ": " +
                             which() + " belongs to " + UserName(info.st_uid) +
                             ", who could have replaced the hive; keep the hive in a folder of "
                             "your own, or run the program as that user");
}

// A symbolic link of another user in a folder that others may write to
// (sticky, since one without the bit is refused already) could point
// anywhere its owner likes, and its owner may replace it at any time: as
// the kernel's protected-symlinks rule does, it is followed only when it is
// the user's own or the folder owner's.
void CheckLink(const std::string& file_name, const std::string& link, const struct stat& info,
               const struct stat& folder, uid_t user) {
  if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0) return;
  if (info.st_uid == user || info.st_uid == folder.st_uid) return;
  throw ERegistryException("Cannot use the settings hive " + QuoteFile(file_name) +
                           ": the symbolic link " + QuoteFile(link) +
                           " on the way to it belongs to " + UserName(info.st_uid) +
                           " and lies in a folder others may write to, so that user could point "
                           "it at a file of theirs; name the hive by a path of your own");
}

// The most symbolic links one path may go through, as the kernel allows.
constexpr int kMaxLinks = 40;

std::vector<std::string> PathParts(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at < path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    if (end > at && path.substr(at, end - at) != ".") parts.emplace_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

struct Resolved {
  std::string path;     // absolute, every link resolved
  struct stat info {};  // lstat of `path`, when it exists
  bool exists = false;
  // For a missing file: the link whose target is missing, if any.
  std::string dangling_link;
};

// A part of a path still to walk, and the link whose target it is part of
// ("" for a part of the name as given).
struct Part {
  std::string name;
  std::string link;
};

// Resolves the name once, part by part as the kernel does, checking every
// folder it enters (CheckFolder) and every link it follows (CheckLink,
// and the folder holding the link, which it entered), so that the path it
// gives leads through nothing that another user may change. A missing part
// ends the walk: what follows is made by CreateFolders, privately. Raises
// ERegistryException as the checks do, NotAHive when a part cannot be
// looked up.
Resolved ResolveChecked(const std::string& file_name, uid_t user) {
  const auto unusable = [&](int error) {
    return NotAHive(file_name, std::string("it cannot be looked up (") + std::strerror(error) + ")",
                    NotAHiveKind::Unreadable);
  };
  std::string start = file_name;
  if (start.front() != '/') {
    std::error_code error;
    const fs::path cwd = fs::current_path(error);
    if (error) throw unusable(error.value());
    start = cwd.string() + "/" + start;
  }
  // The parts still to walk, the next one last.
  std::vector<Part> todo;
  for (std::string& part : PathParts(start)) todo.push_back({std::move(part), {}});
  std::reverse(todo.begin(), todo.end());
  std::string current = "/";
  struct stat folder {};
  if (::stat("/", &folder) != 0) throw unusable(errno);
  CheckFolder(file_name, current, folder, todo.size() == 1, user);
  int links = 0;
  while (!todo.empty()) {
    Part taken = std::move(todo.back());
    todo.pop_back();
    const std::string& part = taken.name;
    if (part == "..") {
      // The folder above one entered, through its real path: checked.
      current = ParentOf(current);
      if (::stat(current.c_str(), &folder) != 0) throw unusable(errno);
      continue;
    }
    const std::string next = Joined(current, part);
    Resolved result;
    if (::lstat(next.c_str(), &result.info) != 0) {
      if (errno != ENOENT) throw unusable(errno);
      // Missing from here on: the rest as written.
      fs::path rest(next);
      for (auto left = todo.rbegin(); left != todo.rend(); ++left) rest /= left->name;
      result.path = rest.lexically_normal().string();
      result.dangling_link = taken.link;
      return result;
    }
    if (S_ISLNK(result.info.st_mode)) {
      CheckLink(file_name, next, result.info, folder, user);
      if (++links > kMaxLinks) throw unusable(ELOOP);
      std::error_code error;
      const fs::path target = fs::read_symlink(next, error);
      if (error) throw unusable(error.value());
      std::vector<std::string> parts = PathParts(target.native());
      for (auto p = parts.rbegin(); p != parts.rend(); ++p) todo.push_back({std::move(*p), next});
      if (target.is_absolute()) {
        current = "/";
        if (::stat("/", &folder) != 0) throw unusable(errno);
      }
      continue;
    }
    if (todo.empty()) {
      result.path = next;
      result.exists = true;
      return result;
    }
    if (!S_ISDIR(result.info.st_mode)) throw unusable(ENOTDIR);
    CheckFolder(file_name, next, result.info, todo.size() == 1, user);
    current = next;
    folder = result.info;
  }
  // A name that ends in a folder ("/", "x/.."): stat tells it is no file.
  Resolved result;
  result.path = current;
  result.exists = ::lstat(current.c_str(), &result.info) == 0;
  return result;
}

// Refuses a path SQLite cannot open.
void CheckPathLength(const std::string& file_name, const std::string& resolved) {
  if (resolved.size() <= kMaxHivePathBytes) return;
  throw ERegistryException(
      "Cannot use the settings hive " + QuoteFile(file_name) + ": its full path is " +
      std::to_string(resolved.size()) + " bytes long, and SQLite opens files by paths of at most " +
      std::to_string(kMaxHivePathBytes) + " bytes; keep the hive in a folder with a shorter path");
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
    throw NotAHive(file_name,
                   "it was written by a newer version of inicontrols (schema version " +
                       std::to_string(version) + "; this one reads up to " +
                       std::to_string(kSchemaVersion) + ")",
                   NotAHiveKind::Newer);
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

// Whether the file of `info` holds nothing yet: an interrupted first set-up
// left either a file that SQLite had begun to write with the journal of
// that transaction beside it (the journal's header gives the file's size
// before it, 0 pages), or the header of a database in which no schema was
// ever committed (schema cookie 0, at most one page). SQLite's rollback of
// the journal empties the file, and setting the hive up then loses nothing,
// since nothing was there.
bool HalfCreated(const std::string& path, const unsigned char* header, std::size_t size) {
  constexpr unsigned char kJournalMagic[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  const std::string journal = path + "-journal";
  FileDescriptor file(::open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  unsigned char bytes[28] = {};
  if (file.Get() >= 0 && ::read(file.Get(), bytes, sizeof bytes) == sizeof bytes &&
      std::memcmp(bytes, kJournalMagic, sizeof kJournalMagic) == 0 && BigEndian32(bytes + 16) == 0)
    return true;
  if (size < kHeaderSize) return false;
  return BigEndian32(header + 40) == 0 && BigEndian32(header + 28) <= 1 &&
         BigEndian32(header + 68) == 0 && BigEndian32(header + 60) == 0;
}

bool FolderWritable(const std::string& path) {
  const std::string folder = ParentOf(path);
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

HiveFileInfo ExamineHiveFile(const std::string& file_name) {
  if (file_name.empty())
    throw ERegistryException(
        "Cannot use the settings hive \"\": the file name is empty; give the hive's file name");
  const uid_t user = ::geteuid();
  const Resolved resolved = ResolveChecked(file_name, user);
  CheckPathLength(file_name, resolved.path);
  HiveFileInfo result;
  result.path = resolved.path;
  if (!resolved.exists) {  // missing, or a symbolic link to nothing
    result.dangling_link = resolved.dangling_link;
    return result;
  }
  const struct stat& info = resolved.info;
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
  if (info.st_size == 0) {
    result.state = HiveFileState::Empty;
    return result;
  }

  unsigned char header[kHeaderSize];
  const std::size_t size = ReadHeader(result.path, header);
  if (HalfCreated(result.path, header, size)) {
    result.state = HiveFileState::Empty;
    return result;
  }
  if (size < kSqliteMagic.size() ||
      std::memcmp(header, kSqliteMagic.data(), kSqliteMagic.size()) != 0)
    throw NotAHive(file_name, "it is not an SQLite database");
  if (size < kHeaderSize)
    throw NotAHive(
        file_name,
        "it is truncated (" + std::to_string(size) + " bytes, shorter than an SQLite header)",
        NotAHiveKind::Damaged);
  const std::uint32_t page_size = PageSize(header);
  if (page_size == 0)
    throw NotAHive(file_name, "it is damaged (its header gives no valid page size)",
                   NotAHiveKind::Damaged);
  // SQLite always writes whole pages; a file that ends inside one lost its
  // end, even where SQLite itself would read it without a word.
  const auto file_size = static_cast<std::uint64_t>(info.st_size);
  if (file_size % page_size != 0)
    throw NotAHive(file_name,
                   "it is truncated (" + std::to_string(file_size) +
                       " bytes, not a whole number of " + std::to_string(page_size) +
                       "-byte pages)",
                   NotAHiveKind::Damaged);
  CheckHiveHeader(file_name, BigEndian32(header + 68),
                  static_cast<std::int32_t>(BigEndian32(header + 60)));
  result.state = HiveFileState::Hive;
  result.folder_writable = FolderWritable(result.path);
  return result;
}

bool NoteOwnWrite(const std::string& file_name, HiveFileIdentity& opened) {
  struct stat info {};
  if (::stat(file_name.c_str(), &info) != 0) return false;
  const HiveFileIdentity now = IdentityOf(info);
  // Writing changes the size and time only.
  if (!SameFile(now, opened)) return false;
  opened.size = now.size;
  opened.modified_ns = now.modified_ns;
  return true;
}

bool SameFile(const HiveFileIdentity& a, const HiveFileIdentity& b) {
  return a.device == b.device && a.inode == b.inode && a.mode == b.mode && a.owner == b.owner &&
         a.group == b.group;
}

FileLook LookAtName(const std::string& file_name, const HiveFileIdentity& opened) {
  struct stat info {};
  if (::stat(file_name.c_str(), &info) != 0) return FileLook::Changed;
  const HiveFileIdentity now = IdentityOf(info);
  if (!SameFile(now, opened) || now.size == 0) return FileLook::Changed;
  if (now.size != opened.size || now.modified_ns != opened.modified_ns) return FileLook::Written;
  return FileLook::Same;
}

HiveFileIdentity IdentityOfOpenFile(int descriptor) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return {};
  return IdentityOf(info);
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

void CreateHiveFile(const std::string& file_name, const HiveFileInfo& missing) {
  if (!missing.dangling_link.empty()) {
    // The name leads through a link to nothing. Following it to create a
    // file would let whoever made the link choose where settings go.
    std::error_code error;
    const fs::path target = fs::read_symlink(missing.dangling_link, error);
    const bool itself = fs::absolute(file_name, error).lexically_normal() ==
                        fs::path(missing.dangling_link).lexically_normal();
    throw WriteRefused("Cannot create the settings hive " + QuoteFile(file_name) + ": " +
                       (itself ? std::string("it is a symbolic link")
                               : "the symbolic link " + QuoteFile(missing.dangling_link) +
                                     " on the way to it points") +
                       " to " + QuoteFile(target.string()) +
                       ", which does not exist; create that " + (itself ? "file" : "folder") +
                       ", or remove the link");
  }
  const fs::path path(missing.path);
  CreateFolders(file_name, path.parent_path());
  FileDescriptor file(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.Get() < 0) {
    if (errno == EEXIST) return;  // another process created it first
    RefuseCreation(file_name, "creating the file", path, errno);
  }
  // open's mode is filtered by the umask; the settings must be private.
  if (::fchmod(file.Get(), 0600) != 0)
    RefuseCreation(file_name, "setting the mode of the file", path, errno);
  // The file's name, in its folder, must survive a crash as the first save
  // in it does.
  SyncFolder(file_name, path.parent_path());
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
