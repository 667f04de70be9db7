// Export and import on the hive's tables: a key's tree read as the blocks
// registry text writes (see reg_text_writer.h), and the edits read from a
// registry text (see reg_text_reader.h) applied. Hive::Snapshot and
// Hive::Apply run these in their transaction.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/connection.h"
#include "store/hive_records.h"
#include "store/key_path.h"

namespace vcl::store {

// `key` and everything below it, parents before children, each level
// ordered by folded name; nothing when the key is missing. Raises
// ERegistryException beginning with `failure` when the key's parents do not
// lead to the root (a file changed by hand), SqliteError.
std::optional<std::vector<KeySnapshot>> SnapshotTree(Connection& connection, const KeyPath& key,
                                                     const std::string& failure);

// Applies `edits` in order, setting `line` to the line of each as it goes
// (for the caller's message should one fail). Raises SqliteError; the
// caller runs it under a mark, so that a failed import leaves nothing.
void ApplyEdits(Connection& connection, const std::vector<HiveEdit>& edits, int& line);

}  // namespace vcl::store
