// Plain records passed between the hive and the registry text notation.
#pragma once

#include <string>
#include <vector>

#include "store/key_path.h"
#include "vcl/hive.h"

namespace vcl::store {

// One change read from registry text, applied by Hive::Apply.
struct HiveEdit {
  enum Kind { kCreateKey, kDeleteKey, kSetValue, kDeleteValue };
  Kind kind = kCreateKey;
  KeyPath key;
  std::string name;  // kSetValue, kDeleteValue
  TRegValue value;   // kSetValue
  int line = 0;      // where the text said it, for errors
};

// One key of an exported tree: its names from the root, as created, and its
// values in order.
struct KeySnapshot {
  std::vector<std::string> names;
  std::vector<TRegNamedValue> values;
};

}  // namespace vcl::store
