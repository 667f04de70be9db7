#include "store/key_path.h"

#include <algorithm>

#include "store/store_error.h"
#include "vcl/exceptions.h"
#include "vcl/message.h"
#include "vcl/sysutils.h"

namespace vcl::store {

namespace {

// A plain loop, which the compiler keeps inline: every read and write
// checks its name.
bool HasLineBreakOrNul(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return c == '\0' || c == '\r' || c == '\n'; });
}

// Calls `visit` with each non-empty component of `relative`, checked;
// `depth` is how many components come before it.
template <class Visit>
void ForEachName(std::string_view relative, std::size_t depth, Visit visit) {
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find('\\', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view name = relative.substr(start, end - start);
    if (!name.empty()) {
      // Stops at the first component too many, before reading the rest.
      if (++depth > kMaxKeyDepth)
        throw ERegistryException("Cannot use the key path " + QuoteName(relative) +
                                 ": it has more than " + std::to_string(kMaxKeyDepth) +
                                 " levels, and a key path may have at most " +
                                 std::to_string(kMaxKeyDepth));
      CheckKeyName(name);
      visit(name);
    }
    start = end + 1;
  }
}

void AppendFoldedName(std::string& folded, bool first, std::string_view name) {
  if (!first) folded += '\\';
  vcl::AppendFoldedName(folded, name);
}

void Append(KeyPath& path, std::string_view relative) {
  ForEachName(relative, path.names.size(), [&path](std::string_view name) {
    AppendFoldedName(path.folded, path.names.empty(), name);
    path.names.emplace_back(name);
    path.ends.push_back(path.folded.size());
  });
}

}  // namespace

KeyPath ParseKeyPath(std::string_view path) {
  KeyPath result;
  Append(result, path);
  return result;
}

KeyPath AppendPath(const KeyPath& base, std::string_view relative) {
  KeyPath result = base;
  Append(result, relative);
  return result;
}

std::string AppendFolded(const KeyPath& base, std::string_view relative) {
  std::string folded = base.folded;
  bool first = base.IsRoot();
  ForEachName(relative, base.names.size(), [&](std::string_view name) {
    AppendFoldedName(folded, first, name);
    first = false;
  });
  return folded;
}

void CheckKeyName(std::string_view name) {
  // A name has at most as many characters as bytes, so only a long one is
  // counted.
  const std::size_t length = name.size() > kMaxKeyNameLength ? Utf8Length(name) : 0;
  if (length > kMaxKeyNameLength)
    throw ERegistryException(
        "Cannot use the key name " + QuoteName(name) + ": it is " + std::to_string(length) +
        " characters long, and a key name may have at most " + std::to_string(kMaxKeyNameLength));
  if (HasLineBreakOrNul(name))
    throw ERegistryException("Cannot use the key name " + QuoteName(name) +
                             ": it holds a line break or NUL character, which a key name may not");
}

namespace {

// The errors of CheckValueName, out of its way: every read and write checks
// its name, and a name mostly passes.
[[gnu::cold]] [[gnu::noinline]] void RaiseForValueName(std::string_view name) {
  const std::size_t length = name.size() > kMaxValueNameLength ? Utf8Length(name) : 0;
  if (length > kMaxValueNameLength)
    throw ERegistryException("Cannot use the value name " + QuoteName(name) + ": it is " +
                             std::to_string(length) +
                             " characters long, and a value name may have at most " +
                             std::to_string(kMaxValueNameLength));
  if (HasLineBreakOrNul(name))
    throw ERegistryException(
        "Cannot use the value name " + QuoteName(name) +
        ": it holds a line break or NUL character, which a value name may not");
}

}  // namespace

void CheckValueName(std::string_view name) {
  // A name has at most as many characters as bytes, so only a long one
  // needs counting.
  if (name.size() > kMaxValueNameLength || HasLineBreakOrNul(name)) [[unlikely]]
    RaiseForValueName(name);
}

void FoldNameInto(std::string_view name, std::string& folded) {
  folded.clear();
  vcl::AppendFoldedName(folded, name);
}

std::string QuoteKeyPath(const KeyPath& key) {
  // Long enough for any path a person would type; a path of hundreds of
  // levels is cut.
  constexpr std::size_t kShownBytes = 400;
  std::string path = "HKEY_CURRENT_USER";
  for (const std::string& name : key.names) (path += '\\') += name;
  return QuoteForMessage(path, kShownBytes);
}

}  // namespace vcl::store
