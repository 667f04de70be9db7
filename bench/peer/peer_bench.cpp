// This library beside Qt's QSettings (INI format, sync() after writing) on
// the same work, N = 10 to 100,000 values. Each pair is Ours<Work>/N and
// Qt<Work>/N; report.py prints their ratios.
//
//  - Save: N edits linked to one source hold new texts, WriteValues; against
//    setValue of N new texts on an open QSettings and sync().
//  - Load: opening the store, linking N edits and ReadValues; against a
//    fresh QSettings reading N values, in a program that has read its
//    settings before. Between two loads, untimed, the file changes as when
//    another program saves: another connection commits to the hive, so
//    that the store's connection, which the process keeps open, reads the
//    file anew (SQLite drops the pages it had cached); QSettings' file gets
//    a new time, so that it parses the file again instead of taking what it
//    parsed from its cache.
//  - ChangeOne: one edit of N changes and is written (TIniSource::WriteValue);
//    against setValue of one key on an open QSettings of N keys and sync().
//  - MixedSave / MixedLoad: Save and Load with the six control classes in
//    turn; QSettings keeps the same values as texts, numbers and booleans.
//  - PlainSave / PlainLoad: the floor of this machine for Save and Load in
//    SQLite, with raw prepared statements on one table of (section, item,
//    value) set up as the hive is (support/sqlite_baseline.h): N upserts in
//    one synced transaction on an open connection; a new connection reading
//    all N rows in one read transaction, then closed.
//
// Values are laid out as in bench/support/linked_form.h: 100 items to a
// section, a QSettings group per section. Each benchmark's hive and INI file
// live in a temporary folder of their own.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "support/linked_form.h"
#include "support/sqlite_baseline.h"
#include "system/bench_folder.h"

