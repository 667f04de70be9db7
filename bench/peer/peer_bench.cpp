// This library beside its peers on the same work, N = 10 to 100,000
// values: Qt's QSettings (INI format) and GLib's GKeyFile here, KDE's
// KConfig in peer_kconfig_bench (built on Qt 5, which cannot share a
// program with Qt 6). Each work is Ours<Work>/N beside Qt<Work>/N,
// GKeyFile<Work>/N and KConfig<Work>/N; report.py prints ours over each.
//
//  - Save: N edits linked to one source hold new texts, WriteValues;
//    against setting N new texts on an open settings object and saving it
//    as that peer makes a save durable by default: QSettings::sync() and
//    KConfig::sync() write a new file, sync it and rename it over the old
//    one (QSaveFile); g_key_file_save_to_file() does the same
//    (g_file_set_contents: a temporary file, fsync, rename).
//  - Load: opening the store, linking N edits and ReadValues; against a
//    fresh settings object reading N values, in a program that has read its
//    settings before. Between two loads, untimed, another program saves:
//    another connection commits a change of a value no load reads, which
//    PRAGMA data_version of a third connection confirms (the benchmark
//    stops with an error otherwise), so that the store's connection, which
//    the process keeps, drops the pages it had cached and reads the file
//    anew; QSettings' file gets a new time, so that it parses the file
//    again instead of taking what it parsed from its cache. GKeyFile and
//    KConfig keep nothing between two objects.
//  - ChangeOne: one edit of N changes and is written (TIniSource::WriteValue);
//    against setting one key of N and saving.
//  - SaveUnchanged: WriteValues of N edits that hold what is stored; against
//    setting the N values again and saving, as a program does at a dialog's
//    OK (no peer tells that nothing changed).
//  - SaveOneChanged: WriteValues of N edits of which one holds a new text;
//    against setting the N values, one of them new, and saving.
//  - MixedSave / MixedLoad: Save and Load with the six control classes in
//    turn; the peers keep the same values as texts, numbers and booleans.
//  - PlainSave / PlainLoad / PlainKeptLoad: the floor of this machine in
//    SQLite, with raw prepared statements on one table of (section, item,
//    value) set up as the hive is (support/sqlite_baseline.h): N upserts in
//    one synced transaction on an open connection; a new connection reading
//    all N rows in one read transaction, then closed (what a program's
//    first load pays); a kept connection reading the rows of the N values'
//    sections in one read transaction after another connection's commit.
//
// Values are laid out as in bench/support/linked_form.h: 100 items to a
// section, a group per section. Each benchmark's hive and files live in a
// temporary folder of their own.
#include <benchmark/benchmark.h>

#include <glib.h>

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "peer/peer_values.h"
#include "support/linked_form.h"
#include "support/sqlite_baseline.h"
#include "system/bench_folder.h"

namespace {

using bench_support::Classes;
using bench_support::LinkedForm;
using peer_bench::PeerData;
using peer_bench::PeerValue;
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
  bench_support::CommitsElsewhere other(vcl::HiveFileName(),
                                        bench_support::CommitsElsewhere::kHive);
  for (auto _ : state) {
    state.PauseTiming();
    other.Commit();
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

void OursSaveUnchanged(benchmark::State& state) {
  BenchFolder folder;
  LinkedForm form(kStore, Size(state), Classes::EditsOnly);
  form.Source().WriteValues();
  for (auto _ : state) form.Source().WriteValues();
  Count(state);
}

void OursSaveOneChanged(benchmark::State& state) {
  BenchFolder folder;
  LinkedForm form(kStore, Size(state), Classes::EditsOnly);
  form.Source().WriteValues();
  const int middle = form.Count() / 2;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    form.Set(middle, ++round);
    state.ResumeTiming();
    form.Source().WriteValues();
  }
  Count(state);
}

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

// Sets the N values of round 0, the one in the middle of `round`, and syncs.
void QtSaveMostly(benchmark::State& state, bool one_changed) {
  BenchFolder folder;
  const QtData data(Size(state), Classes::EditsOnly);
  QSettings settings(IniFile(folder), QSettings::IniFormat);
  data.Write(settings, 0);
  settings.sync();
  const std::size_t middle = data.keys.size() / 2;
  int round = 0;
  for (auto _ : state) {
    data.Write(settings, 0);
    if (one_changed) settings.setValue(data.keys[middle], data.values[++round % 2][middle]);
    settings.sync();
  }
  Count(state);
}
void QtSaveUnchanged(benchmark::State& state) { QtSaveMostly(state, false); }
void QtSaveOneChanged(benchmark::State& state) { QtSaveMostly(state, true); }

// --- GLib's GKeyFile ------------------------------------------------------

struct KeyFileDeleter {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileDeleter>;

void SetValue(GKeyFile* file, const PeerData& data, std::size_t i, int round) {
  const PeerValue& value = data.values[round % 2][i];
  const char* group = data.sections[i].c_str();
  const char* key = data.items[i].c_str();
  switch (value.kind) {
    case PeerValue::kText:
      g_key_file_set_string(file, group, key, value.text.c_str());
      break;
    case PeerValue::kNumber:
      g_key_file_set_integer(file, group, key, value.number);
      break;
    case PeerValue::kBoolean:
      g_key_file_set_boolean(file, group, key, value.boolean ? TRUE : FALSE);
      break;
  }
}

void SaveKeyFile(GKeyFile* file, const std::string& path) {
  GError* error = nullptr;
  if (!g_key_file_save_to_file(file, path.c_str(), &error)) {
    const std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("g_key_file_save_to_file: " + message);
  }
}

// Sets every value (of the round when `all_change`, else of round 0, with
// the middle one's of the round when `one_changed`) on a kept GKeyFile and
// saves it.
void KeyFileSaveWork(benchmark::State& state, Classes classes, bool all_change, bool one_changed) {
  BenchFolder folder;
  const PeerData data(Size(state), classes);
  const std::string path = folder.File("settings.keys");
  const KeyFile file(g_key_file_new());
  for (std::size_t i = 0; i < data.Count(); ++i) SetValue(file.get(), data, i, 0);
  SaveKeyFile(file.get(), path);
  const std::size_t middle = data.Count() / 2;
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (std::size_t i = 0; i < data.Count(); ++i)
      SetValue(file.get(), data, i, all_change ? round : 0);
    if (one_changed) SetValue(file.get(), data, middle, round);
    SaveKeyFile(file.get(), path);
  }
  Count(state);
}

void KeyFileLoadWork(benchmark::State& state, Classes classes) {
  BenchFolder folder;
  const PeerData data(Size(state), classes);
  const std::string path = folder.File("settings.keys");
  {
    const KeyFile file(g_key_file_new());
    for (std::size_t i = 0; i < data.Count(); ++i) SetValue(file.get(), data, i, 0);
    SaveKeyFile(file.get(), path);
  }
  for (auto _ : state) {
    const KeyFile file(g_key_file_new());
    if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_NONE, nullptr))
      throw std::runtime_error("g_key_file_load_from_file failed");
    for (std::size_t i = 0; i < data.Count(); ++i) {
      const char* group = data.sections[i].c_str();
      const char* key = data.items[i].c_str();
      switch (data.values[0][i].kind) {
        case PeerValue::kText: {
          gchar* text = g_key_file_get_string(file.get(), group, key, nullptr);
          benchmark::DoNotOptimize(text);
          g_free(text);
          break;
        }
        case PeerValue::kNumber:
          benchmark::DoNotOptimize(g_key_file_get_integer(file.get(), group, key, nullptr));
          break;
        case PeerValue::kBoolean:
          benchmark::DoNotOptimize(g_key_file_get_boolean(file.get(), group, key, nullptr));
          break;
      }
    }
  }
  Count(state);
}

