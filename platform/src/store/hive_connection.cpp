#include "store/hive_connection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "store/hive_schema.h"
#include "store/store_error.h"

namespace vcl::store {

namespace {

ERegistryException CannotOpen(const std::string& file_name, const SqliteError& error) {
  const int primary = error.PrimaryCode();
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
    const std::string truncation = DescribeTruncation(file_name);
    return NotAHive(file_name,
                    !truncation.empty() ? truncation : "it is damaged (" + error.Describe() + ")",
                    NotAHiveKind::Damaged);
  }
  return ERegistryException("Cannot open the settings hive " + QuoteFile(file_name) + ": " +
                            error.Describe());
}

// Three statements, each kept prepared: a PRAGMA reads its field of the
// header, where the table-valued pragma_... functions would prepare a
// statement of their own at every step.
constexpr SqlText kSchemaVersionPragma{"PRAGMA schema_version"};
constexpr SqlText kUserVersionPragma{"PRAGMA user_version"};
constexpr SqlText kApplicationIdPragma{"PRAGMA application_id"};

std::int64_t ReadHeaderField(Connection& connection, const SqlText& pragma) {
  Query query(connection.Prepared(pragma));
  query.Step();
  return query.Integer(0);
}

// Inside a transaction.
SchemaStamp ReadSchemaStamp(Connection& connection) {
  return {ReadHeaderField(connection, kSchemaVersionPragma),
          ReadHeaderField(connection, kUserVersionPragma),
          ReadHeaderField(connection, kApplicationIdPragma)};
}

// Inside a transaction: checks the header fields again as SQLite reads them
// (the write-ahead log may hold newer ones than the file) and that the
// tables are there. PRAGMA gives both fields as the signed 32-bit numbers
// the header holds.
void CheckSchemaIn(Connection& connection, const std::string& file_name, const SchemaStamp& stamp) {
  CheckHiveHeader(file_name, static_cast<std::uint32_t>(stamp.application_id),
                  static_cast<std::int32_t>(stamp.user_version));
  CheckSchemaObjects(connection.Db(), file_name);
}

SchemaStamp CheckSchema(Connection& connection, const std::string& file_name) {
  Transaction snapshot(connection, Connection::kRead);
  const SchemaStamp stamp = ReadSchemaStamp(connection);
  CheckSchemaIn(connection, file_name, stamp);
  return stamp;
}

// FULL syncs the log at every commit: a write that has returned survives a
// power loss, at one sync per transaction (not per value, when a transaction
// groups them).
//
// The log is not kept across closes (SQLite's persistent log mode): with it,
// a reader of another process now and then read a page of the hive short
// (SQLITE_IOERR_SHORT_READ) while a writer's commit cut the log, and a
// reader's error is not worth the files it spares at each open.
void UseWriteAheadLog(Connection& connection) {
  sqlite3* db = connection.Db();
  if (QueryText(db, "PRAGMA journal_mode") != "wal") QueryText(db, "PRAGMA journal_mode=WAL");
  Execute(db, "PRAGMA synchronous=FULL");
}

// Up to 16 MiB of pages stay cached (SQLite's default is 2 MiB), so that
// reads keep their speed as a hive grows past a few thousand values; the
// memory is taken only as pages are read.
void CacheGenerously(Connection& connection) {
  Execute(connection.Db(), "PRAGMA cache_size=-16384");
}

// The descriptor SQLite reads the main file by, or -1. SQLite's file layer
// for Unix keeps it as the fourth member of its file object, after the
// methods, the layer and the inode's lock record; that layout is only
// relied on for the layer named "unix", and the descriptor is taken only
// when it is open.
int DescriptorOf(sqlite3* db) {
  char* vfs_name = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_VFSNAME, &vfs_name) != SQLITE_OK ||
      vfs_name == nullptr)
    return -1;
  const bool unix_layer = std::strcmp(vfs_name, "unix") == 0;
  sqlite3_free(vfs_name);
  sqlite3_file* file = nullptr;
  if (!unix_layer ||
      sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
      file == nullptr)
    return -1;
  struct UnixFileHead {
    const sqlite3_io_methods* methods;
    sqlite3_vfs* vfs;
    void* inode;
    int descriptor;
  };
  const int descriptor = reinterpret_cast<const UnixFileHead*>(file)->descriptor;
  if (descriptor < 0 || ::fcntl(descriptor, F_GETFD) < 0) return -1;
  return descriptor;
}

