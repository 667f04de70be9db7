#include "store/hive_export_import.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "store/hive_sql.h"
#include "vcl/exceptions.h"

namespace vcl::store {

namespace {

// The names of the key `top_id` and its parents, as they were created,
// following the parents up by id.
std::vector<std::string> NamesFromRoot(Connection& connection, std::int64_t top_id,
                                       const std::string& failure) {
  std::vector<std::string> names;
  for (std::int64_t id = top_id; id != kRootId;) {
    const std::optional<KeyRow> row = KeyById(connection, id);
    // A parent that is missing, or more parents than a path has levels,
    // can only come from a file changed by hand.
    if (!row || names.size() >= kMaxKeyDepth)
      throw ERegistryException(failure +
                               ": the file is damaged (the key's parents do not lead to the root)");
    names.push_back(row->name);
    id = row->parent;
  }
  std::reverse(names.begin(), names.end());
  return names;
}

}  // namespace

std::optional<std::vector<KeySnapshot>> SnapshotTree(Connection& connection, const KeyPath& key,
                                                     const std::string& failure) {
  const std::optional<std::int64_t> found = FindKey(connection, key.folded);
  if (!found) return std::nullopt;
  const std::int64_t top_id = *found;

  // The subtree, as child lists in folded-name order: rows come in path
  // order, which orders each key's children by name.
  struct Node {
    std::string name;
    std::vector<std::int64_t> children;
  };
  std::map<std::int64_t, Node> nodes;
  std::vector<std::pair<std::int64_t, std::int64_t>> links;  // child, parent
  for (KeyRow& row : TreeKeys(connection, key)) {
    nodes[row.id].name = std::move(row.name);
    if (row.id != top_id) links.emplace_back(row.id, row.parent);
  }
  for (const auto& [child, parent] : links) nodes[parent].children.push_back(child);

  // Depth first, each key before its children.
  std::vector<KeySnapshot> result;
  struct Pending {
    std::int64_t id;
    std::vector<std::string> names;
  };
  std::vector<Pending> stack{{top_id, NamesFromRoot(connection, top_id, failure)}};
  while (!stack.empty()) {
    Pending current = std::move(stack.back());
    stack.pop_back();
    const Node& node = nodes[current.id];
    for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
      Pending next{*child, current.names};
      next.names.push_back(nodes[*child].name);
      stack.push_back(std::move(next));
    }
    result.push_back({std::move(current.names), ValuesOfKey(connection, current.id)});
  }
  return result;
}

void ApplyEdits(Connection& connection, const std::vector<HiveEdit>& edits, int& line) {
  for (const HiveEdit& edit : edits) {
    line = edit.line;
    switch (edit.kind) {
      case HiveEdit::kCreateKey:
        EnsureKey(connection, edit.key);
        break;
      case HiveEdit::kDeleteKey:
        EraseTree(connection, edit.key);
        break;
      case HiveEdit::kSetValue:
        UpsertValue(connection, EnsureKey(connection, edit.key), edit.name, FoldName(edit.name),
                    StoredForm(edit.value));
        break;
      case HiveEdit::kDeleteValue:
        EraseValue(connection, edit.key.folded, FoldName(edit.name));
        break;
    }
  }
  line = 0;
}

}  // namespace vcl::store
