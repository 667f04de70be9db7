#include "store/pending_values.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "vcl/ascii.h"

namespace vcl::store {

void PendingValues::Add(std::string_view name, const StoredData& data) {
  Row row{bytes_.size(), name.size(), data.kind, data.is_number, data.number, 0};
  // The folded name is folded in place, then the name as given.
  bytes_.append(name);
  const auto fold = bytes_.begin() + static_cast<std::ptrdiff_t>(row.at);
  std::transform(fold, bytes_.end(), fold, AsciiLower);
  bytes_.append(name);
  if (!data.is_number) {
    row.data_size = data.bytes.size();
    bytes_.append(data.bytes);
  }
  rows_.push_back(row);
}

void PendingValues::Clear() noexcept {
  bytes_.clear();
  rows_.clear();
}

namespace {

// A null pointer would give NULL; empty bytes must stay an empty BLOB.
constexpr char kEmpty = 0;

void ResultBytes(sqlite3_context* context, const std::string& bytes, std::size_t at,
                 std::size_t size) {
  sqlite3_result_blob64(context, size == 0 ? &kEmpty : bytes.data() + at, size, SQLITE_STATIC);
}

}  // namespace

// `base` first, so that SQLite's pointer to it is the cursor's.
struct PendingValuesTable::Cursor {
  sqlite3_vtab_cursor base{};
  const PendingValuesTable* owner = nullptr;
  std::size_t row = 0;
};

// SQLite keeps a pointer to the module until the connection closes, after
// this object is gone, so the module is one for the process; each
// connection's table finds its PendingValuesTable through the module's data.
const sqlite3_module& PendingValuesTable::Module() noexcept {
  static const sqlite3_module module = [] {
    sqlite3_module m{};
    // Eponymous only (no xCreate): no CREATE VIRTUAL TABLE in a file can
    // make one.
    m.xConnect = &Connect;
    m.xBestIndex = &BestIndex;
    m.xDisconnect = &Disconnect;
    m.xOpen = &Open;
    m.xClose = &Close;
    m.xFilter = &Filter;
    m.xNext = &Next;
    m.xEof = &Eof;
    m.xColumn = &Column;
    m.xRowid = &RowId;
    return m;
  }();
  return module;
}

PendingValuesTable::PendingValuesTable(sqlite3* db) {
  Check(db, sqlite3_create_module_v2(db, "pending_values", &Module(), this, nullptr));
}

void PendingValuesTable::Run(Query& query, const PendingValues& values) {
  rows_ = &values;
  struct Done {
    const PendingValues*& rows;
    ~Done() { rows = nullptr; }
  } done{rows_};
  query.Run();
}

int PendingValuesTable::Connect(sqlite3* db, void* self, int, const char* const*,
                                sqlite3_vtab** table, char**) noexcept {
  int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(fold, name, type, data)");
  if (rc == SQLITE_OK) rc = sqlite3_vtab_config(db, SQLITE_VTAB_DIRECTONLY);
  if (rc != SQLITE_OK) return rc;
  // SQLite's memory, which it may outlive this object in until the
  // connection closes (see Disconnect).
  auto* made = static_cast<Table*>(sqlite3_malloc(sizeof(Table)));
  if (made == nullptr) return SQLITE_NOMEM;
  *made = Table{{}, static_cast<const PendingValuesTable*>(self)};
  *table = &made->base;
  return SQLITE_OK;
}

const PendingValuesTable* PendingValuesTable::OwnerOf(sqlite3_vtab* table) noexcept {
  return reinterpret_cast<Table*>(table)->owner;
}

int PendingValuesTable::BestIndex(sqlite3_vtab*, sqlite3_index_info* info) noexcept {
  info->estimatedCost = 1;
  return SQLITE_OK;
}

int PendingValuesTable::Disconnect(sqlite3_vtab* table) noexcept {
  sqlite3_free(table);
  return SQLITE_OK;
}

int PendingValuesTable::Open(sqlite3_vtab* table, sqlite3_vtab_cursor** cursor) noexcept {
  try {
    auto open = std::make_unique<Cursor>();
    open->owner = OwnerOf(table);
    *cursor = &open.release()->base;  // Close takes it back
    return SQLITE_OK;
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  }
}

int PendingValuesTable::Close(sqlite3_vtab_cursor* cursor) noexcept {
  const std::unique_ptr<Cursor> open(reinterpret_cast<Cursor*>(cursor));
  return SQLITE_OK;
}

int PendingValuesTable::Filter(sqlite3_vtab_cursor* cursor, int, const char*, int,
                               sqlite3_value**) noexcept {
  auto& open = *reinterpret_cast<Cursor*>(cursor);
  open.row = 0;
  if (open.owner->rows_ != nullptr) return SQLITE_OK;
  sqlite3_free(cursor->pVtab->zErrMsg);
  cursor->pVtab->zErrMsg = sqlite3_mprintf("pending_values is only for the store's own writes");
  return SQLITE_ERROR;
}

int PendingValuesTable::Next(sqlite3_vtab_cursor* cursor) noexcept {
  ++reinterpret_cast<Cursor*>(cursor)->row;
  return SQLITE_OK;
}

int PendingValuesTable::Eof(sqlite3_vtab_cursor* cursor) noexcept {
  const auto& open = *reinterpret_cast<Cursor*>(cursor);
  return open.owner->rows_ == nullptr || open.row >= open.owner->rows_->rows_.size() ? 1 : 0;
}

int PendingValuesTable::Column(sqlite3_vtab_cursor* cursor, sqlite3_context* context,
                               int column) noexcept {
  const auto& open = *reinterpret_cast<Cursor*>(cursor);
  const PendingValues& values = *open.owner->rows_;
  const PendingValues::Row& row = values.rows_[open.row];
  const std::size_t name_at = row.at + row.name_size;
  switch (column) {
    case 0:
      ResultBytes(context, values.bytes_, row.at, row.name_size);
      break;
    case 1:
      ResultBytes(context, values.bytes_, name_at, row.name_size);
      break;
    case 2:
      sqlite3_result_int64(context, row.kind);
      break;
    default:
      if (row.is_number)
        sqlite3_result_int64(context, row.number);
      else
        ResultBytes(context, values.bytes_, name_at + row.name_size, row.data_size);
      break;
  }
  return SQLITE_OK;
}

int PendingValuesTable::RowId(sqlite3_vtab_cursor* cursor, sqlite3_int64* id) noexcept {
  *id = static_cast<sqlite3_int64>(reinterpret_cast<Cursor*>(cursor)->row);
  return SQLITE_OK;
}

}  // namespace vcl::store
