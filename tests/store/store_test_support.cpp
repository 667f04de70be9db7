/*
 * Lets store tests give up root for a scope, read permission bits, build numbered names, and print
 * registry values readably when an expectation fails.
 */
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace vcl {

void PrintTo(const TRegValue& value, std::ostream* out) {
  // Indexed by value.type, so the order must match the enum's values.
  static const char* const kTypes[] = {"string", "integer", "expand string", "multi-string",
                                       "int64",  "binary",  "untyped"};
  *out << kTypes[value.type] << " (kind " << value.RegistryType() << ") ";
  if (value.type == rdInteger || value.type == rdInt64)
    *out << value.AsString();
  else
    *out << ::testing::PrintToString(value.text);
}

}  // namespace vcl

namespace store_testing {

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

ScopedUnprivileged::ScopedUnprivileged(const std::filesystem::path& tree) {
  if (geteuid() != 0) return;
  if (lchown(tree.c_str(), kNobody, kNobody) != 0) throw std::runtime_error("chown failed");
  // The iterator does not yield the tree's root, hence the call above; lchown changes a symbolic
  // link itself, not its target.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
    if (lchown(entry.path().c_str(), kNobody, kNobody) != 0)
      throw std::runtime_error("chown failed");
  // Group first: once the effective user is not root, this group change would be refused.
  if (setegid(kNobody) != 0 || seteuid(kNobody) != 0)
    throw std::runtime_error("cannot act as nobody");
  dropped_ = true;
}

ScopedUnprivileged::~ScopedUnprivileged() {
  if (!dropped_) return;
  // Root's user id returns first, giving the group change its privilege.
  if (seteuid(0) != 0 || setegid(0) != 0) std::abort();  // the test run cannot go on otherwise
}

unsigned FileMode(const std::filesystem::path& path) {
  struct stat info {};
  // A failed stat gives 0, the same as a file with mode 000.
  if (stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 0777;
}

std::string Numbered(const std::string& prefix, long long number) {
  std::string text = prefix;
  text += std::to_string(number);
  return text;
}

std::string ChildProgram() { return STORE_CHILD_PROGRAM; }

}  // namespace store_testing
