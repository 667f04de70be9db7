// How long a THiveWatcher takes to report a commit: a value of the watched
// key is written through the process's own connection (the watcher reads
// through one of its own, as it would another process's writes), and the
// time runs from the write's return, when the commit is on disk, to the
// watcher's call with that value. The watched key holds 10 to 10,000
// values, since the watcher compares the whole key after each notice.
//
// The goal: every change reported within 100 ms of its commit. The
// counters give the slowest delay of the run besides Google Benchmark's
// mean, and the changes not reported within 2 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "system/bench_folder.h"
#include "vcl/hive.h"
#include "vcl/hivewatch.h"
#include "vcl/registry.h"

namespace {

constexpr const char* kStore = "Software\\inicontrols\\WatchBench";
using Clock = std::chrono::steady_clock;

// The last value the watcher reported for the item "Changed", and when.
class Seen {
 public:
  void Report(const std::vector<vcl::THiveChange>& changes) {
    const Clock::time_point now = Clock::now();
    for (const vcl::THiveChange& change : changes)
      if (change.item == "Changed" && change.value) {
        std::lock_guard lock(mutex_);
        value_ = change.value->text;
        at_ = now;
        changed_.notify_all();
      }
  }

  // Waits until `value` was reported (at most 2 s) and gives the time it
  // was; Clock::time_point::max() when it never came.
  Clock::time_point WaitFor(const std::string& value) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, std::chrono::seconds(2), [&] { return value_ == value; }))
      return Clock::time_point::max();
    return at_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string value_;
  Clock::time_point at_;
};

void BM_WatcherDelay(benchmark::State& state) {
  system_bench::BenchFolder folder;
  const int values = static_cast<int>(state.range(0));
  {
    vcl::TRegIniFile store(kStore);
    vcl::TStoreTransaction fill(store, vcl::TStoreTransaction::tmWrite);
    for (int i = 0; i < values - 1; ++i)
      store.WriteString("Section" + std::to_string(i / 100), "Item" + std::to_string(i % 100),
                        "value " + std::to_string(i));
    store.WriteString("", "Changed", "start");
    fill.Commit();
  }
  Seen seen;
  vcl::THiveWatcher watcher(
      folder.Hive(), kStore,
      [&seen](const std::vector<vcl::THiveChange>& changes) { seen.Report(changes); });
  vcl::THive hive(folder.Hive());
  double slowest = 0;
  long round = 0;
  int misses = 0;
  for (auto _ : state) {
    const std::string value = "round " + std::to_string(++round);
    hive.WriteValue(kStore, "", "Changed", vcl::TRegValue::String(value));
    const Clock::time_point committed = Clock::now();
    const Clock::time_point reported = seen.WaitFor(value);
    // A change not reported within 2 s counts as 2 s, and as missed (a later
    // change's notice may still bring it).
    const bool missed = reported == Clock::time_point::max();
    if (missed) ++misses;
    // The call may come before the write returns: the notice of the
    // write-ahead log's change can beat the write's own return.
    const double seconds =
        missed ? 2.0 : std::max(0.0, std::chrono::duration<double>(reported - committed).count());
    slowest = std::max(slowest, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["slowest_ms"] = slowest * 1000;
  state.counters["missed"] = misses;
  state.counters["values"] = values;
}
BENCHMARK(BM_WatcherDelay)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
