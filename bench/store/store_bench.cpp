// Read, write and delete through TRegIniFile on hives of 100 to 100,000
// values, each beside raw prepared SQLite statements doing the same on a file
// with the same settings (support/sqlite_baseline.h).
//
// A hive of N values holds N/100 sections of 100 items in the store "Bench".
// Every operation takes the next value in a stride through all N, so that
// successive operations touch different pages of a large hive. Writes replace
// an existing value with a different one of the same length; deletes are put
// back (untimed) every 100; so the hive keeps its size. Each benchmark starts
// with both write-ahead logs emptied. ratios.py turns the JSON output into
// ratios to the baseline.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "support/sqlite_baseline.h"
#include "vcl/hive.h"
#include "vcl/registry.h"
#include "vcl/regtext.h"

namespace {

namespace fs = std::filesystem;

constexpr int kItemsPerSection = 100;
constexpr int kRestoreEvery = 100;
constexpr const char* kStore = "Bench";

std::string Padded(int number, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, number);
  return text;
}

// The names and values of a hive of `count` values, in access order.
struct Workload {
  std::vector<std::string> sections;           // below the store
  std::vector<std::string> baseline_sections;  // the same, with the store in front
  std::vector<std::string> items;
  std::vector<std::string> values;
  std::vector<std::string> changed;  // as long as `values`, but different
  std::size_t size() const { return items.size(); }
};

Workload MakeWorkload(int count) {
  Workload work;
  // A stride prime to every count visits each value once per round.
  constexpr long kStride = 7919;
  for (long k = 0; k < count; ++k) {
    const int v = static_cast<int>((k * kStride) % count);
    work.sections.push_back("Section" + Padded(v / kItemsPerSection, 4));
    work.baseline_sections.push_back(std::string(kStore) + "\\" + work.sections.back());
    work.items.push_back("Item" + Padded(v % kItemsPerSection, 2));
    work.values.push_back("value number " + Padded(v, 8) + "..");
    work.changed.push_back("value number " + Padded(v, 8) + "!!");
  }
  return work;
}

// A folder with a hive and a baseline file of `count` values, made once.
class Fixture {
 public:
  explicit Fixture(int count) : work_(MakeWorkload(count)) {
    std::string pattern = (fs::temp_directory_path() / "inicontrols-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;

    std::string text = "REGEDIT4\n";
    for (std::size_t i = 0; i < work_.size(); ++i) {
      text += "[HKEY_CURRENT_USER\\" + work_.baseline_sections[i] + "]\n";
      text += "\"" + work_.items[i] + "\"=\"" + work_.values[i] + "\"\n";
    }
    vcl::THive hive(HiveFile());
    vcl::ImportRegistryText(hive, text, "bench");
    hive.Flush();

    bench_support::SqliteBaseline baseline(BaselineFile());
    std::vector<std::tuple<std::string, std::string, std::string>> rows;
    for (std::size_t i = 0; i < work_.size(); ++i)
      rows.emplace_back(work_.baseline_sections[i], work_.items[i], work_.values[i]);
    baseline.WriteBatch(rows);

    // Both must find what the benchmarks will look for.
    const std::size_t last = work_.size() - 1;
    const auto stored = hive.ReadValue(kStore, work_.sections[last], work_.items[last]);
    if (!stored || stored->text != work_.values[last] ||
        baseline.Read(work_.baseline_sections[last], work_.items[last]) != work_.values[last])
      throw std::runtime_error("the benchmark hives were not filled as planned");
  }
  ~Fixture() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  const Workload& work() const { return work_; }
  std::string HiveFile() const { return (folder_ / "hive.sqlite").string(); }
  std::string BaselineFile() const { return (folder_ / "baseline.sqlite").string(); }

  // Points INICONTROLS_HIVE here, as a store finds its hive.
  void UseHive() const { setenv("INICONTROLS_HIVE", HiveFile().c_str(), 1); }

  // Empties both write-ahead logs, so that every benchmark starts from the
  // same state whatever ran before it.
  void Settle() const {
    for (const std::string& file : {HiveFile(), BaselineFile()}) {
      sqlite3* db = nullptr;
      if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 10000);
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
      }
      sqlite3_close_v2(db);
    }
  }

 private:
  Workload work_;
  fs::path folder_;
};

// The fixture of `count` values, settled for the next benchmark.
Fixture& FixtureFor(int count) {
  static std::map<int, std::unique_ptr<Fixture>> fixtures;
  auto& fixture = fixtures[count];
  if (!fixture) fixture = std::make_unique<Fixture>(count);
  fixture->Settle();
  return *fixture;
}

