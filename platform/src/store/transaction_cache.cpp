/*
 * Drops and looks up what was gathered in the current transaction. The last_ pointers are
 * shortcuts into the maps that save hashing a path used again, so they must be reset whenever
 * their entry may go.
 */
#include "store/transaction_cache.h"

namespace vcl::store {

void TransactionCache::Forget() noexcept {
  read_.clear();
  last_read_ = nullptr;
  written_.clear();
  last_written_ = nullptr;
  pending_.Clear();
  pending_id_ = 0;
}

void TransactionCache::ForgetKey(std::string_view folded_path) {
  if (read_.empty()) return;
  // Must be reset before the erase, as it may point at the very entry being removed.
  last_read_ = nullptr;
  if (const auto found = read_.find(folded_path); found != read_.end()) read_.erase(found);
}

std::optional<std::int64_t> TransactionCache::WrittenKey(std::uint64_t transaction,
                                                         std::string_view folded_path) {
  Enter(transaction);
  if (last_written_ == nullptr || last_written_->first != folded_path) {
    const auto found = written_.find(folded_path);
    if (found == written_.end()) return std::nullopt;
    // Rehashing an unordered_map does not move its elements, so this pointer survives later
    // insertions.
    last_written_ = &*found;
  }
  return last_written_->second;
}

void TransactionCache::NoteWrittenKey(std::uint64_t transaction, std::string_view folded_path,
                                      std::int64_t id) {
  Enter(transaction);
  last_written_ = &*written_.insert_or_assign(std::string(folded_path), id).first;
}

}  // namespace vcl::store
