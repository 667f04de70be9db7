// The hive file on disk, before SQLite touches it: where it is, what its
// first bytes say, who may use it, and creating it with private permissions.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace vcl::store {

// SQLite opens a file by a name of at most 512 bytes, of which it needs 8
// for the "-journal" it appends: the full path of a hive, with every symbolic
// link resolved, may have at most this many bytes.
constexpr std::size_t kMaxHivePathBytes = 504;

enum class HiveFileState {
  Missing,  // no file (or a symbolic link to nothing): nothing stored yet
  Empty,    // a file of 0 bytes: created, not yet set up
  Hive,     // an SQLite file whose header says it is a hive we can read
};

// Which file a name led to, who may change it and when it was written: for
// an Empty or Hive file, what stat gave. Holding a connection open keeps
// the file's inode from being given to another file, so while one is open,
// the same device and inode at the name mean the same file.
struct HiveFileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  // SQLite changes the file itself only when it copies its write-ahead log
  // in; anything else that wrote it changed these.
  off_t size = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const HiveFileIdentity&) const = default;
};

struct HiveFileInfo {
  HiveFileState state = HiveFileState::Missing;
  HiveFileIdentity identity;
  // The file's absolute path with every symbolic link resolved, through
  // folders and links that nobody else may change: the name the hive is
  // opened by, and where a missing one is created.
  std::string path;
  // For a missing file: the symbolic link that points to nothing on the way,
  // if any (a link is never followed to create a file).
  std::string dangling_link;
  // For a hive: whether this process may create and delete files in the
  // folder that holds it, where SQLite keeps its write-ahead log and the
  // log's index. A hive in a folder that cannot be written is never
  // written, even when the log's files are there already.
  bool folder_writable = true;
};

// Looks at the file without opening it with SQLite, so that a file that is
// not a hive is never changed. Resolves the name once, part by part, and
// raises ERegistryException for an empty name, a path SQLite cannot open
// (longer than kMaxHivePathBytes), a folder on the way to the file or
// holding a symbolic link on the way that group or others may write and
// that has no sticky bit, or that another user (root excepted) owns, a
// symbolic link of another user in a folder others may write (unless the
// folder is theirs), a folder or other non-regular file, a file that group
// or others may write, a file that another user (root excepted) owns, a file
// that is not SQLite, another application's database, a schema version
// newer than kSchemaVersion (hive_schema.h), a header cut short or a size
// that is not a whole number of pages. A file that an interrupted first set-up left
// (see HalfCreated in the source) counts as Empty.
HiveFileInfo ExamineHiveFile(const std::string& file_name);

// The same file: device, inode, mode, owner and group alike.
bool SameFile(const HiveFileIdentity& a, const HiveFileIdentity& b);

enum class FileLook {
  Same,     // the file opened, as it was
  Written,  // the file opened, its size or time changed (written by someone)
  Changed,  // another file, none, or the mode or owner changed
};

// One stat of the name against the file a connection has open, `opened`:
// holding the connection open keeps the inode from going to another file,
// so the same device and inode mean the same file. Only when this answers
// Changed must ExamineHiveFile walk the path again.
FileLook LookAtName(const std::string& file_name, const HiveFileIdentity& opened);

// The identity of an open file, by its descriptor; all zero when fstat fails.
HiveFileIdentity IdentityOfOpenFile(int descriptor);

// After this process's own connection has written the file `opened` (by
// copying its write-ahead log in): gives `opened` the file's new size and
// time, or false when the name no longer leads to that file.
bool NoteOwnWrite(const std::string& file_name, HiveFileIdentity& opened);

// Refuses (NotAHive) the header fields of another application's database
// or of a schema version this build cannot read. ExamineHiveFile checks them
// as the file's bytes give them; the connection again as SQLite reads them.
void CheckHiveHeader(const std::string& file_name, std::uint32_t application_id,
                     std::int32_t version);

// The name to give SQLite for the file: absolute, so that SQLite never reads
// it as a URI ("file:...").
std::string SqliteFileName(const std::string& file_name);

// A reason to add when SQLite reports a damaged file: "it is truncated (...)"
// when the file is shorter than its header says, else "".
std::string DescribeTruncation(const std::string& file_name);

// Creates the missing folders (mode 0700) and the empty file (mode 0600,
// set explicitly whatever the umask) at `missing.path`, which
// ExamineHiveFile gave for the name, flushing each folder that gains an
// entry, so that the file survives a crash as its first save does. A file
// that appeared meanwhile is fine. Raises WriteRefused naming the folder or
// file and the system's reason, and for a symbolic link to nothing (a link
// is never followed to create a file).
void CreateHiveFile(const std::string& file_name, const HiveFileInfo& missing);

// Gives an empty file that is about to become a hive the hive's mode, 0600,
// whatever mode it was made with.
void MakeEmptyFilePrivate(const std::string& file_name);

}  // namespace vcl::store