void StoreRead(benchmark::State& state) {
  Fixture& fixture = FixtureFor(static_cast<int>(state.range(0)));
  fixture.UseHive();
  const Workload& work = fixture.work();
  vcl::TRegIniFile store(kStore);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.ReadString(work.sections[i], work.items[i], ""));
    if (++i == work.size()) i = 0;
  }
}

void BaselineRead(benchmark::State& state) {
  Fixture& fixture = FixtureFor(static_cast<int>(state.range(0)));
  const Workload& work = fixture.work();
  bench_support::SqliteBaseline baseline(fixture.BaselineFile());
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(baseline.Read(work.baseline_sections[i], work.items[i]));
    if (++i == work.size()) i = 0;
  }
}

// Writes alternate between two values of the same length, so that every
// write changes the stored bytes (SQLite writes nothing for an update that
// leaves a row as it was) while the hive keeps its size. Back at the original
// values at the end.
template <class Write>
void RunWrites(benchmark::State& state, const Workload& work, Write write) {
  std::size_t i = 0;
  bool toChanged = true;
  for (auto _ : state) {
    write(i, toChanged ? work.changed[i] : work.values[i]);
    if (++i == work.size()) {
      i = 0;
      toChanged = !toChanged;
    }
  }
  // The loop's timing has ended: put back what differs from the fixture.
  const std::size_t from = toChanged ? 0 : i;
  const std::size_t to = toChanged ? i : work.size();
  for (std::size_t k = from; k < to; ++k) write(k, work.values[k]);
}

void StoreWrite(benchmark::State& state) {
  Fixture& fixture = FixtureFor(static_cast<int>(state.range(0)));
  fixture.UseHive();
  const Workload& work = fixture.work();
  vcl::TRegIniFile store(kStore);
  RunWrites(state, work, [&](std::size_t k, const std::string& value) {
    store.WriteString(work.sections[k], work.items[k], value);
  });
}

void BaselineWrite(benchmark::State& state) {
  Fixture& fixture = FixtureFor(static_cast<int>(state.range(0)));
  const Workload& work = fixture.work();
  bench_support::SqliteBaseline baseline(fixture.BaselineFile());
  RunWrites(state, work, [&](std::size_t k, const std::string& value) {
    baseline.Write(work.baseline_sections[k], work.items[k], value);
  });
}

// Deletes in the timed loop; every kRestoreEvery deletes, and at the end,
// `restore` puts the deleted values back untimed.
template <class Delete, class Restore>
void RunDeletes(benchmark::State& state, const Workload& work, Delete remove, Restore restore) {
  std::size_t next = 0;      // the next value to delete
  std::size_t restored = 0;  // the first value deleted and not yet put back
  std::size_t pending = 0;
  const auto restorePending = [&] {
    for (std::size_t n = 0; n < pending; ++n) restore((restored + n) % work.size());
    restored = next;
    pending = 0;
  };
  for (auto _ : state) {
    remove(next);
    next = (next + 1) % work.size();
    if (++pending == kRestoreEvery) {
      state.PauseTiming();
      restorePending();
      state.ResumeTiming();
    }
  }
  restorePending();
}

void StoreDelete(benchmark::State& state) {
  Fixture& fixture = FixtureFor(static_cast<int>(state.range(0)));
  fixture.UseHive();
  const Workload& work = fixture.work();
  vcl::TRegIniFile store(kStore);
  RunDeletes(
      state, work, [&](std::size_t k) { store.DeleteKey(work.sections[k], work.items[k]); },
      [&](std::size_t k) { store.WriteString(work.sections[k], work.items[k], work.values[k]); });
}

void BaselineDelete(benchmark::State& state) {
  Fixture& fixture = FixtureFor(static_cast<int>(state.range(0)));
  const Workload& work = fixture.work();
  bench_support::SqliteBaseline baseline(fixture.BaselineFile());
  RunDeletes(
      state, work,
      [&](std::size_t k) { baseline.Delete(work.baseline_sections[k], work.items[k]); },
      [&](std::size_t k) {
        baseline.Write(work.baseline_sections[k], work.items[k], work.values[k]);
      });
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->RangeMultiplier(10)->Range(100, 100000)->UseRealTime();
}

BENCHMARK(StoreRead)->Apply(Sizes);
BENCHMARK(BaselineRead)->Apply(Sizes);
BENCHMARK(StoreWrite)->Apply(Sizes);
BENCHMARK(BaselineWrite)->Apply(Sizes);
BENCHMARK(StoreDelete)->Apply(Sizes);
BENCHMARK(BaselineDelete)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
