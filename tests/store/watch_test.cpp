// THiveWatcher: changes made by another process are reported with their
// key, section, item and value, and nothing after the watcher is stopped.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "store_test_support.h"
#include "support/temp_dir.h"
#include "vcl/exceptions.h"
#include "vcl/hivewatch.h"

namespace {

using namespace std::chrono_literals;
using store_testing::ChildProcess;

constexpr const char* kStore = "Software\\inicontrols\\Watched";

// Collects what a watcher reports; Wait gives up after a generous time so
// that a lost notice fails the test instead of hanging it.
class Collector {
 public:
  vcl::THiveWatcher::ChangeHandler Handler() {
    return [this](const std::vector<vcl::THiveChange>& changes) {
      std::lock_guard lock(mutex_);
      for (const auto& c : changes) changes_.push_back(c);
      changed_.notify_all();
    };
  }
  bool WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return changes_.size() >= count; });
  }
  std::vector<vcl::THiveChange> Changes() {
    std::lock_guard lock(mutex_);
    return changes_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<vcl::THiveChange> changes_;
};

// The process's default SQLite file system with each sync made slow while
// `slow` is set, so that a commit becomes visible to readers well after the
// last write of its log (and so after the last notice of that write).
class SlowSyncFileSystem {
 public:
  static inline std::atomic<bool> slow{false};

  SlowSyncFileSystem() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "slow-sync";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = real_;
    vfs_.xOpen = &Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~SlowSyncFileSystem() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  SlowSyncFileSystem(const SlowSyncFileSystem&) = delete;
  SlowSyncFileSystem& operator=(const SlowSyncFileSystem&) = delete;

 private:
  // Our file, followed in the same allocation by the real one.
  struct File {
    sqlite3_file base;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags,
                  int* out_flags) {
    auto* real_vfs = static_cast<sqlite3_vfs*>(vfs->pAppData);
    File* file = Of(f);
    const int rc = real_vfs->xOpen(real_vfs, name, file->Real(), flags, out_flags);
    file->base.pMethods = file->Real()->pMethods != nullptr ? Methods() : nullptr;
    return rc;
  }

  static const sqlite3_io_methods* Methods() {
    static const sqlite3_io_methods methods = [] {
      sqlite3_io_methods m{};
      m.iVersion = 3;
      m.xClose = [](sqlite3_file* f) { return Of(f)->Real()->pMethods->xClose(Of(f)->Real()); };
      m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
        return Of(f)->Real()->pMethods->xRead(Of(f)->Real(), p, n, at);
      };
      m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        return Of(f)->Real()->pMethods->xWrite(Of(f)->Real(), p, n, at);
      };
      m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        return Of(f)->Real()->pMethods->xTruncate(Of(f)->Real(), size);
      };
      m.xSync = [](sqlite3_file* f, int flags) {
        if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return Of(f)->Real()->pMethods->xSync(Of(f)->Real(), flags);
      };
      m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return Of(f)->Real()->pMethods->xFileSize(Of(f)->Real(), size);
      };
      m.xLock = [](sqlite3_file* f, int level) {
        return Of(f)->Real()->pMethods->xLock(Of(f)->Real(), level);
      };
      m.xUnlock = [](sqlite3_file* f, int level) {
        return Of(f)->Real()->pMethods->xUnlock(Of(f)->Real(), level);
      };
      m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return Of(f)->Real()->pMethods->xCheckReservedLock(Of(f)->Real(), out);
      };
      m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return Of(f)->Real()->pMethods->xFileControl(Of(f)->Real(), op, arg);
      };
      m.xSectorSize = [](sqlite3_file* f) {
        return Of(f)->Real()->pMethods->xSectorSize(Of(f)->Real());
      };
      m.xDeviceCharacteristics = [](sqlite3_file* f) {
        return Of(f)->Real()->pMethods->xDeviceCharacteristics(Of(f)->Real());
      };
      m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** p) {
        return Of(f)->Real()->pMethods->xShmMap(Of(f)->Real(), region, size, extend, p);
      };
      m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return Of(f)->Real()->pMethods->xShmLock(Of(f)->Real(), offset, n, flags);
      };
      m.xShmBarrier = [](sqlite3_file* f) { Of(f)->Real()->pMethods->xShmBarrier(Of(f)->Real()); };
      m.xShmUnmap = [](sqlite3_file* f, int del) {
        return Of(f)->Real()->pMethods->xShmUnmap(Of(f)->Real(), del);
      };
      m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
        return Of(f)->Real()->pMethods->xFetch(Of(f)->Real(), at, n, p);
      };
      m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
        return Of(f)->Real()->pMethods->xUnfetch(Of(f)->Real(), at, p);
      };
      return m;
    }();
    return &methods;
  }

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
};

