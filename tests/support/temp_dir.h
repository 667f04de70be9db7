// Temporary folders and hives for tests.
#pragma once

#include <filesystem>
#include <string>

#include "support/scoped_environment.h"

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Points INICONTROLS_HIVE at a hive file in a fresh temporary folder for the
// object's lifetime, and puts the previous value back afterwards.
class ScopedHive {
 public:
  ScopedHive();
  ScopedHive(const ScopedHive&) = delete;
  ScopedHive& operator=(const ScopedHive&) = delete;

  std::string file() const { return (dir_ / "hive.sqlite").string(); }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  ScopedEnvironment environment_;
};

// Reads a whole file; empty when it does not exist.
std::string ReadFile(const std::filesystem::path& path);
// Writes a whole file, replacing it.
void WriteFile(const std::filesystem::path& path, const std::string& contents);

}  // namespace testing_support
