// Every save the store reports survives a crash of the system at any
// moment, in the strict model where only synced data survives: the
// write-and-sync recorder runs a helper process, and for each of its syncs
// the files a crash just after it could leave are built and opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "crash_recorder/crash_replay.h"
#include "store_test_support.h"
#include "support/temp_dir.h"
#include "vcl/exceptions.h"
#include "vcl/hive.h"

namespace {

namespace fs = std::filesystem;
using store_testing::ChildProcess;
using store_testing::ChildProgram;

constexpr const char* kStore = "Software\\Acme";

// Runs store_child `args` on the hive `hive` below `root` under the
// recorder, and returns the replay of what it did.
crash_recorder::Replay Record(const fs::path& root, const fs::path& hive,
                              const std::vector<std::string>& args, const fs::path& trace) {
  crash_recorder::Tree before = crash_recorder::TakeTree(root);
  testing_support::ScopedEnvironment environment;
  environment.Set("LD_PRELOAD", SYNC_RECORDER);
  environment.Set("INICONTROLS_SYNC_TRACE", trace.string());
  environment.Set("INICONTROLS_SYNC_ROOT", root.string());
  ChildProcess child(ChildProgram(), args, hive.string());
  while (child.ReadLine()) {
  }
  EXPECT_EQ(child.Wait(), 0);
  return crash_recorder::Replay(trace, root, std::move(before));
}

// The values a crash state's hive holds for x0..x<count-1>, "-" for missing.
std::vector<std::string> Held(const fs::path& hive, int count, const std::string& prefix) {
  std::vector<std::string> held;
  vcl::THive opened(hive.string());
  for (int i = 0; i < count; ++i) {
    const auto value = opened.ReadValue(kStore, "S", prefix + std::to_string(i));
    held.push_back(value ? value->AsString() : "-");
  }
  return held;
}

struct Scenario {
  const char* name;
  const char* hive;                                   // below the root
  std::function<void(const fs::path& hive)> prepare;  // before the record
  std::function<std::vector<std::string>(const fs::path& root)> args;
  // Checks the hive of a crash state, given what the program had printed.
  std::function<void(const fs::path& hive, const std::string& printed)> check;
};

constexpr int kWrites = 3;

// Every write the program reported as returned is there.
void AckedWritesAreThere(const fs::path& hive, const std::string& printed) {
  std::istringstream lines(printed);
  int acked = 0;
  for (std::string line; std::getline(lines, line);) ++acked;
  if (acked == 0 && !fs::exists(hive)) return;
  const std::vector<std::string> held = Held(hive, kWrites, "x");
  for (int i = 0; i < acked; ++i)
    EXPECT_EQ(held[static_cast<std::size_t>(i)], "value-" + std::to_string(i)) << "x" << i;
}

void WriteBefore(const fs::path& hive) {
  ChildProcess child(ChildProgram(), {"write-many", kStore, "S", "old", "2"}, hive.string());
  ASSERT_EQ(child.Wait(), 0);
}

const Scenario kScenarios[] = {
    {"the first save, which makes the hive and its folders", "new/folders/hive.sqlite",
     [](const fs::path&) {},
     [](const fs::path&) -> std::vector<std::string> {
       return {"write-acked", kStore, "S", "x", std::to_string(kWrites)};
     },
     AckedWritesAreThere},
    {"saves to a hive that exists", "hive.sqlite", WriteBefore,
     [](const fs::path&) -> std::vector<std::string> {
       return {"write-acked", kStore, "S", "x", std::to_string(kWrites)};
     },
     AckedWritesAreThere},
    {"an import, all of it or nothing", "hive.sqlite", WriteBefore,
     [](const fs::path& root) -> std::vector<std::string> {
       std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Acme\\S]\n";
       for (int i = 0; i < 50; ++i)
         text += "\"i" + std::to_string(i) + "\"=\"" + std::string(300, 'v') + "\"\n";
       testing_support::WriteFile(root.parent_path() / "import.reg", text);
       return {"import", (root.parent_path() / "import.reg").string()};
     },
     [](const fs::path& hive, const std::string& printed) {
       const std::vector<std::string> held = Held(hive, 50, "i");
       const auto present = std::count(held.begin(), held.end(), std::string(300, 'v'));
       EXPECT_TRUE(present == 0 || present == 50) << present << " of 50 imported values";
       if (printed == "imported\n") {
         EXPECT_EQ(present, 50);
       }
       EXPECT_EQ(Held(hive, 2, "old")[0], "0") << "a value from before the import";
     }},
};

TEST(CrashPointsTest, EveryReportedSaveSurvivesACrashAtAnySync) {
  for (const Scenario& scenario : kScenarios) {
    SCOPED_TRACE(scenario.name);
    testing_support::TempDir dir;
    const fs::path root = dir / "root";
    fs::create_directories(root);
    const fs::path hive = root / scenario.hive;
    scenario.prepare(hive);
    const std::vector<std::string> args = scenario.args(root);
    const crash_recorder::Replay replay = Record(root, hive, args, dir / "trace");
    ASSERT_GT(replay.Syncs(), 0u);
    for (std::size_t k = 0; k <= replay.Syncs(); ++k) {
      SCOPED_TRACE("a crash after sync " + std::to_string(k) + " of " +
                   std::to_string(replay.Syncs()));
      const fs::path state = dir / ("crash" + std::to_string(k));
      const std::string printed = replay.Crash(k, state);
      try {
        scenario.check(state / scenario.hive, printed);
      } catch (const vcl::ERegistryException& error) {
        ADD_FAILURE() << error.what();
      }
    }
  }
}

}  // namespace