class WatchTest : public ::testing::Test {
 protected:
  std::string Hive() const { return (dir_.path() / "hive.sqlite").string(); }
  // Another process writes prefix0 = "0" (a string) and prefix1 = 1 (an
  // integer) into `section` of the store.
  void WriteFromChild(const std::string& section, const std::string& prefix) {
    ChildProcess child(STORE_CHILD_PROGRAM, {"write-many", kStore, section, prefix, "2"}, Hive());
    ASSERT_EQ(child.Wait(), 0);
  }
  testing_support::TempDir dir_;
};

TEST_F(WatchTest, SeesAnotherProcesssWritesAndNothingAfterStop) {
  Collector seen;
  vcl::THiveWatcher watcher(Hive(), kStore, seen.Handler());  // the file does not exist yet
  WriteFromChild("User\\Prefs", "p");
  ASSERT_TRUE(seen.WaitFor(2));
  auto changes = seen.Changes();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].key, kStore);
  EXPECT_EQ(changes[0].section, "User\\Prefs");
  EXPECT_EQ(changes[0].item, "p0");
  EXPECT_EQ(changes[0].value, vcl::TRegValue::String("0"));
  EXPECT_EQ(changes[1].item, "p1");
  EXPECT_EQ(changes[1].value, vcl::TRegValue::Integer(1));

  watcher.Stop();
  WriteFromChild("User", "q");
  std::this_thread::sleep_for(300ms);  // longer than any notice takes to arrive
  EXPECT_EQ(seen.Changes().size(), 2u);
}

TEST_F(WatchTest, ReportsChangesAndDeletionsOfItsKeyOnly) {
  vcl::THive hive(Hive());
  hive.WriteValue(kStore, "S", "Kept", vcl::TRegValue::String("same"));
  hive.WriteValue(kStore, "S", "Changed", vcl::TRegValue::String("before"));
  hive.WriteValue(kStore, "S", "Deleted", vcl::TRegValue::String("x"));
  Collector seen;
  vcl::THiveWatcher watcher(Hive(), kStore, seen.Handler());
  hive.WriteValue("Software\\inicontrols\\Elsewhere", "S", "Ignored", vcl::TRegValue::String("y"));
  // Names compare without regard to case; the change keeps the first case.
  hive.WriteValue(kStore, "s", "CHANGED", vcl::TRegValue::String("after"));
  hive.DeleteValue(kStore, "S", "Deleted");
  ASSERT_TRUE(seen.WaitFor(2));
  std::this_thread::sleep_for(150ms);  // any late look has been taken
  auto changes = seen.Changes();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].item, "Changed");
  EXPECT_EQ(changes[0].value, vcl::TRegValue::String("after"));
  EXPECT_EQ(changes[1].item, "Deleted");
  EXPECT_FALSE(changes[1].value.has_value());
}

