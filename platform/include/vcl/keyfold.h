// How the hive compares the names of keys, sections and values: without
// regard to ASCII case. Two names are the same exactly when their folded
// forms are equal; anything that must find what the store finds (lint, a
// cache of stored values) compares folded names.
#pragma once

#include <string>
#include <string_view>

#include "vcl/ascii.h"

namespace vcl {

// Appends `name` with its ASCII letters lowered; every other byte, UTF-8
// included, is kept as it is.
inline void AppendFoldedName(std::string& out, std::string_view name) {
  const std::size_t at = out.size();
  out += name;
  for (std::size_t i = at; i < out.size(); ++i) out[i] = AsciiLower(out[i]);
}

// `name` folded.
inline std::string FoldName(std::string_view name) {
  std::string folded;
  AppendFoldedName(folded, name);
  return folded;
}

// A key path (components separated by '\') as the hive compares it: the
// components that are not empty, each folded, joined by '\'. "" for a path
// with no component. Nothing is checked: the store refuses a name that is
// too long or holds a line break when it is used.
inline std::string FoldKeyPath(std::string_view path) {
  std::string folded;
  std::size_t from = 0;
  while (from <= path.size()) {
    std::size_t to = path.find('\\', from);
    if (to == std::string_view::npos) to = path.size();
    if (to > from) {
      if (!folded.empty()) folded += '\\';
      AppendFoldedName(folded, path.substr(from, to - from));
    }
    from = to + 1;
  }
  return folded;
}

}  // namespace vcl
