// KDE's KConfig on the works of peer_bench (see there), as a program of its
// own: KConfig is built on Qt 5, which cannot share a process with the Qt 6
// of the rest. A KConfig of the file alone (SimpleConfig: no global or
// system files cascaded), one group per section; sync() writes a new file,
// syncs it and renames it over the old one (QSaveFile), KConfig's own
// durable save. A load is a new KConfig, which parses the file, reading N
// values. Run it beside peer_bench; report.py takes both outputs.
#include <benchmark/benchmark.h>

#include <KConfig>
#include <KConfigGroup>
#include <QCoreApplication>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "peer/peer_values.h"
#include "system/bench_folder.h"

namespace {

using peer_bench::Classes;
using peer_bench::PeerData;
using peer_bench::PeerValue;
using system_bench::BenchFolder;

int Size(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void Count(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The values as KConfig takes them, with each value's group of `config`.
struct KData {
  KData(int count, Classes classes) : data(count, classes) {
    for (std::size_t i = 0; i < data.Count(); ++i) {
      keys.push_back(QString::fromStdString(data.items[i]));
      for (int r = 0; r < 2; ++r)
        texts[r].push_back(QString::fromStdString(data.values[r][i].text));
    }
  }
  // The group of each section in `config`, for value i at groups[i / 100].
  std::vector<KConfigGroup> Groups(KConfig& config) const {
    std::vector<KConfigGroup> groups;
    for (std::size_t i = 0; i < data.Count(); i += bench_support::kItemsPerSection)
      groups.push_back(config.group(QString::fromStdString(data.sections[i])));
    return groups;
  }
  void Set(std::vector<KConfigGroup>& groups, std::size_t i, int round) const {
    KConfigGroup& group = groups[i / bench_support::kItemsPerSection];
    const PeerValue& value = data.values[round % 2][i];
    switch (value.kind) {
      case PeerValue::kText:
        group.writeEntry(keys[i], texts[round % 2][i]);
        break;
      case PeerValue::kNumber:
        group.writeEntry(keys[i], value.number);
        break;
      case PeerValue::kBoolean:
        group.writeEntry(keys[i], value.boolean);
        break;
    }
  }
  PeerData data;
  std::vector<QString> keys;
  std::vector<QString> texts[2];
};

QString FileOf(const BenchFolder& folder) {
  return QString::fromStdString(folder.File("settingsrc"));
}

// Sets every value (of the round when `all_change`, else of round 0, with
// the middle one's of the round when `one_changed`) and syncs.
void SaveWork(benchmark::State& state, Classes classes, bool all_change, bool one_changed) {
  BenchFolder folder;
  const KData data(Size(state), classes);
  KConfig config(FileOf(folder), KConfig::SimpleConfig);
  std::vector<KConfigGroup> groups = data.Groups(config);
  for (std::size_t i = 0; i < data.data.Count(); ++i) data.Set(groups, i, 0);
  config.sync();
  const std::size_t middle = data.data.Count() / 2;
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (std::size_t i = 0; i < data.data.Count(); ++i) data.Set(groups, i, all_change ? round : 0);
    if (one_changed) data.Set(groups, middle, round);
    config.sync();
  }
  Count(state);
}

void LoadWork(benchmark::State& state, Classes classes) {
  BenchFolder folder;
  const KData data(Size(state), classes);
  {
    KConfig config(FileOf(folder), KConfig::SimpleConfig);
    std::vector<KConfigGroup> groups = data.Groups(config);
    for (std::size_t i = 0; i < data.data.Count(); ++i) data.Set(groups, i, 0);
    config.sync();
  }
  for (auto _ : state) {
    KConfig config(FileOf(folder), KConfig::SimpleConfig);
    const std::vector<KConfigGroup> groups = data.Groups(config);
    for (std::size_t i = 0; i < data.data.Count(); ++i) {
      const KConfigGroup& group = groups[i / bench_support::kItemsPerSection];
      switch (data.data.values[0][i].kind) {
        case PeerValue::kText:
          benchmark::DoNotOptimize(group.readEntry(data.keys[i], QString()));
          break;
        case PeerValue::kNumber:
          benchmark::DoNotOptimize(group.readEntry(data.keys[i], 0));
          break;
        case PeerValue::kBoolean:
          benchmark::DoNotOptimize(group.readEntry(data.keys[i], false));
          break;
      }
    }
  }
  Count(state);
}

void KConfigSave(benchmark::State& state) { SaveWork(state, Classes::EditsOnly, true, false); }
void KConfigLoad(benchmark::State& state) { LoadWork(state, Classes::EditsOnly); }
void KConfigMixedSave(benchmark::State& state) { SaveWork(state, Classes::Mixed, true, false); }
void KConfigMixedLoad(benchmark::State& state) { LoadWork(state, Classes::Mixed); }
void KConfigSaveUnchanged(benchmark::State& state) {
  SaveWork(state, Classes::EditsOnly, false, false);
}
void KConfigSaveOneChanged(benchmark::State& state) {
  SaveWork(state, Classes::EditsOnly, false, true);
}

void KConfigChangeOne(benchmark::State& state) {
  BenchFolder folder;
  const KData data(Size(state), Classes::EditsOnly);
  KConfig config(FileOf(folder), KConfig::SimpleConfig);
  std::vector<KConfigGroup> groups = data.Groups(config);
  for (std::size_t i = 0; i < data.data.Count(); ++i) data.Set(groups, i, 0);
  config.sync();
  const std::size_t middle = data.data.Count() / 2;
  int round = 0;
  for (auto _ : state) {
    data.Set(groups, middle, ++round);
    config.sync();
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(KConfigSave)->Apply(Sizes);
BENCHMARK(KConfigLoad)->Apply(Sizes);
BENCHMARK(KConfigChangeOne)->Apply(Sizes);
BENCHMARK(KConfigSaveUnchanged)->Apply(Sizes);
BENCHMARK(KConfigSaveOneChanged)->Apply(Sizes);
BENCHMARK(KConfigMixedSave)->Apply(Sizes);
BENCHMARK(KConfigMixedLoad)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