namespace {

using bench_support::Classes;
using bench_support::LinkedForm;
using system_bench::BenchFolder;

constexpr const char* kStore = "Software\\inicontrols\\PeerBench";

int Size(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void Count(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// --- this library ---------------------------------------------------------

void Save(benchmark::State& state, Classes classes) {
  BenchFolder folder;
  LinkedForm form(kStore, Size(state), classes);
  form.Source().WriteValues();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    form.SetAll(++round);
    state.ResumeTiming();
    form.Source().WriteValues();
  }
  Count(state);
}

void Load(benchmark::State& state, Classes classes) {
  BenchFolder folder;
  LinkedForm form(kStore, Size(state), classes);
  form.Source().WriteValues();
  form.DropSource();
  form.SetAll(1);  // so that every read changes every control
  const std::string hive = vcl::HiveFileName();
  for (auto _ : state) {
    state.PauseTiming();
    bench_support::CommitElsewhere(hive);
    state.ResumeTiming();
    vcl::TComponent owner(nullptr);
    auto* source = new Regctrls::TIniSource(&owner);  // owned by owner
    source->SetIniFile(kStore);
    form.LinkAll(source);
    source->ReadValues();
  }
  Count(state);
}

void OursSave(benchmark::State& state) { Save(state, Classes::EditsOnly); }
void OursLoad(benchmark::State& state) { Load(state, Classes::EditsOnly); }
void OursMixedSave(benchmark::State& state) { Save(state, Classes::Mixed); }
void OursMixedLoad(benchmark::State& state) { Load(state, Classes::Mixed); }

void OursChangeOne(benchmark::State& state) {
  BenchFolder folder;
  LinkedForm form(kStore, Size(state), Classes::EditsOnly);
  form.Source().WriteValues();
  const int middle = form.Count() / 2;
  int round = 0;
  for (auto _ : state) {
    form.Set(middle, ++round);
    form.Source().WriteValue(form.Control(middle));
  }
}

// --- QSettings ------------------------------------------------------------

QString Key(int i) {
  return QString::fromStdString(bench_support::Section(i) + "/" + bench_support::Item(i));
}

// The value of key i in `round`, typed as the control of the same place
// holds it.
QVariant Value(int i, int round, Classes classes) {
  if (classes == Classes::EditsOnly) return QString::fromStdString(bench_support::Text(i, round));
  const std::string text = bench_support::StoredValue(i, round);
  switch (i % 6) {
    case 0:
    case 1:
      return QString::fromStdString(text);
    case 4:
      return std::stoi(text);
    default:
      return text == "True" || text == "Down";
  }
}

struct QtData {
  QtData(int count, Classes classes) : classes(classes) {
    for (int i = 0; i < count; ++i) {
      keys.push_back(Key(i));
      for (int r = 0; r < 2; ++r) values[r].push_back(Value(i, r, classes));
    }
  }
  void Write(QSettings& settings, int round) const {
    for (std::size_t i = 0; i < keys.size(); ++i) settings.setValue(keys[i], values[round % 2][i]);
  }
  Classes classes;
  std::vector<QString> keys;
  std::vector<QVariant> values[2];
};

QString IniFile(const BenchFolder& folder) {
  return QString::fromStdString(folder.File("settings.ini"));
}

void QtSaveWork(benchmark::State& state, Classes classes) {
  BenchFolder folder;
  const QtData data(Size(state), classes);
  QSettings settings(IniFile(folder), QSettings::IniFormat);
  data.Write(settings, 0);
  settings.sync();
  int round = 0;
  for (auto _ : state) {
    data.Write(settings, ++round);
    settings.sync();
  }
  Count(state);
}

void QtLoadWork(benchmark::State& state, Classes classes) {
  BenchFolder folder;
  const QtData data(Size(state), classes);
  {
    QSettings settings(IniFile(folder), QSettings::IniFormat);
    data.Write(settings, 0);
  }
  const std::filesystem::path file = folder.File("settings.ini");
  const auto written = std::filesystem::last_write_time(file);
  int loads = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new time for the file: QSettings parses it again instead of taking
    // what it parsed in the last round from its cache.
    std::filesystem::last_write_time(file, written + std::chrono::seconds(++loads));
    state.ResumeTiming();
    QSettings settings(IniFile(folder), QSettings::IniFormat);
    for (std::size_t i = 0; i < data.keys.size(); ++i) {
      const QVariant value = settings.value(data.keys[i]);
      if (classes == Classes::Mixed && i % 6 == 4)
        benchmark::DoNotOptimize(value.toInt());
      else if (classes == Classes::Mixed && i % 6 >= 2)
        benchmark::DoNotOptimize(value.toBool());
      else
        benchmark::DoNotOptimize(value.toString());
    }
  }
  Count(state);
}

void QtSave(benchmark::State& state) { QtSaveWork(state, Classes::EditsOnly); }
void QtLoad(benchmark::State& state) { QtLoadWork(state, Classes::EditsOnly); }
void QtMixedSave(benchmark::State& state) { QtSaveWork(state, Classes::Mixed); }
void QtMixedLoad(benchmark::State& state) { QtLoadWork(state, Classes::Mixed); }

void QtChangeOne(benchmark::State& state) {
  BenchFolder folder;
  const QtData data(Size(state), Classes::EditsOnly);
  QSettings settings(IniFile(folder), QSettings::IniFormat);
  data.Write(settings, 0);
  settings.sync();
  const std::size_t middle = data.keys.size() / 2;
  int round = 0;
  for (auto _ : state) {
    settings.setValue(data.keys[middle], data.values[++round % 2][middle]);
    settings.sync();
  }
}

// --- plain SQLite: the floor ---------------------------------------------

using PlainRows = std::vector<std::tuple<std::string, std::string, std::string>>;

// The rows of N edits in `round`, keyed by the section's path as the hive
// keys them.
PlainRows Rows(int count, int round) {
  PlainRows rows;
  for (int i = 0; i < count; ++i)
    rows.emplace_back(std::string(kStore) + "\\" + bench_support::Section(i),
                      bench_support::Item(i), bench_support::Text(i, round));
  return rows;
}

void PlainSave(benchmark::State& state) {
  BenchFolder folder;
  const PlainRows rows[2] = {Rows(Size(state), 0), Rows(Size(state), 1)};
  bench_support::SqliteBaseline baseline(folder.File("plain.sqlite"));
  baseline.WriteBatch(rows[0]);
  int round = 0;
  for (auto _ : state) baseline.WriteBatch(rows[++round % 2]);
  Count(state);
}

void PlainLoad(benchmark::State& state) {
  BenchFolder folder;
  const std::string file = folder.File("plain.sqlite");
  bench_support::SqliteBaseline(file).WriteBatch(Rows(Size(state), 0));
  for (auto _ : state)
    benchmark::DoNotOptimize(bench_support::SqliteBaseline::LoadAll(file));
  Count(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(OursSave)->Apply(Sizes);
BENCHMARK(QtSave)->Apply(Sizes);
BENCHMARK(OursLoad)->Apply(Sizes);
BENCHMARK(QtLoad)->Apply(Sizes);
BENCHMARK(OursChangeOne)->Apply(Sizes);
BENCHMARK(QtChangeOne)->Apply(Sizes);
BENCHMARK(OursMixedSave)->Apply(Sizes);
BENCHMARK(QtMixedSave)->Apply(Sizes);
BENCHMARK(OursMixedLoad)->Apply(Sizes);
BENCHMARK(QtMixedLoad)->Apply(Sizes);
BENCHMARK(PlainSave)->Apply(Sizes);
BENCHMARK(PlainLoad)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
