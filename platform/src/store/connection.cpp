#include "store/connection.h"

#include "store/hive_file.h"

namespace vcl::store {

namespace {

// SQLite's URI form, for `immutable`: an empty authority ("file://") then
// the absolute path, so that a path beginning with "//" is not read as a
// host; '?', '#' and '%' in the path are escaped.
std::string ImmutableUri(const std::string& absolute) {
  std::string uri = "file://";
  for (const char c : absolute) {
    if (c == '?' || c == '#' || c == '%') {
      static const char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      uri += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      uri += c;
    }
  }
  return uri + "?mode=ro&immutable=1";
}

enum Slot : std::size_t { kBeginRead, kBeginWrite, kCommit, kRollback, kTransactionSlots };

}  // namespace

Connection::Connection(const std::string& fileName, Access access) {
  sqlite3* raw = nullptr;
  // Otherwise a plain absolute name, which SQLite never takes for a URI.
  const std::string absolute = SqliteFileName(fileName);
  const bool immutable = access == kImmutable;
  const int flags = (access == kReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) |
                    (immutable ? SQLITE_OPEN_URI : 0) | SQLITE_OPEN_NOMUTEX |
                    SQLITE_OPEN_EXRESCODE;
  const std::string name = immutable ? ImmutableUri(absolute) : absolute;
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  db_.reset(raw);  // even a failed open leaves a handle to close
  Check(db_.get(), rc);
  sqlite3_extended_result_codes(db_.get(), 1);
  Check(db_.get(), sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs));
  cache_.resize(kTransactionSlots);
}

bool Connection::ReadOnly() const { return sqlite3_db_readonly(db_.get(), "main") == 1; }

Statement& Connection::Cached(std::size_t slot, const char* sql) {
  slot += kTransactionSlots;
  if (slot >= cache_.size()) cache_.resize(slot + 1);
  if (!cache_[slot]) cache_[slot] = std::make_unique<Statement>(db_.get(), sql);
  return *cache_[slot];
}

Transaction::Transaction(Connection& connection, Kind kind) : connection_(connection) {
  auto& slot = connection.cache_[kind == kWrite ? kBeginWrite : kBeginRead];
  if (!slot)
    slot = std::make_unique<Statement>(connection.db(),
                                       kind == kWrite ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
  Query(*slot).Run();
}

Transaction::~Transaction() {
  // Some failures (a full disk, an I/O error) end the transaction already.
  if (!open_ || sqlite3_get_autocommit(connection_.db())) return;
  try {
    auto& slot = connection_.cache_[kRollback];
    if (!slot) slot = std::make_unique<Statement>(connection_.db(), "ROLLBACK");
    Query(*slot).Run();
  } catch (const SqliteError&) {
    // Nothing more can be done; SQLite rolls back when the connection closes.
  }
}

void Transaction::Commit() {
  auto& slot = connection_.cache_[kCommit];
  if (!slot) slot = std::make_unique<Statement>(connection_.db(), "COMMIT");
  Query(*slot).Run();
  open_ = false;
}

}  // namespace vcl::store
