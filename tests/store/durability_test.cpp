// Writes survive a killed process, and several processes share one hive.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "store_test_support.h"
#include "support/raw_hive.h"
#include "support/temp_dir.h"
#include "vcl/registry.h"

namespace {

using store_testing::ChildProcess;
using store_testing::ChildProgram;
using store_testing::Numbered;

TEST(DurabilityTest, EveryWriteReportedBeforeAKillIsThere) {
  testing_support::ScopedHive hive;
  // Each round kills a writer at another moment; later rounds start on the
  // log the killed one left behind.
  for (int round = 0; round < 3; ++round) {
    const std::string section = Numbered("Loop", round);
    std::vector<long> reported;
    {
      ChildProcess child(ChildProgram(), {"write-loop", "Crash", section}, hive.file());
      while (reported.size() < 300u + 50u * round) {
        const auto line = child.ReadLine();
        ASSERT_TRUE(line.has_value()) << "the writer stopped early";
        reported.push_back(std::stol(*line));
      }
      child.Kill();
      // Whatever it printed before it died was written before that.
      while (const auto line = child.ReadLine()) reported.push_back(std::stol(*line));
      EXPECT_EQ(child.Wait(), -SIGKILL);
    }
    EXPECT_EQ(testing_support::IntegrityCheck(hive.file()), "ok");
    vcl::TRegIniFile store("Crash");
    for (const long i : reported)
      ASSERT_EQ(store.ReadString(section, Numbered("item", i), "missing"), Numbered("value-", i))
          << "round " << round;
    store.WriteString(section, "after", "the hive still takes writes");
    EXPECT_TRUE(store.ValueExists(section, "after"));
  }
}

TEST(DurabilityTest, ConcurrentWritersAllArriveAndNoneFails) {
  constexpr int kWriters = 6;
  constexpr int kWrites = 150;
  // The hive does not exist yet: the writers also race to create it.
  testing_support::ScopedHive hive;
  {
    std::vector<std::unique_ptr<ChildProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
      const std::string prefix = Numbered("w", w) + "-";
      // Half share one section, so they contend for the same keys.
      const std::string section = w % 2 == 0 ? "Common" : Numbered("Own", w);
      writers.push_back(
          std::make_unique<ChildProcess>(ChildProgram(),
                                         std::vector<std::string>{"write-many", "Shared", section,
                                                                  prefix, std::to_string(kWrites)},
                                         hive.file()));
    }
    for (auto& writer : writers) EXPECT_EQ(writer->Wait(), 0);
  }
  EXPECT_EQ(testing_support::IntegrityCheck(hive.file()), "ok");
  vcl::TRegIniFile store("Shared");
  for (int w = 0; w < kWriters; ++w) {
    const std::string prefix = Numbered("w", w) + "-";
    const std::string section = w % 2 == 0 ? "Common" : Numbered("Own", w);
    for (int i = 0; i < kWrites; ++i)
      ASSERT_EQ(store.ReadInteger(section, prefix + std::to_string(i), -1), i)
          << section << " " << prefix << i;
  }
}

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using RawConnection = std::unique_ptr<sqlite3, SqliteCloser>;

RawConnection OpenRaw(const std::string& file_name) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file_name.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  RawConnection db(raw);
  if (rc != SQLITE_OK) ADD_FAILURE() << "cannot open " << file_name << ": " << sqlite3_errstr(rc);
  return db;
}

// Another program's checkpoint, held open while a reader of an older
// snapshot is still reading; SQLite answers a second checkpoint at once
// with SQLITE_BUSY instead of waiting for the first.
TEST(DurabilityTest, FlushWaitsForAnotherProgramsCheckpoint) {
  testing_support::ScopedHive hive;
  vcl::TRegIniFile store("Shared");
  store.WriteInteger("S", "before", 1);

  RawConnection reader = OpenRaw(hive.file());
  ASSERT_EQ(sqlite3_exec(reader.get(), "BEGIN; SELECT count(*) FROM sqlite_schema;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  store.WriteInteger("S", "after", 2);

  struct Held {
    sqlite3* reader;
    std::promise<void> entered;
  } held{reader.get(), {}};
  RawConnection checkpointer = OpenRaw(hive.file());
  sqlite3_busy_handler(
      checkpointer.get(),
      [](void* data, int tries) {
        auto& state = *static_cast<Held*>(data);
        if (tries == 0) state.entered.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Some while later the reader moves on, and the checkpoint ends.
        if (tries == 50) sqlite3_exec(state.reader, "COMMIT", nullptr, nullptr, nullptr);
        return 1;
      },
      &held);
  // A connection that has not read yet does not know the hive keeps a
  // write-ahead log, and its checkpoint would do nothing.
  ASSERT_EQ(sqlite3_exec(checkpointer.get(), "SELECT count(*) FROM sqlite_schema", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  std::future<void> entered = held.entered.get_future();
  std::future<int> other = std::async(std::launch::async, [&] {
    return sqlite3_wal_checkpoint_v2(checkpointer.get(), nullptr, SQLITE_CHECKPOINT_FULL, nullptr,
                                     nullptr);
  });
  ASSERT_EQ(entered.wait_for(std::chrono::seconds(10)), std::future_status::ready)
      << "the other checkpoint never waited for the reader";
  EXPECT_NO_THROW(store.Flush());
  EXPECT_EQ(other.get(), SQLITE_OK);
  EXPECT_EQ(store.ReadInteger("S", "after", 0), 2);
}

}  // namespace
