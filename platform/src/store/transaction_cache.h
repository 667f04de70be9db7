// What the hive remembers within one transaction of its connection, so that
// a walk over a form's controls looks each section's key up once, reads
// each key's values once, and stores the values given for a key together.
//
// All of it holds only while the transaction it was gathered in is open: a
// read snapshot sees no other process's change and a write transaction
// shuts them out, so only a new transaction and the connection's own
// changes make it stale. Each use names the transaction open now
// (Connection::TransactionId()); the first use in another transaction, or
// outside one, forgets everything first. So whatever ends a transaction (a
// commit, a rollback, SQLite ending it on a failure, a read snapshot turned
// into a write transaction, a connection closed) forgets the caches
// without a call. The changes of the transaction itself are told: a write
// forgets the values read of its key (ForgetKey), a deletion of keys or an
// import everything (Forget).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "store/hive_sql.h"
#include "store/key_path.h"
#include "store/key_values.h"
#include "store/pending_values.h"

namespace vcl::store {

class TransactionCache {
 public:
  // Forgets everything: the values read, the keys written, the values that
  // wait. The one place where the caches are dropped.
  void Forget() noexcept;

  // --- reads ---

  // The values of the key at `folded_path` in `transaction`, read by
  // read(values) at the first call for that key. Valid until the next call
  // of anything but LastRead.
  template <class Read>
  const KeyValues& ValuesOf(std::uint64_t transaction, std::string_view folded_path, Read read) {
    Enter(transaction);
    if (last_read_ == nullptr || last_read_->first != folded_path) {
      auto found = read_.find(folded_path);
      if (found == read_.end()) {
        // A walk's sections tend to be alike: room for as many values as
        // the key read before.
        KeyValues values;
        if (last_read_ != nullptr)
          values.Reserve(last_read_->second.Rows(), last_read_->second.Bytes());
        read(values);
        found = read_.emplace(std::string(folded_path), std::move(values)).first;
      }
      last_read_ = &*found;
    }
    return last_read_->second;
  }
  // The values of the key at `folded_path` when they were the last read in
  // `transaction` (a walk reads the items of one key in a row), else
  // nullptr; changes nothing.
  const KeyValues* LastRead(std::uint64_t transaction, std::string_view folded_path) const {
    if (transaction == 0 || transaction != transaction_ || last_read_ == nullptr ||
        last_read_->first != folded_path)
      return nullptr;
    return &last_read_->second;
  }
  // A write to the key at `folded_path`: what was read of it is stale.
  void ForgetKey(std::string_view folded_path);

  // --- writes ---

  // The id of the key at `folded_path` when it was written in
  // `transaction`.
  std::optional<std::int64_t> WrittenKey(std::uint64_t transaction, std::string_view folded_path);
  // Remembers that the key `id` at `folded_path` was written.
  void NoteWrittenKey(std::uint64_t transaction, std::string_view folded_path, std::int64_t id);

  // The values given in `transaction` for one key and not stored yet (see
  // Hive::Defer), and that key: its id and path. Empty when they belonged
  // to another transaction (which SQLite ended, taking their key with it).
  PendingValues& Pending(std::uint64_t transaction) {
    Enter(transaction);
    return pending_;
  }
  std::int64_t PendingId() const { return pending_id_; }
  const KeyPath& PendingKey() const { return pending_key_; }
  void SetPendingKey(std::int64_t id, const KeyPath& key) {
    pending_id_ = id;
    pending_key_ = key;
  }

 private:
  // Paths hashed as a string or a view alike, so that they are found
  // without making a string.
  struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const noexcept {
      return std::hash<std::string_view>()(path);
    }
  };
  using ReadKeys = std::unordered_map<std::string, KeyValues, PathHash, std::equal_to<>>;
  using WrittenKeys = std::unordered_map<std::string, std::int64_t, PathHash, std::equal_to<>>;

  // Forgets everything of another transaction, or when none is open.
  void Enter(std::uint64_t transaction) noexcept {
    if (transaction == transaction_ && transaction != 0) return;
    Forget();
    transaction_ = transaction;
  }

  // The transaction everything below belongs to; 0 for none.
  std::uint64_t transaction_ = 0;
  // Each key's values as read by a point read (folded path -> values; none
  // for a missing key), and the entry used last.
  ReadKeys read_;
  const ReadKeys::value_type* last_read_ = nullptr;
  // The keys written (folded path -> id), and the entry written last.
  WrittenKeys written_;
  const WrittenKeys::value_type* last_written_ = nullptr;
  PendingValues pending_;
  std::int64_t pending_id_ = 0;
  KeyPath pending_key_;
};

}  // namespace vcl::store
