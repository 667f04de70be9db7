// A process saving a form of 1,000 bound controls is killed with SIGKILL at
// random moments. Afterwards the hive is intact and holds, for every
// control, the value of the last generation the process reported as saved,
// or, for every control alike, of the one it was saving: a walk is one
// transaction, kept whole or not at all. And a reader in another process
// only ever sees whole saves.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "bound_form.h"
#include "child_process.h"
#include "support/raw_hive.h"
#include "support/temp_dir.h"
#include "vcl/streaming.h"

namespace reliability {
namespace {

using testing_support::IntegrityCheck;

constexpr int kControls = 1000;
constexpr int kRounds = 8;

TEST(CrashTest, EveryReportedSaveSurvivesAKill) {
  testing_support::ScopedHive hive;
  BoundFormLayout layout;
  layout.controls = kControls;
  layout.section = "Crash";
  const std::string formText = BoundFormText(layout);
  const std::string formFile = (hive.dir() / "crash.form").string();
  const std::string errors = (hive.dir() / "child.err").string();
  testing_support::WriteFile(formFile, formText);

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  // A kill comes after the first save of a round, somewhere in the loop.
  std::uniform_int_distribution<int> delayMs(0, 500);
  long next = 1;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    long last = 0;
    {
      ChildProcess child(ChildProgram(), {"crash-loop", formFile, std::to_string(next)},
                         hive.file(), errors);
      const auto first = child.ReadLine();
      ASSERT_TRUE(first.has_value()) << "the saver stopped: " << testing_support::ReadFile(errors);
      last = std::stol(*first);
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
      child.Kill();
      // What it printed before it died was saved before that.
      while (const auto line = child.ReadLine()) last = std::stol(*line);
      EXPECT_EQ(child.Wait(), -SIGKILL);
    }
    ASSERT_EQ(IntegrityCheck(hive.file()), "ok");

    std::unique_ptr<vcl::TComponent> form = vcl::ReadFormText(formText);
    ReadAll(*form);
    const auto observed = Observed(BoundControls(*form));
    ASSERT_EQ(observed.size(), static_cast<std::size_t>(kControls));
    if (observed != Expected(kControls, last + 1)) {
      ASSERT_EQ(observed, Expected(kControls, last)) << "after generation " << last;
    }
    // The next round starts past anything this one may have begun.
    next = last + 2;
  }
}

TEST(CrashTest, AReaderInAnotherProcessSeesOnlyWholeSaves) {
  testing_support::ScopedHive hive;
  BoundFormLayout layout;
  layout.controls = kControls;
  layout.section = "Reader";
  const std::string formText = BoundFormText(layout);
  const std::string formFile = (hive.dir() / "reader.form").string();
  testing_support::WriteFile(formFile, formText);
  ChildProcess saver(ChildProgram(), {"crash-loop", formFile, "1"}, hive.file(),
                     (hive.dir() / "child.err").string());
  ASSERT_TRUE(saver.ReadLine().has_value()) << "the saver stopped";

  std::unique_ptr<vcl::TComponent> form = vcl::ReadFormText(formText);
  const auto controls = BoundControls(*form);
  std::set<long> generations;
  for (int read = 0; read < 40; ++read) {
    ReadAll(*form);
    // Control C0 is an edit showing "g<generation>c0".
    const std::string first = Observed(controls).front();
    const long generation = std::stol(first.substr(1));
    ASSERT_EQ(Observed(controls), Expected(kControls, generation)) << "read " << read;
    generations.insert(generation);
  }
  saver.Kill();
  // The reads met the saver at work, not one save over and over.
  EXPECT_GT(generations.size(), 1u);
}

}  // namespace
}  // namespace reliability
