// The process keeps one connection per hive file, shared by every store and
// tool handle on it and closed when the last one goes.
#include <filesystem>
#include <map>
#include <mutex>

#include "store/hive.h"

namespace vcl::store {

namespace {

std::string CacheKey(const std::string& file_name) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(file_name, ignored);
  return (absolute.empty() ? std::filesystem::path(file_name) : absolute)
      .lexically_normal()
      .string();
}

}  // namespace

std::shared_ptr<Hive> Hive::Acquire(const std::string& file_name) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<Hive>> hives;
  const std::string key = CacheKey(file_name);
  std::lock_guard lock(mutex);
  if (auto found = hives.find(key); found != hives.end()) {
    if (auto hive = found->second.lock()) return hive;
  }
  // Opened under the lock, so two threads never open the same file twice.
  auto hive = std::make_shared<Hive>(file_name);
  std::erase_if(hives, [](const auto& entry) { return entry.second.expired(); });
  hives[key] = hive;
  return hive;
}

}  // namespace vcl::store
