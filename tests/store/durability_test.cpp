// Writes survive a killed process, and several processes share one hive.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <string>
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

}  // namespace