// The commit of a write whose log takes long to sync becomes visible well
// after the last notice of that write; the watcher still reports it.
TEST_F(WatchTest, SeesACommitThatBecomesVisibleLongAfterItsNotice) {
  // The default file layer while the test runs: the watcher's thread looks
  // at the file through it too, so it outlives the watcher.
  SlowSyncFileSystem slow_syncs;
  // Written by another process: this one keeps no connection open, so the
  // writer below opens one of its own.
  WriteFromChild("S", "Item");
  Collector seen;
  vcl::THiveWatcher watcher(Hive(), kStore, seen.Handler());
  {
    SlowSyncFileSystem::slow = true;
    vcl::THive writer(Hive());  // a connection opened through the slow file system
    writer.WriteValue(kStore, "S", "Item0", vcl::TRegValue::String("after"));
    SlowSyncFileSystem::slow = false;
    ASSERT_TRUE(seen.WaitFor(1));
  }
  const auto changes = seen.Changes();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].item, "Item0");
  EXPECT_EQ(changes[0].value, vcl::TRegValue::String("after"));
}

// A watcher opened while the process keeps a connection to the same file
// must not drop that connection's locks on it: without them, another
// process's close would take the write-ahead log and its index from under
// both, and the watcher would miss every later change.
TEST_F(WatchTest, AWatcherOpenedBesideAStoreKeepsSeeingOtherProcesses) {
  vcl::THive(Hive()).WriteValue(kStore, "S", "Mine", vcl::TRegValue::String("x"));  // kept open
  Collector seen;
  vcl::THiveWatcher watcher(Hive(), kStore, seen.Handler());
  WriteFromChild("S", "first");
  ASSERT_TRUE(seen.WaitFor(2));
  WriteFromChild("S", "second");
  ASSERT_TRUE(seen.WaitFor(4));
  EXPECT_EQ(seen.Changes()[3].item, "second1");
}

// The watcher follows the file at the name: through a symbolic link to a
// hive in another folder (where SQLite writes the log, beside the real
// file), across a backup renamed over it, its deletion and its making anew.
TEST_F(WatchTest, FollowsTheFileAtTheNameThroughALinkAndReplacements) {
  namespace fs = std::filesystem;
  const fs::path real = dir_.path() / "real" / "hive.sqlite";
  fs::create_directories(real.parent_path());
  const auto write = [](const fs::path& file, const std::string& prefix) {
    ChildProcess child(STORE_CHILD_PROGRAM, {"write-many", kStore, "S", prefix, "2"},
                       file.string());
    ASSERT_EQ(child.Wait(), 0);
  };
  write(real, "first");
  fs::create_symlink(real, Hive());
  Collector seen;
  vcl::THiveWatcher watcher(Hive(), kStore, seen.Handler());
  const auto items = [&](std::size_t from) {
    std::vector<std::string> out;
    const auto changes = seen.Changes();
    for (std::size_t i = from; i < changes.size(); ++i)
      out.push_back(changes[i].item + (changes[i].value ? "=" + changes[i].value->AsString() : ""));
    return out;
  };
  write(Hive(), "a");  // through the link
  ASSERT_TRUE(seen.WaitFor(2));
  EXPECT_EQ(items(0), (std::vector<std::string>{"a0=0", "a1=1"}));

  write(dir_.path() / "backup.sqlite", "b");
  fs::rename(dir_.path() / "backup.sqlite", real);
  ASSERT_TRUE(seen.WaitFor(8));
  EXPECT_EQ(items(2), (std::vector<std::string>{"a0", "a1", "b0=0", "b1=1", "first0", "first1"}));

  fs::remove(real);
  ASSERT_TRUE(seen.WaitFor(10));
  EXPECT_EQ(items(8), (std::vector<std::string>{"b0", "b1"}));

  write(real, "c");
  ASSERT_TRUE(seen.WaitFor(12));
  EXPECT_EQ(items(10), (std::vector<std::string>{"c0=0", "c1=1"}));
}

TEST_F(WatchTest, RefusesAFolderThatCannotBeWatched) {
  const std::string file = (dir_.path() / "missing" / "hive.sqlite").string();
  EXPECT_THROW(vcl::THiveWatcher watcher(file, kStore, [](const auto&) {}),
               vcl::ERegistryException);
}

}  // namespace
