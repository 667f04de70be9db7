// ReadValues and WriteValues of a TIniSource with 10 to 10,000 linked
// controls of mixed classes on a file hive, each beside the raw SQLite
// baseline (support/sqlite_baseline.h) doing as many reads, or as many
// writes each in its own transaction, on a file with the same settings, and
// beside the store's own reads and writes of the same items (TRegIniFile);
// and the links themselves: a source made, its store opened, the controls
// linked and the source deleted (LinkSource), and the controls moved from
// one source to another, each unlinked from the first (RelinkSource).
//
// The controls are those of support/linked_form.h: control i is of class
// i % 6 (edit, masked edit, check box, radio button, radio group, speed
// button) and keeps its value in item I<i> of section S<i / 100>, 100 items
// a section. Every value is stored before timing
// starts, so reads find them and writes replace them.
#include <benchmark/benchmark.h>

#include <Regctrls.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench_folder.h"
#include "support/linked_form.h"
#include "support/sqlite_baseline.h"
#include "vcl/component.h"
#include "vcl/hive.h"
#include "vcl/registry.h"
#include "vcl/stdctrls.h"

namespace {

using system_bench::BenchFolder;

constexpr const char* kStore = "Software\\inicontrols\\Bench";
using bench_support::Item;
using bench_support::LinkedForm;
using bench_support::Section;
using bench_support::StoredValue;

// A form of `count` controls with every value stored once.
std::unique_ptr<LinkedForm> StoredForm(int count) {
  auto form = std::make_unique<LinkedForm>(kStore, count);
  form->Source().WriteValues();
  return form;
}

// The baseline's rows for `count` controls: the store's section path, the
// item and the value.
std::vector<std::tuple<std::string, std::string, std::string>> BaselineRows(int count) {
  std::vector<std::tuple<std::string, std::string, std::string>> rows;
  for (int i = 0; i < count; ++i)
    rows.emplace_back(std::string(kStore) + "\\" + Section(i), Item(i), StoredValue(i));
  return rows;
}

void Count(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ReadValues(benchmark::State& state) {
  BenchFolder folder;
  auto form = StoredForm(static_cast<int>(state.range(0)));
  for (auto _ : state) form->Source().ReadValues();
  Count(state);
}

void WriteValues(benchmark::State& state) {
  BenchFolder folder;
  auto form = StoredForm(static_cast<int>(state.range(0)));
  for (auto _ : state) form->Source().WriteValues();
  Count(state);
}

// The store's own operations for the same items and values: TRegIniFile
// ReadString / WriteString (WriteInteger for the radio groups), as the
// transfers call them, without the controls.
void StoreRead(benchmark::State& state) {
  BenchFolder folder;
  const int count = static_cast<int>(state.range(0));
  auto form = StoredForm(count);
  vcl::TRegIniFile& store = *form->Source().GetRegIni();
  for (auto _ : state)
    for (int i = 0; i < count; ++i) {
      if (i % 6 == 4)
        benchmark::DoNotOptimize(store.ReadInteger(Section(i), Item(i), -1));
      else
        benchmark::DoNotOptimize(store.ReadString(Section(i), Item(i), ""));
    }
  Count(state);
}

void StoreWrite(benchmark::State& state) {
  BenchFolder folder;
  const int count = static_cast<int>(state.range(0));
  auto form = StoredForm(count);
  vcl::TRegIniFile& store = *form->Source().GetRegIni();
  std::vector<std::string> values;
  for (int i = 0; i < count; ++i) values.push_back(StoredValue(i));
  for (auto _ : state)
    for (int i = 0; i < count; ++i) {
      if (i % 6 == 4)
        store.WriteInteger(Section(i), Item(i), i % 3);
      else
        store.WriteString(Section(i), Item(i), values[i]);
    }
  Count(state);
}

void BaselineRead(benchmark::State& state) {
  BenchFolder folder;
  bench_support::SqliteBaseline baseline(folder.File("baseline.sqlite"));
  const auto rows = BaselineRows(static_cast<int>(state.range(0)));
  baseline.WriteBatch(rows);
  for (auto _ : state)
    for (const auto& [section, item, value] : rows)
      benchmark::DoNotOptimize(baseline.Read(section, item));
  Count(state);
}

void BaselineWrite(benchmark::State& state) {
  BenchFolder folder;
  bench_support::SqliteBaseline baseline(folder.File("baseline.sqlite"));
  const auto rows = BaselineRows(static_cast<int>(state.range(0)));
  baseline.WriteBatch(rows);
  for (auto _ : state)
    for (const auto& [section, item, value] : rows) baseline.Write(section, item, value);
  Count(state);
}

// What a load pays besides its reads: a new source on the store, N
// controls linked to it through their IniSource, and the source deleted,
// which leaves them unlinked.
void LinkSource(benchmark::State& state) {
  BenchFolder folder;
  auto form = StoredForm(static_cast<int>(state.range(0)));
  form->DropSource();
  vcl::THive hive(vcl::HiveFileName());  // kept open, as a program keeps its store
  for (auto _ : state) {
    vcl::TComponent owner(nullptr);
    auto* source = new Regctrls::TIniSource(&owner);  // owned by owner
    source->SetIniFile(kStore);
    form->LinkAll(source);
  }
  Count(state);
}

// The N controls moved between two sources, in the order of linking: each
// leaves the list it is first in.
void RelinkSource(benchmark::State& state) {
  BenchFolder folder;
  auto form = StoredForm(static_cast<int>(state.range(0)));
  vcl::TComponent owner(nullptr);
  auto* other = new Regctrls::TIniSource(&owner);  // owned by owner
  other->SetIniFile(kStore);
  bool to_other = true;
  for (auto _ : state) {
    form->LinkAll(to_other ? other : &form->Source());
    to_other = !to_other;
  }
  form->LinkAll(&form->Source());
  Count(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(ReadValues)->Apply(Sizes);
BENCHMARK(StoreRead)->Apply(Sizes);
BENCHMARK(BaselineRead)->Apply(Sizes);
BENCHMARK(WriteValues)->Apply(Sizes);
BENCHMARK(StoreWrite)->Apply(Sizes);
BENCHMARK(BaselineWrite)->Apply(Sizes);
BENCHMARK(LinkSource)->Apply(Sizes);
BENCHMARK(RelinkSource)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
