#include "store/key_path.h"

#include "store/store_error.h"
#include "vcl/exceptions.h"

namespace vcl::store {

namespace {

std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

bool HasLineBreakOrNul(std::string_view name) {
  return name.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos;
}

void CheckKeyName(std::string_view name) {
  const std::size_t length = CharacterCount(name);
  if (length > kMaxKeyNameLength)
    throw ERegistryException(
        "The key name " + QuoteForMessage(std::string(name)) + " is " + std::to_string(length) +
        " characters long; a key name may have at most " + std::to_string(kMaxKeyNameLength) + ".");
  if (HasLineBreakOrNul(name))
    throw ERegistryException("The key name " + QuoteForMessage(std::string(name)) +
                             " holds a line break or NUL character, which a key name may not.");
}

// Calls `visit` with each non-empty component of `relative`, checked.
template <class Visit>
void ForEachName(std::string_view relative, Visit visit) {
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find('\\', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view name = relative.substr(start, end - start);
    if (!name.empty()) {
      CheckKeyName(name);
      visit(name);
    }
    start = end + 1;
  }
}

void AppendFoldedName(std::string& folded, bool first, std::string_view name) {
  if (!first) folded += '\\';
  const std::size_t at = folded.size();
  folded += name;
  for (std::size_t i = at; i < folded.size(); ++i)
    if (folded[i] >= 'A' && folded[i] <= 'Z') folded[i] = static_cast<char>(folded[i] - 'A' + 'a');
}

void Append(KeyPath& path, std::string_view relative) {
  ForEachName(relative, [&path](std::string_view name) {
    AppendFoldedName(path.folded, path.names.empty(), name);
    path.names.emplace_back(name);
  });
}

}  // namespace

std::string KeyPath::Display() const {
  std::string text;
  for (const auto& name : names) {
    if (!text.empty()) text += '\\';
    text += name;
  }
  return text;
}

KeyPath KeyPath::Prefix(std::size_t count) const {
  KeyPath prefix;
  for (std::size_t i = 0; i < count && i < names.size(); ++i) {
    if (i > 0) prefix.folded += '\\';
    prefix.folded += FoldName(names[i]);
    prefix.names.push_back(names[i]);
  }
  return prefix;
}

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
  ForEachName(relative, [&](std::string_view name) {
    AppendFoldedName(folded, first, name);
    first = false;
  });
  return folded;
}

void CheckValueName(std::string_view name) {
  const std::size_t length = CharacterCount(name);
  if (length > kMaxValueNameLength)
    throw ERegistryException("The value name " + QuoteForMessage(std::string(name)) + " is " +
                             std::to_string(length) +
                             " characters long; a value name may have at most " +
                             std::to_string(kMaxValueNameLength) + ".");
  if (HasLineBreakOrNul(name))
    throw ERegistryException("The value name " + QuoteForMessage(std::string(name)) +
                             " holds a line break or NUL character, which a value name may not.");
}

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

}  // namespace vcl::store
