/*
 * Gives a fuzz process its own hive in a temporary folder. ProcessHive asks ProcessFolder for the
 * path, which makes the folder and sets the environment variable before the hive opens.
 */
#include "fuzz_hive.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fuzz_support {

namespace {

std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

void RemoveFolder() {
  // The error code overload keeps a failed removal from throwing inside an exit handler.
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
}

std::filesystem::path MakeFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/inicontrols-fuzz-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp replaces the X's in place, so it needs a writable, terminated buffer.
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) Fail("cannot make a temporary folder for the hive");
  // Constructed before the atexit call, so the path is still alive when RemoveFolder runs.
  Folder() = buffer.data();
  std::atexit(RemoveFolder);
  std::string hive = (Folder() / "hive.sqlite").string();
  setenv("INICONTROLS_HIVE", hive.c_str(), 1);
  return Folder();
}

}  // namespace

const std::filesystem::path& ProcessFolder() {
  static const std::filesystem::path folder = MakeFolder();
  return folder;
}

vcl::THive& ProcessHive() {
  static vcl::THive hive((ProcessFolder() / "hive.sqlite").string());
  return hive;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
  std::fflush(stderr);
  // abort skips exit handlers, so the folder stays behind.
  std::abort();
}

}  // namespace fuzz_support
