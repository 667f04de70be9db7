#include "store/connection.h"

#include <unistd.h>

#include <atomic>
#include <thread>

#include "store/hive_file.h"
#include "store/key_values.h"
#include "store/pending_values.h"
#include "vcl/ascii.h"

namespace vcl::store {

namespace {

// SQLite's URI form, for `immutable`: an empty authority ("file://") then
// the absolute path, so that a path beginning with "//" is not read as a
// host; '?', '#' and '%' in the path are escaped.
std::string ImmutableUri(const std::string& absolute) {
  std::string uri = "file://";
  for (const char c : absolute) {
    if (c == '?' || c == '#' || c == '%') {
      uri += '%';
      AppendHexByte(uri, static_cast<unsigned char>(c), THexCase::Upper);
    } else {
      uri += c;
    }
  }
  return uri + "?mode=ro&immutable=1";
}

constexpr SqlText kBeginRead{"BEGIN DEFERRED"};
constexpr SqlText kBeginWrite{"BEGIN IMMEDIATE"};
constexpr SqlText kCommit{"COMMIT"};
constexpr SqlText kRollback{"ROLLBACK"};
constexpr SqlText kMark{"SAVEPOINT change"};
constexpr SqlText kReleaseMark{"RELEASE change"};
constexpr SqlText kRollbackToMark{"ROLLBACK TO change"};

}  // namespace

std::minstd_rand FreshJitter() {
  // Processes and connections waiting for the same lock must not pause in
  // step: the process and the moment tell them apart.
  const auto now = static_cast<std::minstd_rand::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  return std::minstd_rand(static_cast<std::minstd_rand::result_type>(::getpid()) * 2654435761u ^
                          now);
}

void PauseBeforeRetry(std::minstd_rand& jitter) {
  std::this_thread::sleep_for(
      std::chrono::microseconds(200 + std::uniform_int_distribution<int>(0, 800)(jitter)));
}

Connection::Connection(const std::string& file_name, Access access)
    : jitter_(FreshJitter()), immutable_(access == kImmutable) {
  sqlite3* raw = nullptr;
  // Otherwise a plain absolute name, which SQLite never takes for a URI.
  const std::string absolute = SqliteFileName(file_name);
  const bool immutable = access == kImmutable;
  const int flags = (access == kReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) |
                    (immutable ? SQLITE_OPEN_URI : 0) | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  const std::string name = immutable ? ImmutableUri(absolute) : absolute;
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  db_.reset(raw);  // even a failed open leaves a handle to close
  Check(db_.get(), rc);
  sqlite3_extended_result_codes(db_.get(), 1);
  Check(db_.get(), sqlite3_busy_handler(db_.get(), &Connection::WaitForLock, this));
  sqlite3_wal_hook(db_.get(), &Connection::WatchLogSize, this);
}

int Connection::WatchLogSize(void* self, sqlite3* db, const char* schema, int pages) noexcept {
  if (pages < kCheckpointPages) return SQLITE_OK;
  auto& connection = *static_cast<Connection*>(self);
  // As SQLite's own: passive, so it waits for no reader and no writer.
  if (sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) ==
      SQLITE_OK)
    connection.checkpointed_ = true;
  return SQLITE_OK;
}

// SQLite's own busy timeout pauses longer the longer a connection has waited,
// up to 100 ms between two looks. Under steady contention the connection that
// has waited longest then looks least often, and can lose every release of
// the lock to newer waiters until it gives up. Here every waiter looks again
// after a short pause with some jitter, so each has about the same chance at
// each release, and gives up only after kBusyTimeoutMs of waiting.
int Connection::WaitForLock(void* self, int tries) noexcept {
  auto& connection = *static_cast<Connection*>(self);
  if (!connection.waits_for_locks_) return 0;
  const auto now = std::chrono::steady_clock::now();
  if (tries == 0) connection.waiting_since_ = now;
  if (now - connection.waiting_since_ >= std::chrono::milliseconds(kBusyTimeoutMs)) return 0;
  PauseBeforeRetry(connection.jitter_);
  return 1;
}

bool Connection::ReadOnly() const {
  if (read_only_ < 0) read_only_ = sqlite3_db_readonly(db_.get(), "main") == 1 ? 1 : 0;
  return read_only_ == 1;
}

Connection::~Connection() = default;

void Connection::KeepLogOnClose() {
  sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  wrote_ = false;
}

KeyValuesCapture& Connection::Capture() {
  if (!capture_) capture_ = std::make_unique<KeyValuesCapture>(db_.get());
  return *capture_;
}

PendingValuesTable& Connection::PendingTable() {
  if (!pending_table_) pending_table_ = std::make_unique<PendingValuesTable>(db_.get());
  return *pending_table_;
}

Statement& Connection::Prepared(const SqlText& text) {
  std::unique_ptr<Statement>& statement = prepared_[&text];
  if (!statement) statement = std::make_unique<Statement>(db_.get(), text.sql);
  return *statement;
}

Connection::State Connection::Open() const {
  return sqlite3_get_autocommit(db_.get()) ? kIdle : open_;
}

void Connection::Begin(Kind kind) {
  Query(Prepared(kind == kWrite ? kBeginWrite : kBeginRead)).Run();
  open_ = kind == kWrite ? kWriting : kReading;
  static std::atomic<std::uint64_t> transactions{0};
  transaction_id_ = transactions.fetch_add(1, std::memory_order_relaxed) + 1;
  // A connection that has only read leaves the write-ahead log as it found
  // it when it closes: copying the log into the file is for those who wrote
  // to it, and a reader's close is spared the exclusive lock and the
  // checkpoint (most programs only read their settings).
  if (kind == kWrite && !wrote_) {
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    wrote_ = true;
  }
  if (kind == kWrite) log_written_ = true;
}

bool Connection::CopyLogInWithoutWaiting() noexcept {
  if (!log_written_) return false;
  waits_for_locks_ = false;
  const int rc =
      sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  waits_for_locks_ = true;
  // Busy: another connection is using the log; it is copied in later, by
  // SQLite's own checkpoints or the last close.
  if (rc == SQLITE_OK) log_written_ = false;
  return true;
}

void Connection::Commit() {
  Query(Prepared(kCommit)).Run();
  open_ = kIdle;
}

void Connection::Rollback() noexcept {
  if (!sqlite3_get_autocommit(db_.get())) {
    try {
      Query(Prepared(kRollback)).Run();
    } catch (const std::exception&) {
      // Nothing more can be done; SQLite rolls back when the connection closes.
    }
  }
  open_ = kIdle;
}

void Connection::Mark() { Query(Prepared(kMark)).Run(); }

void Connection::ReleaseMark() { Query(Prepared(kReleaseMark)).Run(); }

void Connection::RollbackToMark() noexcept {
  if (sqlite3_get_autocommit(db_.get())) return;
  try {
    Query(Prepared(kRollbackToMark)).Run();
    Query(Prepared(kReleaseMark)).Run();
  } catch (const std::exception&) {
    // The transaction ended with the failure; the caller sees that in Open().
  }
}

Transaction::Transaction(Connection& connection, Connection::Kind kind) : connection_(connection) {
  connection_.Begin(kind);
}

Transaction::~Transaction() {
  if (open_) connection_.Rollback();
}

void Transaction::Commit() {
  connection_.Commit();
  open_ = false;
}

}  // namespace vcl::store
