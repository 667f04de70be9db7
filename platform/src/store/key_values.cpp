#include "store/key_values.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace vcl::store {

namespace {

using words::kWordBytes;

// The fewest slots a table has, so that small keys do not grow it often.
constexpr std::size_t kMinSlots = 16;

}  // namespace

namespace key_hash {

NameKey LongNameKey(std::string_view name, bool fold) {
  std::uint64_t hash = name.size();
  words::ForEachPiece(name.size(), [&](std::size_t at, std::size_t size) {
    hash = (hash ^ PieceOf(name, at, size, fold)) * kMix;
    return true;
  });
  return {hash, 0};
}

bool SameLongName(std::string_view stored, std::string_view name, bool fold) {
  return words::ForEachPiece(name.size(), [&](std::size_t at, std::size_t size) {
    return PieceOf(name, at, size, fold) == words::Piece(stored.data() + at, size);
  });
}

}  // namespace key_hash

void KeyValues::Rehash(std::size_t capacity) {
  slots_.assign(capacity, 0);
  shift_ = 64 - std::countr_zero(capacity);
  const std::size_t mask = capacity - 1;
  for (std::size_t index = 0; index < rows_.size(); ++index) {
    std::size_t slot = rows_[index].hash >> shift_;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(index + 1);
  }
}

inline void KeyValues::Add(std::string_view folded, const StoredData& data) {
  if ((rows_.size() + 1) * 2 > slots_.size()) Rehash(std::max(kMinSlots, slots_.size() * 2));
  const key_hash::NameKey key = key_hash::KeyOf<false>(folded);
  const std::size_t slot = Probe<false>(key.hash, key.word, folded);
  if (slots_[slot] != 0) return;  // the same name again: the first stays
  const std::size_t name_at = bytes_.size();
  if (folded.size() > kWordBytes) bytes_.insert(bytes_.end(), folded.begin(), folded.end());
  const std::size_t data_at = bytes_.size();
  if (!data.is_number) bytes_.insert(bytes_.end(), data.bytes.begin(), data.bytes.end());
  rows_.push_back({key.hash, key.word, name_at, folded.size(), data_at,
                   data.is_number ? kNumber : data.bytes.size(), data.kind, data.number});
  // A key would need 4 billion values to overflow this, and its rows far
  // more memory than a process has.
  slots_[slot] = static_cast<std::uint32_t>(rows_.size());
}

std::optional<StoredData> KeyValues::FindLong(std::string_view name) const {
  const key_hash::NameKey key = key_hash::KeyOf<true>(name);
  const std::uint32_t at = slots_[Probe<true>(key.hash, key.word, name)];
  if (at == 0) return std::nullopt;
  return DataOf(rows_[at - 1]);
}

void KeyValues::Reserve(std::size_t rows, std::size_t bytes) {
  rows_.reserve(rows);
  bytes_.reserve(bytes);
  const std::size_t capacity = std::bit_ceil(rows * 2 + 1);
  if (rows > 0 && capacity > slots_.size()) Rehash(std::max(kMinSlots, capacity));
}

KeyValuesCapture::KeyValuesCapture(sqlite3* db) {
  // Direct only: no view or trigger in a file can call it.
  Check(db, sqlite3_create_function_v2(db, "capture_values", 3, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                       this, nullptr, &Step, &Final, nullptr));
}

void KeyValuesCapture::Run(Query& query, KeyValues& values) {
  into_ = &values;
  error_ = nullptr;
  struct Done {
    KeyValues*& into;
    ~Done() { into = nullptr; }
  } done{into_};
  try {
    query.Run();
  } catch (const SqliteError&) {
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    throw;
  }
}

void KeyValuesCapture::Step(sqlite3_context* context, int, sqlite3_value** cells) noexcept {
  auto& capture = *static_cast<KeyValuesCapture*>(sqlite3_user_data(context));
  if (capture.into_ == nullptr) {
    sqlite3_result_error(context, "capture_values is only for the store's own reads", -1);
    return;
  }
  const Cell fold(cells[0]);
  if (!fold.IsBlob()) return;
  try {
    capture.into_->Add(fold.Bytes(), StoredFromCells(Cell(cells[1]), Cell(cells[2])));
  } catch (...) {
    // Run raises it once SQLite has stopped. (An error of SQLite's own
    // making would stop the statement only, where its "out of memory" would
    // end the transaction as well.)
    capture.error_ = std::current_exception();
    sqlite3_result_error(context, "a row could not be kept", -1);
  }
}

void KeyValuesCapture::Final(sqlite3_context*) noexcept {}

}  // namespace vcl::store
