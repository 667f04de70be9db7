// THiveWatcher: a thread that sleeps in poll() on an inotify watch of the
// hive's folder and an eventfd that stops it, and compares the watched key's
// values with its copy when the hive's files change.
#include "vcl/hivewatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "core/file_descriptor.h"
#include "store/hive.h"
#include "store/hive_file.h"
#include "store/key_path.h"
#include "store/store_error.h"
#include "vcl/registry.h"

namespace vcl {

namespace {

using Clock = std::chrono::steady_clock;

using vcl::detail::FileDescriptor;

// Where a value is, compared without regard to ASCII case as the hive
// compares names; the entry keeps the names as they were created.
struct Entry {
  std::string section;
  std::string item;
  TRegValue value;
};
using Copy = std::map<std::pair<std::string, std::string>, Entry>;

std::string Join(const std::vector<std::string>& names, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < names.size(); ++i) out += (out.empty() ? "" : "\\") + names[i];
  return out;
}

}  // namespace

class THiveWatcher::Impl {
 public:
  Impl(const std::string& file_name, const std::string& key_path, ChangeHandler on_change,
       ErrorHandler on_error)
      : key_(key_path),
        path_(store::ParseKeyPath(key_path)),
        file_name_(file_name),
        on_change_(std::move(on_change)),
        on_error_(std::move(on_error)),
        // A connection of its own, used by the watcher's thread only.
        hive_(std::make_unique<store::Hive>(file_name)),
        inotify_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)),
        wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (inotify_.Get() < 0 || wake_.Get() < 0)
      throw ERegistryException("Cannot watch the settings hive " + store::QuoteFile(file_name) +
                               ": " + std::strerror(errno));
    // The folder of the name as given, where a symbolic link to the hive may
    // be replaced, and the folder of the file it leads to, where SQLite
    // writes the log beside it.
    Watch(std::filesystem::absolute(file_name), true);
    Follow();
    version_ = hive_->DataVersion();
    copy_ = Read();
    thread_ = std::thread([this] { Run(); });
  }

  ~Impl() { Stop(); }

  void Stop() {
    std::lock_guard lock(stopping_);
    if (!thread_.joinable()) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(wake_.Get(), &one, sizeof one);
    thread_.join();
  }

 private:
  // The watched key's values now; nothing while the file or the key is
  // missing.
  Copy Read() {
    Copy copy;
    if (!hive_->KeyExists(path_)) return copy;
    std::vector<store::KeySnapshot> keys;
    try {
      keys = hive_->Snapshot(path_);
    } catch (const ERegistryException&) {
      if (!hive_->KeyExists(path_)) return copy;  // deleted between the two looks
      throw;
    }
    const std::size_t depth = path_.names.size();
    for (const store::KeySnapshot& k : keys) {
      const std::string section = Join(k.names, depth);
      for (const TRegNamedValue& v : k.values)
        copy.emplace(std::make_pair(FoldName(section), FoldName(v.name)),
                     Entry{section, v.name, v.value});
    }
    return copy;
  }

  // Reports what differs between the copy and the hive, and keeps the new.
  void Compare() {
    // Asked before the read, so that a commit between the two is compared
    // again at the next look rather than missed.
    version_ = hive_->DataVersion();
    Copy now = Read();
    std::vector<THiveChange> changes;
    auto was = copy_.begin();
    auto is = now.begin();
    while (was != copy_.end() || is != now.end()) {
      if (is == now.end() || (was != copy_.end() && was->first < is->first)) {
        changes.push_back({key_, was->second.section, was->second.item, std::nullopt});
        ++was;
      } else if (was == copy_.end() || is->first < was->first) {
        changes.push_back({key_, is->second.section, is->second.item, is->second.value});
        ++is;
      } else {
        if (!(was->second.value == is->second.value))
          changes.push_back({key_, is->second.section, is->second.item, is->second.value});
        ++was;
        ++is;
      }
    }
    copy_ = std::move(now);
    if (!changes.empty()) on_change_(changes);
  }

  // Watches the folder of `file` for notices about it (and, unless it is
  // only the name given, its log and journal). Raises when the folder
  // cannot be watched.
  void Watch(const std::filesystem::path& file, bool given) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    constexpr std::uint32_t kEvents =
        IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_CLOSE_WRITE | IN_MOVED_FROM;
    const int watch = inotify_add_watch(inotify_.Get(), folder.c_str(), kEvents);
    if (watch < 0)
      throw ERegistryException("Cannot watch the settings hive " + store::QuoteFile(file_name_) +
                               ": its folder " + store::QuoteFile(folder.string()) +
                               " cannot be watched (" + std::strerror(errno) +
                               "); create the folder first");
    const std::string base = file.filename().string();
    std::vector<std::string>& names = names_[watch];
    const auto add = [&](const std::string& name) {
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    add(base);
    if (!given) {
      add(base + "-wal");
      add(base + "-journal");
    }
    if (given) given_ = {watch, base};
  }

  // Watches the folder of the file the name leads to now (symbolic links
  // resolved), when it is not watched yet.
  void Follow() {
    std::string real;
    try {
      real = store::ExamineHiveFile(file_name_).path;
    } catch (const ERegistryException&) {
      return;  // reported by the reads
    }
    if (real.empty() || real == followed_) return;
    followed_ = real;
    Watch(real, false);
  }

  // Drains the notices; true when one was about a file of the hive.
  bool HiveFilesChanged() {
    bool changed = false;
    bool renamed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = read(inotify_.Get(), buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0) {
          const std::string name(event->name);
          const auto found = names_.find(event->wd);
          if (found != names_.end() &&
              std::find(found->second.begin(), found->second.end(), name) != found->second.end())
            changed = true;
          if (event->wd == given_.first && name == given_.second) renamed = true;
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    // The name may lead elsewhere now (a link replaced, a file made).
    if (renamed) Follow();
    return changed;
  }

  // A notice comes with the write of the log, which SQLite then syncs and
  // only after that publishes in the wal-index (shared memory, which gives no
  // notice): the commit may become visible long after the last notice when a
  // sync is slow. So after each notice the watcher keeps asking for the
  // hive's data version, with growing pauses, until kSettle has passed
  // without a notice, and compares the key whenever the version moved.
  void Run() {
    using namespace std::chrono_literals;
    constexpr auto kFirstPause = 5ms;
    constexpr auto kLongestPause = 40ms;
    constexpr auto kSettle = 5s;
    bool looking = false;  // for commits of the notices until settle_until
    Clock::time_point settle_until;
    Clock::time_point next_look;
    auto pause = std::chrono::milliseconds(kFirstPause);
    try {
      for (;;) {
        int timeout = -1;
        if (looking)
          timeout = static_cast<int>(std::max<Clock::rep>(
              0, std::chrono::duration_cast<std::chrono::milliseconds>(next_look - Clock::now())
                     .count()));
        pollfd fds[] = {{inotify_.Get(), POLLIN, 0}, {wake_.Get(), POLLIN, 0}};
        if (poll(fds, 2, timeout) < 0 && errno != EINTR)
          throw ERegistryException(std::string("Cannot watch the settings hive: ") +
                                   std::strerror(errno));
        if (fds[1].revents != 0) return;
        const Clock::time_point now = Clock::now();
        if (HiveFilesChanged()) {
          looking = true;
          settle_until = now + kSettle;
          pause = kFirstPause;
          next_look = now + pause;
          Compare();
        } else if (looking && now >= next_look) {
          if (hive_->DataVersion() != version_) Compare();
          pause = std::min<std::chrono::milliseconds>(pause * 2, kLongestPause);
          next_look = now + pause;
          looking = now < settle_until;
        }
      }
    } catch (const std::exception& e) {
      if (on_error_) on_error_(e.what());
    }
  }

  const std::string key_;
  const store::KeyPath path_;
  const std::string file_name_;
  ChangeHandler on_change_;
  ErrorHandler on_error_;
  std::unique_ptr<store::Hive> hive_;
  FileDescriptor inotify_;
  FileDescriptor wake_;
  // For each watch of a folder, the names in it that are the hive's files.
  std::map<int, std::vector<std::string>> names_;
  // The watch of the folder of the name as given, and the name in it.
  std::pair<int, std::string> given_{-1, ""};
  // The file whose folder is watched for the log, symbolic links resolved.
  std::string followed_;
  Copy copy_;
  std::optional<std::int64_t> version_;  // the data version when copy_ was read
  std::mutex stopping_;
  std::thread thread_;
};

THiveWatcher::THiveWatcher(const std::string& file_name, const std::string& key_path,
                           ChangeHandler on_change, ErrorHandler on_error)
    : impl_(
          std::make_unique<Impl>(file_name, key_path, std::move(on_change), std::move(on_error))) {}

THiveWatcher::~THiveWatcher() = default;

void THiveWatcher::Stop() { impl_->Stop(); }

}  // namespace vcl
