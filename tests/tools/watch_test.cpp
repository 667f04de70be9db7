// inicontrols reg watch: one line for each change that another process
// makes, until SIGINT or SIGTERM ends it cleanly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "tools/fixture.h"
#include "vcl/hive.h"

namespace tools_test {
namespace {

using namespace std::chrono_literals;

// The parameter is the signal that ends the watch. A thread of the test writes to the same hive
// that the tool watches from its own process.
class WatchTest : public ToolTest, public testing::WithParamInterface<int> {
 protected:
  // Writes User\Name = "v<i>" for i = 0, 1, ... every 50 ms until stopped:
  // the watcher reports the first write after it has started, whenever
  // that is.
  void StartWriting() {
    writer_ = std::thread([this] {
      // The this-> is needed, because in its own initializer the name hive already means the new
      // local variable.
      vcl::THive hive(this->hive());
      for (int i = 0; !stop_; ++i) {
        hive.WriteValue(kPrefsKey, "User", "Name", vcl::TRegValue::String("v" + std::to_string(i)));
        std::this_thread::sleep_for(50ms);
      }
    });
  }
  // May be called twice, as the test and then the destructor do: after the first join the thread
  // is no longer joinable. The destructor's call covers a test that ends early, since destroying a
  // running std::thread ends the whole process.
  void StopWriting() {
    stop_ = true;
    if (writer_.joinable()) writer_.join();
  }
  ~WatchTest() override { StopWriting(); }

  std::atomic<bool> stop_{false};
  std::thread writer_;
};

TEST_P(WatchTest, PrintsEachChangeAndEndsCleanlyOnTheSignal) {
  testing_support::ChildProcess watch(ToolPath(), {"reg", "watch", kPrefsKey}, hive());
  StartWriting();
  std::optional<std::string> line = watch.ReadLine();
  // The writer is joined before the delete below, so no late write can bring the item back.
  StopWriting();
  ASSERT_TRUE(line.has_value());
  EXPECT_THAT(*line, testing::MatchesRegex(
                         R"(Software\\inicontrols\\ToolTest\\User "Name" = "v[0-9]+" \(string\))"));

  vcl::THive(hive()).DeleteValue(kPrefsKey, "User", "Name");
  for (line = watch.ReadLine(); line && line->find("deleted") == std::string::npos;)
    line = watch.ReadLine();  // the last writes' lines come first
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(*line, R"(Software\inicontrols\ToolTest\User "Name" deleted)");

  watch.Signal(GetParam());
  EXPECT_EQ(watch.Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, WatchTest, testing::Values(SIGINT, SIGTERM));

// With no key given, the whole path is reported as the section and "key" is empty. Each value is
// deleted right after it is written, so the first line may tell of either change, and both are
// accepted.
TEST_F(ToolTest, RegWatchJsonGivesOneObjectALine) {
  testing_support::ChildProcess watch(ToolPath(), {"reg", "watch", "--json"}, hive());
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    vcl::THive h(hive());
    while (!stop) {
      h.WriteValue(kPrefsKey, "", "Count", vcl::TRegValue::Integer(7));
      h.DeleteValue(kPrefsKey, "", "Count");
      std::this_thread::sleep_for(50ms);
    }
  });
  std::optional<std::string> line = watch.ReadLine();
  stop = true;
  // Joined before the first ASSERT, which could otherwise return while the thread is still
  // running.
  writer.join();
  ASSERT_TRUE(line.has_value());
  EXPECT_TRUE(
      *line ==
          R"({"key": "", "section": "Software\\inicontrols\\ToolTest", "item": "Count", "type": "integer", "value": 7})" ||
      *line ==
          R"({"key": "", "section": "Software\\inicontrols\\ToolTest", "item": "Count", "type": null, "value": null})")
      << *line;
  watch.Signal(SIGTERM);
  EXPECT_EQ(watch.Wait(), 0);
}

}  // namespace
}  // namespace tools_test