void GKeyFileSave(benchmark::State& state) {
  KeyFileSaveWork(state, Classes::EditsOnly, true, false);
}
void GKeyFileLoad(benchmark::State& state) { KeyFileLoadWork(state, Classes::EditsOnly); }
void GKeyFileMixedSave(benchmark::State& state) {
  KeyFileSaveWork(state, Classes::Mixed, true, false);
}
void GKeyFileMixedLoad(benchmark::State& state) { KeyFileLoadWork(state, Classes::Mixed); }
void GKeyFileSaveUnchanged(benchmark::State& state) {
  KeyFileSaveWork(state, Classes::EditsOnly, false, false);
}
void GKeyFileSaveOneChanged(benchmark::State& state) {
  KeyFileSaveWork(state, Classes::EditsOnly, false, true);
}

void GKeyFileChangeOne(benchmark::State& state) {
  BenchFolder folder;
  const PeerData data(Size(state), Classes::EditsOnly);
  const std::string path = folder.File("settings.keys");
  const KeyFile file(g_key_file_new());
  for (std::size_t i = 0; i < data.Count(); ++i) SetValue(file.get(), data, i, 0);
  SaveKeyFile(file.get(), path);
  const std::size_t middle = data.Count() / 2;
  int round = 0;
  for (auto _ : state) {
    SetValue(file.get(), data, middle, ++round);
    SaveKeyFile(file.get(), path);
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
  for (auto _ : state) benchmark::DoNotOptimize(bench_support::SqliteBaseline::LoadAll(file));
  Count(state);
}

void PlainKeptLoad(benchmark::State& state) {
  BenchFolder folder;
  const std::string file = folder.File("plain.sqlite");
  bench_support::SqliteBaseline baseline(file);
  baseline.WriteBatch(Rows(Size(state), 0));
  std::vector<std::string> sections;
  for (int i = 0; i < Size(state); i += bench_support::kItemsPerSection)
    sections.push_back(std::string(kStore) + "\\" + bench_support::Section(i));
  bench_support::CommitsElsewhere other(file, bench_support::CommitsElsewhere::kPlain);
  for (auto _ : state) {
    state.PauseTiming();
    other.Commit();
    state.ResumeTiming();
    benchmark::DoNotOptimize(baseline.LoadSections(sections));
  }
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
BENCHMARK(OursSaveUnchanged)->Apply(Sizes);
BENCHMARK(QtSaveUnchanged)->Apply(Sizes);
BENCHMARK(OursSaveOneChanged)->Apply(Sizes);
BENCHMARK(QtSaveOneChanged)->Apply(Sizes);
BENCHMARK(GKeyFileSave)->Apply(Sizes);
BENCHMARK(GKeyFileLoad)->Apply(Sizes);
BENCHMARK(GKeyFileChangeOne)->Apply(Sizes);
BENCHMARK(GKeyFileSaveUnchanged)->Apply(Sizes);
BENCHMARK(GKeyFileSaveOneChanged)->Apply(Sizes);
BENCHMARK(GKeyFileMixedSave)->Apply(Sizes);
BENCHMARK(GKeyFileMixedLoad)->Apply(Sizes);
BENCHMARK(PlainSave)->Apply(Sizes);
BENCHMARK(PlainLoad)->Apply(Sizes);
BENCHMARK(PlainKeptLoad)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
