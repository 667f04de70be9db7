// The process keeps one connection per hive file, shared by every store and
// tool handle on it. When the last handle goes, the hive stays open among
// the few let go of last, as a settings library keeps the files it has
// parsed: a program that opens its settings again (a form made anew, the
// next dialog) is spared SQLite's opening of the file, its log and the log's
// index, and the preparing of its statements. A hive kept so is used again
// only while one stat of its name finds the file it has open, as it was
// (Hive::StillCurrent), and a hive in use is looked at the same way when
// another store takes it (Hive::LookAtFile); SQLite itself sees to it that a
// connection reads what other processes committed meanwhile.
#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__)
#define INICONTROLS_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define INICONTROLS_LEAK_CHECKED 1
#endif
#endif
#ifdef INICONTROLS_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "store/hive.h"

namespace vcl::store {

namespace {

// A program has one hive, or a few; more are opened anew.
constexpr std::size_t kKeptHives = 4;

std::string CacheKey(const std::string& file_name) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(file_name, ignored);
  return (absolute.empty() ? std::filesystem::path(file_name) : absolute)
      .lexically_normal()
      .string();
}

// Set once the process's cache is destroyed at exit: a hive let go of after
// that is closed at once.
std::atomic<bool> cache_gone{false};

// How many forks lie between the first process and this one: hives opened
// and kept count as this process's only while it is the same.
std::atomic<unsigned> forks{0};

class HiveCache {
 public:
  static HiveCache& Instance() {
    static HiveCache cache;
    return cache;
  }

  HiveCache() {
    pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1); });
  }

  ~HiveCache() {
    cache_gone = true;
    std::lock_guard lock(mutex_);
    ForgetKeptOfOtherProcess();
    for (auto& entry : kept_) Close(std::move(entry.second));
  }

  std::shared_ptr<Hive> Acquire(const std::string& file_name) {
    const std::string key = CacheKey(file_name);
    if (std::shared_ptr<Hive> held = Held(key)) {
      // Looked at outside the cache's lock: the hive's own lock may be held
      // by a thread in a transaction, which may itself be taking a store.
      held->LookAtFile();
      return held;
    }
    std::lock_guard lock(mutex_);
    if (auto found = shared_.find(key); found != shared_.end()) {
      if (auto hive = found->second.lock()) return hive;
    }
    ForgetKeptOfOtherProcess();
    std::unique_ptr<Hive> hive = TakeKept(key);
    if (hive) {
      bool current = false;
      try {
        current = hive->StillCurrent();
      } catch (const std::exception&) {
        hive->CloseKeepingLog();
        throw;
      }
      if (!current) {
        hive->CloseKeepingLog();
        hive.reset();
      }
    }
    // Opened under the lock, so two threads never open the same file twice.
    if (!hive) hive = std::make_unique<Hive>(file_name);
    std::shared_ptr<Hive> shared(hive.release(), KeepWhenLetGo{key, forks.load()});
    std::erase_if(shared_, [](const auto& entry) { return entry.second.expired(); });
    shared_[key] = shared;
    return shared;
  }

 private:
  std::shared_ptr<Hive> Held(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (auto found = shared_.find(key); found != shared_.end()) return found->second.lock();
    return nullptr;
  }

  // The deleter of a shared hive: keeps it open, when it may be, instead.
  struct KeepWhenLetGo {
    std::string key;
    unsigned made_in;  // the value of `forks` then
    void operator()(Hive* released) const noexcept {
      std::unique_ptr<Hive> hive(released);
      if (!cache_gone) Instance().Keep(key, made_in, std::move(hive));
    }
  };

  std::unique_ptr<Hive> TakeKept(const std::string& key) {
    const auto found = std::find_if(kept_.begin(), kept_.end(),
                                    [&](const auto& entry) { return entry.first == key; });
    if (found == kept_.end()) return nullptr;
    std::unique_ptr<Hive> hive = std::move(found->second);
    kept_.erase(found);
    return hive;
  }

  void Keep(const std::string& key, unsigned made_in, std::unique_ptr<Hive> hive) noexcept {
    std::unique_ptr<Hive> closed;  // closed after the lock is let go of
    // Outside the lock: copying the log in may take a while.
    const bool settled = hive->Settle();
    try {
      std::lock_guard lock(mutex_);
      ForgetKeptOfOtherProcess();
      // A hive opened before a fork belongs to the parent: the child closes
      // it, as it always did, and does not keep it.
      if (settled && made_in == forks.load()) {
        kept_.emplace(kept_.begin(), key, std::move(hive));
        if (kept_.size() > kKeptHives) {
          closed = std::move(kept_.back().second);
          kept_.pop_back();
        }
      }
    } catch (const std::exception&) {
      // Out of memory for the list: the hive is closed instead.
    }
    if (closed) Close(std::move(closed));
  }

  // Closes a hive kept open. The close copies what the connection wrote
  // from the write-ahead log into the file, as a last close does, but only
  // into the file it has open, and only while that is still a hive (its
  // schema included, which a kept hive otherwise checks at its next use). A hive
  // that only read copies nothing, and is closed without a look at the file
  // (a tool's every exit closes one).
  static void Close(std::unique_ptr<Hive> hive) noexcept {
    if (!hive->CopiesLogOnClose()) return;
    try {
      if (hive->StillCurrent() && hive->StillAHive()) return;
    } catch (const std::exception&) {
      // Not a hive any more: the file is left as it is.
    }
    hive->CloseKeepingLog();
  }

  // A child of a fork may not use its parent's SQLite connections, closing
  // them included (a close may copy the log into the file). A child leaves
  // the kept hives open and unused, and keeps its own.
  void ForgetKeptOfOtherProcess() {
    const unsigned now = forks.load();
    if (kept_in_ == now) return;
    for (auto& entry : kept_) Abandon(entry.second.release());
    kept_.clear();
    kept_in_ = now;
  }

  // Left open and unused for good, and so, on purpose, never freed.
  static void Abandon([[maybe_unused]] Hive* hive) {
#ifdef INICONTROLS_LEAK_CHECKED
    __lsan_ignore_object(hive);
#endif
  }

  // Recursive: should making the shared handle fail in Acquire, its deleter
  // runs Keep on the same thread.
  std::recursive_mutex mutex_;
  // The hives in use, by their file's absolute name.
  std::map<std::string, std::weak_ptr<Hive>> shared_;
  // The hives kept open, the one let go of last first.
  std::vector<std::pair<std::string, std::unique_ptr<Hive>>> kept_;
  // The process that kept them, as `forks` counts.
  unsigned kept_in_ = forks.load();
};

}  // namespace

std::shared_ptr<Hive> Hive::Acquire(const std::string& file_name) {
  return HiveCache::Instance().Acquire(file_name);
}

}  // namespace vcl::store