// Raised when the file SQLite opened is not the one checked: someone put
// another file at the name in between. The open is tried again.
struct OpenedAnotherFile {};

// SQLite opens the file by its name: the file it opened must be the one
// ExamineHiveFile checked, or the checks were of another file.
void CheckOpenedFile(Connection& connection, const HiveFileIdentity& checked) {
  const int descriptor = DescriptorOf(connection.Db());
  HiveFileIdentity opened;
  if (descriptor >= 0) {
    opened = IdentityOfOpenFile(descriptor);
  } else {
    // Another file layer: the name as SQLite holds it, which is the next
    // best thing.
    struct stat info {};
    const char* name = sqlite3_db_filename(connection.Db(), "main");
    if (name == nullptr || ::stat(name, &info) != 0) throw OpenedAnotherFile{};
    opened.device = info.st_dev;
    opened.inode = info.st_ino;
  }
  if (opened.device != checked.device || opened.inode != checked.inode) throw OpenedAnotherFile{};
}

std::string OctalMode(mode_t mode) {
  char text[16];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// The write-ahead log and its index get the hive's mode when SQLite makes
// them, so a hive once read while it was read-only (0400) leaves them
// read-only: after chmod 600 every write would fail with "attempt to write a
// readonly database". Before a read-write open, side files of the user's
// that differ get the hive's own mode. One that cannot be repaired (another
// user's) is described for the message of a refused write, which it causes.
std::string RepairSideFiles(const HiveFileInfo& file) {
  const mode_t hive_mode = file.identity.mode & 0777;
  if ((hive_mode & S_IWUSR) == 0) return "";
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string side = file.path + suffix;
    struct stat info {};
    if (::lstat(side.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if ((info.st_mode & 0777) == hive_mode) continue;
    if (info.st_uid == ::geteuid() && ::chmod(side.c_str(), hive_mode) == 0) continue;
    if (::faccessat(AT_FDCWD, side.c_str(), R_OK | W_OK, AT_EACCESS) == 0) continue;
    return "its side file " + QuoteFile(side) + " cannot be written (mode " +
           OctalMode(info.st_mode) + ", " + (info.st_uid == ::geteuid() ? "yours" : "not yours") +
           ") while the hive can; give it the hive's owner and mode (" + OctalMode(hive_mode) +
           "), or remove it while no program has the hive open";
  }
  return "";
}

// In a folder that cannot be written, SQLite cannot make the index file of
// a write-ahead log and reads the main file alone: values still in the log
// would be missed without a word. Refuse instead.
void CheckNoLogLeftOut(const std::string& file_name, const std::string& path, bool disk_full) {
  struct stat info {};
  const std::string log = path + "-wal";
  if (::stat(log.c_str(), &info) != 0 || info.st_size == 0) return;
  if (disk_full)
    throw ERegistryException("Cannot read the settings hive " + QuoteFile(file_name) +
                             ": its newest values are in its write-ahead log " + QuoteFile(log) +
                             ", which SQLite cannot read without writing its index file " +
                             QuoteFile(path + "-shm") + ", and the disk is full; free some space");
  throw ERegistryException(
      "Cannot read the settings hive " + QuoteFile(file_name) +
      ": its newest values are in its write-ahead log " + QuoteFile(log) +
      ", which cannot be read while its folder cannot be written (SQLite needs to create " +
      QuoteFile(path + "-shm") +
      " beside it); make the folder writable, or copy the hive with its log to one that is");
}

// An error of opening a write-ahead log's files or its index, which needs
// room on the disk: a full disk, or SQLite's I/O errors of making them.
bool NeedsRoom(const SqliteError& error) {
  return error.PrimaryCode() == SQLITE_FULL || error.PrimaryCode() == SQLITE_IOERR;
}

struct CheckedConnection {
  std::unique_ptr<Connection> connection;
  SchemaStamp schema;
  std::string read_only_side;
};

CheckedConnection Connect(const std::string& file_name, const HiveFileInfo& file) {
  std::string read_only_side = file.folder_writable ? RepairSideFiles(file) : "";
  auto connection = std::make_unique<Connection>(
      file.path, file.folder_writable ? Connection::kReadWrite : Connection::kReadOnly);
  // Until the schema is known to be ours, closing must not checkpoint a
  // write-ahead log into the file; after that, only once the connection has
  // written (see Connection::Begin).
  connection->KeepLogOnClose();
  SchemaStamp schema;
  try {
    schema = CheckSchema(*connection, file_name);
  } catch (const SqliteError& error) {
    // A write-ahead log needs its index file beside the hive; in a folder
    // that cannot be written, or on a full disk, read the file as it is
    // instead, so that reads need no room on the disk.
    const bool full = NeedsRoom(error);
    if (error.PrimaryCode() != SQLITE_READONLY && error.PrimaryCode() != SQLITE_CANTOPEN && !full)
      throw;
    CheckNoLogLeftOut(file_name, file.path, full);
    connection = std::make_unique<Connection>(file.path, Connection::kImmutable);
    schema = CheckSchema(*connection, file_name);
  }
  CheckOpenedFile(*connection, file.identity);
  if (!connection->ReadOnly()) UseWriteAheadLog(*connection);
  CacheGenerously(*connection);
  return {std::move(connection), schema, std::move(read_only_side)};
}

CheckedConnection OpenChecked(const std::string& file_name, const HiveFileInfo& file) {
  try {
    return RetryWhileBusy([&] { return Connect(file_name, file); });
  } catch (const SqliteError& error) {
    throw CannotOpen(file_name, error);
  }
}

void SetUpEmptyFile(const std::string& file_name, const std::string& path) {
  const auto refuse = [&](const std::string& reason) {
    return WriteRefused("Cannot set up the settings hive " + QuoteFile(file_name) + ": " + reason);
  };
  try {
    RetryWhileBusy([&] {
      Connection connection(path, Connection::kReadWrite);
      if (connection.ReadOnly()) throw refuse("the file is read-only");
      // The write lock also orders two processes setting up the same file:
      // the second finds the schema in place. Taking it rolls back what an
      // interrupted set-up left in a journal.
      Transaction setup(connection, Connection::kWrite);
      sqlite3* db = connection.Db();
      if (QueryInteger(db, "PRAGMA application_id") == kApplicationId) return;
      if (QueryInteger(db, "SELECT count(*) FROM sqlite_schema") != 0)
        throw NotAHive(file_name, "it is an SQLite database of another application");
      Execute(db, SchemaSql().c_str());
      setup.Commit();
    });
  } catch (const SqliteError& error) {
    if (IsWriteRefusal(error)) throw refuse(error.Describe());
    throw CannotOpen(file_name, error);
  }
}

// Examines the file and opens what was examined; `create` first makes a
// missing file and sets up an empty one. Should another file be put at the
// name between the two, both are done again, a few times.
OpenedHive Open(const std::string& file_name, bool create) {
  constexpr int kAttempts = 5;
  for (int attempt = 1;; ++attempt) {
    HiveFileInfo file = ExamineHiveFile(file_name);
    if (create && file.state == HiveFileState::Missing) {
      CreateHiveFile(file_name, file);
      file = ExamineHiveFile(file_name);
    }
    if (create && file.state == HiveFileState::Empty) {
      MakeEmptyFilePrivate(file.path);
      SetUpEmptyFile(file_name, file.path);
      // Set up, the file is a hive now, and its mode may have changed.
      file = ExamineHiveFile(file_name);
    }
    if (file.state != HiveFileState::Hive) return {nullptr, file, {}, {}};
    try {
      CheckedConnection opened = OpenChecked(file_name, file);
      return {std::move(opened.connection), file, opened.schema, opened.read_only_side};
    } catch (const OpenedAnotherFile&) {
      if (attempt == kAttempts)
        throw ERegistryException("Cannot open the settings hive " + QuoteFile(file_name) +
                                 ": another file was put at its name each time it was opened (" +
                                 std::to_string(kAttempts) + " times); try again");
    }
  }
}

}  // namespace

bool IsWriteRefusal(const SqliteError& error) {
  switch (error.PrimaryCode()) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

OpenedHive OpenHive(const std::string& file_name) { return Open(file_name, false); }

OpenedHive CreateHive(const std::string& file_name) { return Open(file_name, true); }

void RecheckHive(Connection& connection, const std::string& file_name, SchemaStamp& checked) {
  try {
    const SchemaStamp now = ReadSchemaStamp(connection);
    if (now == checked) return;
    CheckSchemaIn(connection, file_name, now);
    checked = now;
  } catch (const SqliteError& error) {
    throw CannotOpen(file_name, error);
  }
}

}  // namespace vcl::store
