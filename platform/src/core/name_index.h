// Things found by their name, without regard to ASCII case (as SameText
// compares): an owner's components, the objects a form file names.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "vcl/sysutils.h"

namespace vcl::detail {

// A hash of a name that ignores case as SameText does (ASCII letters only):
// FNV-1a over the lower-case bytes, then mixed so that the low bits, which
// pick the slot, depend on every byte.
inline std::size_t NameHash(std::string_view name) {
  std::uint64_t h = 14695981039346656037ULL;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    h = (h ^ byte) * 1099511628211ULL;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return static_cast<std::size_t>(h);
}

// A set of named items of type T, each under the name NameOf(item) gives,
// at most one per name: an open-addressing table with linear probing. It
// keeps the hash beside each item, so that a probe reads an item only when
// the hashes match and growing reads none; and it allocates nothing per
// name. An item's name must not change while it is in the set.
template <class T, std::string_view (*NameOf)(const T&)>
class NameIndex {
 public:
  std::size_t Size() const { return count_; }

  // The item named `name` (any case), or nullptr.
  T* Find(std::string_view name) const {
    if (name.empty() || count_ == 0) return nullptr;
    return slots_[FindSlot(name, NameHash(name))].item;
  }

  // Puts `item` under its name, in place of an item of the same name. An
  // item without a name is not kept.
  void Add(T* item) {
    const std::string_view name = NameOf(*item);
    if (name.empty()) return;
    if (2 * (count_ + 1) > slots_.size()) Grow();
    const std::size_t hash = NameHash(name);
    Slot& slot = slots_[FindSlot(name, hash)];
    if (slot.item == nullptr) ++count_;
    slot = {hash, item};
  }

  // Takes `item` out, when it is the one kept under its name. The probe
  // compares the items themselves, not their names: removing reads no other
  // item (an owner deleting its components would read the names of
  // neighbours in the table, each elsewhere in memory).
  void Remove(const T* item) {
    const std::string_view name = NameOf(*item);
    if (name.empty() || count_ == 0) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = NameHash(name) & mask;
    while (slots_[hole].item != item) {
      if (slots_[hole].item == nullptr) return;
      hole = (hole + 1) & mask;
    }
    slots_[hole] = {};
    --count_;
    // Linear probing without tombstones: move back each later entry of the
    // run that the hole would cut off from its home slot.
    for (std::size_t i = (hole + 1) & mask; slots_[i].item != nullptr; i = (i + 1) & mask) {
      const std::size_t home = slots_[i].hash & mask;
      // The entry stays when its home lies cyclically in (hole, i].
      const bool stays = hole < i ? (hole < home && home <= i) : (hole < home || home <= i);
      if (stays) continue;
      slots_[hole] = slots_[i];
      slots_[i] = {};
      hole = i;
    }
  }

 private:
  struct Slot {
    std::size_t hash = 0;
    T* item = nullptr;  // nullptr: free
  };

  // The slot that holds the item named `name` (any case), or the free slot
  // where probing for it stopped. The table is never full, so a probe
  // always ends.
  std::size_t FindSlot(std::string_view name, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.item == nullptr || (slot.hash == hash && SameText(NameOf(*slot.item), name)))
        return i;
    }
  }

  // Twice the size, each entry placed again by the hash it keeps.
  void Grow() {
    std::vector<Slot> old =
        std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(8, 2 * slots_.size())));
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.item == nullptr) continue;
      std::size_t i = slot.hash & mask;
      while (slots_[i].item != nullptr) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;  // empty, or a power of two at most half full
  std::size_t count_ = 0;
};

}  // namespace vcl::detail
