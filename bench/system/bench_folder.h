// A temporary folder for one benchmark, with INICONTROLS_HIVE pointed at a
// hive file inside it; both put back when the object goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace system_bench {

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "inicontrols-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (const char* previous = getenv("INICONTROLS_HIVE")) previous_ = previous;
    setenv("INICONTROLS_HIVE", Hive().c_str(), 1);
  }
  ~BenchFolder() {
    if (previous_.empty())
      unsetenv("INICONTROLS_HIVE");
    else
      setenv("INICONTROLS_HIVE", previous_.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  std::string Hive() const { return (path_ / "hive.sqlite").string(); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
  std::string previous_;
};

}  // namespace system_bench
