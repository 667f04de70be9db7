#include "store/hive_connection.h"

#include <sys/stat.h>

#include "store/hive_schema.h"
#include "store/store_error.h"

namespace vcl::store {

namespace {

ERegistryException CannotOpen(const std::string& file_name, const SqliteError& error) {
  const int primary = error.PrimaryCode();
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
    const std::string truncation = DescribeTruncation(file_name);
    return NotAHive(file_name,
                    !truncation.empty() ? truncation : "it is damaged (" + error.Describe() + ")");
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
void CheckSchemaIn(Connection& connection, const std::string& file_name,
                   const SchemaStamp& stamp) {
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

// In a folder that cannot be written, SQLite cannot make the index file of
// a write-ahead log and reads the main file alone: values still in the log
// would be missed without a word. Refuse instead.
void CheckNoLogLeftOut(const std::string& file_name) {
  struct stat info {};
  const std::string log = file_name + "-wal";
  if (::stat(log.c_str(), &info) != 0 || info.st_size == 0) return;
  throw ERegistryException(
      "Cannot read the settings hive " + QuoteFile(file_name) +
      ": its newest values are in its write-ahead log " + QuoteFile(log) +
      ", which cannot be read while its folder cannot be written (SQLite needs to create " +
      QuoteFile(file_name + "-shm") +
      " beside it); make the folder writable, or copy the hive with its log to one that is");
}

struct CheckedConnection {
  std::unique_ptr<Connection> connection;
  SchemaStamp schema;
};

CheckedConnection Connect(const std::string& file_name, bool folder_writable) {
  auto connection = std::make_unique<Connection>(
      file_name, folder_writable ? Connection::kReadWrite : Connection::kReadOnly);
  // Until the schema is known to be ours, closing must not checkpoint a
  // write-ahead log into the file; after that, only once the connection has
  // written (see Connection::Begin).
  connection->KeepLogOnClose();
  SchemaStamp schema;
  try {
    schema = CheckSchema(*connection, file_name);
  } catch (const SqliteError& error) {
    // A write-ahead log needs its index file beside the hive; in a folder
    // that cannot be written, read the file as it is instead.
    if (error.PrimaryCode() != SQLITE_READONLY && error.PrimaryCode() != SQLITE_CANTOPEN) throw;
    CheckNoLogLeftOut(file_name);
    connection = std::make_unique<Connection>(file_name, Connection::kImmutable);
    schema = CheckSchema(*connection, file_name);
  }
  if (!connection->ReadOnly()) UseWriteAheadLog(*connection);
  CacheGenerously(*connection);
  return {std::move(connection), schema};
}

CheckedConnection OpenChecked(const std::string& file_name, bool folder_writable) {
  try {
    return RetryWhileBusy([&] { return Connect(file_name, folder_writable); });
  } catch (const SqliteError& error) {
    throw CannotOpen(file_name, error);
  }
}

void SetUpEmptyFile(const std::string& file_name) {
  const auto refuse = [&](const std::string& reason) {
    return WriteRefused("Cannot set up the settings hive " + QuoteFile(file_name) + ": " + reason);
  };
  try {
    RetryWhileBusy([&] {
      Connection connection(file_name, Connection::kReadWrite);
      if (connection.ReadOnly()) throw refuse("the file is read-only");
      // The write lock also orders two processes setting up the same file:
      // the second finds the schema in place.
      Transaction setup(connection, Connection::kWrite);
      sqlite3* db = connection.Db();
      if (QueryInteger(db, "PRAGMA application_id") == kApplicationId) return;
      if (QueryInteger(db, "SELECT count(*) FROM sqlite_schema") != 0)
        throw NotAHive(file_name, "it is an SQLite database of another application");
      Execute(db, SchemaSql().c_str());
      Execute(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
      Execute(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
      setup.Commit();
    });
  } catch (const SqliteError& error) {
    if (IsWriteRefusal(error)) throw refuse(error.Describe());
    throw CannotOpen(file_name, error);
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

OpenedHive OpenHive(const std::string& file_name) {
  const HiveFileInfo file = ExamineHiveFile(file_name);
  if (file.state != HiveFileState::Hive) return {nullptr, file, {}};
  CheckedConnection opened = OpenChecked(file_name, file.folder_writable);
  return {std::move(opened.connection), file, opened.schema};
}

void RecheckHive(Connection& connection, const std::string& file_name, SchemaStamp& checked) {
  try {
    Transaction snapshot(connection, Connection::kRead);
    const SchemaStamp now = ReadSchemaStamp(connection);
    if (now == checked) return;
    CheckSchemaIn(connection, file_name, now);
    checked = now;
  } catch (const SqliteError& error) {
    throw CannotOpen(file_name, error);
  }
}

OpenedHive CreateHive(const std::string& file_name) {
  HiveFileInfo file = ExamineHiveFile(file_name);
  if (file.state == HiveFileState::Missing) {
    CreateHiveFile(file_name);
    file = ExamineHiveFile(file_name);
  }
  if (file.state == HiveFileState::Empty) {
    MakeEmptyFilePrivate(file_name);
    SetUpEmptyFile(file_name);
    // Set up, the file is a hive now, and its mode may have changed.
    file = ExamineHiveFile(file_name);
  }
  CheckedConnection opened = OpenChecked(file_name, file.folder_writable);
  return {std::move(opened.connection), file, opened.schema};
}

}  // namespace vcl::store
