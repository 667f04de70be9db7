// Key paths and names: splitting and the registry's length limits. Names
// compare folded (vcl/keyfold.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/keyfold.h"

namespace vcl::store {

// Limits in characters (UTF-8 code points), as in a registry.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxValueNameLength = 16383;
// A key path may have at most this many components, as in a registry.
constexpr std::size_t kMaxKeyDepth = 512;

// A key below the user's root.
struct KeyPath {
  std::vector<std::string> names;  // the components as given; none is empty
  std::string folded;             // the components ASCII-lowercased, joined by '\'; "" for the root
  std::vector<std::size_t> ends;  // where each component ends in `folded`

  bool IsRoot() const { return names.empty(); }
  // The folded path of the first `count` components, without copying.
  std::string_view FoldedPrefix(std::size_t count) const {
    return count == 0 ? std::string_view() : std::string_view(folded).substr(0, ends[count - 1]);
  }
};

// Splits `path` at '\', ignoring empty components. Raises ERegistryException
// for a component longer than kMaxKeyNameLength or holding NUL, CR or LF
// (which no registry text could carry), and for more than kMaxKeyDepth
// components; a path is checked and split in one pass, so the cost grows
// with its length only.
KeyPath ParseKeyPath(std::string_view path);
// `base` extended by the components of `relative`, checked as above.
KeyPath AppendPath(const KeyPath& base, std::string_view relative);

// The folded path of AppendPath(base, relative), with the same checks, for
// when only the folded path is needed.
std::string AppendFolded(const KeyPath& base, std::string_view relative);

// Raise ERegistryException for a key name longer than kMaxKeyNameLength, or
// a value name longer than kMaxValueNameLength, or one holding NUL, CR or
// LF. The empty value name is the key's unnamed value.
void CheckKeyName(std::string_view name);
void CheckValueName(std::string_view name);

// vcl::FoldName into `folded`, whose buffer is reused: no allocation once
// it is large enough.
void FoldNameInto(std::string_view name, std::string& folded);

// "HKEY_CURRENT_USER\..." quoted and escaped for a message.
std::string QuoteKeyPath(const KeyPath& key);

}  // namespace vcl::store
