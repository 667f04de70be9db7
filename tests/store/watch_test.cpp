// THiveWatcher: changes made by another process are reported with their
// key, section, item and value, and nothing after the watcher is stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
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

TEST_F(WatchTest, RefusesAFolderThatCannotBeWatched) {
  const std::string file = (dir_.path() / "missing" / "hive.sqlite").string();
  EXPECT_THROW(vcl::THiveWatcher watcher(file, kStore, [](const auto&) {}),
               vcl::ERegistryException);
}

}  // namespace
