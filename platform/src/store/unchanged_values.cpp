// What it buys: a save of N values of which none changed skips the upsert
// of every value, whose conflict check seeks each row and runs the insert's
// program, and pays one step over the key's rows instead. SaveUnchanged of
// bench/peer at 10,000 values: see docs/benchmarks.md ("A save where
// nothing changed"). Hive::StorePending uses it only while most values of
// the batches before came back unchanged, so that a save where everything
// changed does not pay the extra step.
#include "store/unchanged_values.h"

#include <optional>
#include <string_view>
#include <unordered_set>

#include "store/hive_sql.h"

namespace vcl::store {

namespace {

bool SameData(const StoredData& a, const StoredData& b) {
  if (a.kind != b.kind || a.is_number != b.is_number) return false;
  return a.is_number ? a.number == b.number : a.bytes == b.bytes;
}

}  // namespace

void DropStoredValues(Connection& connection, std::int64_t key_id, PendingValues& pending) {
  KeyValues stored;
  ReadKeyValuesInStoreForm(connection, key_id, stored);
  std::unordered_set<std::string_view> kept;
  pending.RemoveIf([&](std::string_view folded, const StoredData& data) {
    if (!kept.empty() && kept.contains(folded)) return false;
    const std::optional<StoredData> now = stored.Find(folded);
    if (now && SameData(*now, data)) return true;
    kept.insert(folded);
    return false;
  });
}

}  // namespace vcl::store
