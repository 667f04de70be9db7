// ReadValues and WriteValues of a TIniSource with 10 to 10,000 linked
// controls of mixed classes on a file hive, each beside the raw SQLite
// baseline (support/sqlite_baseline.h) doing as many reads, or as many
// writes each in its own transaction, on a file with the same settings, and
// beside the store's own reads and writes of the same items (TRegIniFile).
//
// Control i is of class i % 6 (edit, masked edit, check box, radio button,
// radio group, speed button) and keeps its value in item I<i> of section
// S<i / 100>, 100 items a section. Every value is stored before timing
// starts, so reads find them and writes replace them.
#include <benchmark/benchmark.h>

#include <Regctrls.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench_folder.h"
#include "support/sqlite_baseline.h"
#include "vcl/component.h"
#include "vcl/registry.h"
#include "vcl/stdctrls.h"

namespace {

using system_bench::BenchFolder;

constexpr const char* kStore = "Software\\inicontrols\\Bench";
constexpr int kItemsPerSection = 100;

std::string Section(int i) { return "S" + std::to_string(i / kItemsPerSection); }
std::string Item(int i) { return "I" + std::to_string(i); }

// The value control i holds, as the store keeps it.
std::string StoredValue(int i) {
  switch (i % 6) {
    case 0:
    case 1:
      return "value " + std::to_string(i);
    case 4:
      return std::to_string(i % 3);
    case 5:
      return i % 2 == 0 ? "Down" : "Up";
    default:
      return i % 2 == 0 ? "True" : "False";
  }
}

// A form-like owner with a source and `count` linked controls, every value
// stored once.
class LinkedForm {
 public:
  explicit LinkedForm(int count) {
    source_ = new Regctrls::TIniSource(&root_);  // owned by the root
    source_->SetIniFile(kStore);
    for (int i = 0; i < count; ++i) Add(i);
    source_->WriteValues();
  }
  Regctrls::TIniSource& Source() { return *source_; }

 private:
  template <class C>
  C* Make(int i) {
    auto* c = new C(&root_);
    c->SetSection(Section(i));
    c->SetItem(Item(i));
    c->SetIniSource(source_);  // linked in the order of i, as a form file links them
    return c;
  }
  void Add(int i) {
    const bool on = i % 2 == 0;
    switch (i % 6) {
      case 0:
        Make<Regctrls::TIniEdit>(i)->SetText(StoredValue(i));
        break;
      case 1: {
        auto* mask = Make<Regctrls::TIniMaskEdit>(i);
        mask->SetEditMask("cccccccccccc;1;_");
        mask->SetText(StoredValue(i));
        break;
      }
      case 2:
        Make<Regctrls::TIniCheckbox>(i)->SetChecked(on);
        break;
      case 3: {
        // A radio button alone on its parent, so that none switches another off.
        auto* box = new vcl::TGroupBox(&root_);
        auto* radio = Make<Regctrls::TIniRadioButton>(i);
        radio->SetParent(box);
        radio->SetChecked(on);
        break;
      }
      case 4: {
        auto* group = Make<Regctrls::TIniRadioGroup>(i);
        for (const char* item : {"a", "b", "c"}) group->GetItems().Add(item);
        group->SetItemIndex(i % 3);
        break;
      }
      default: {
        auto* speed = Make<Regctrls::TIniSpeedButton>(i);
        speed->SetGroupIndex(i + 1);
        speed->SetAllowAllUp(true);
        speed->SetDown(on);
        break;
      }
    }
  }

  vcl::TComponent root_{nullptr};
  Regctrls::TIniSource* source_ = nullptr;
};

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
  LinkedForm form(static_cast<int>(state.range(0)));
  for (auto _ : state) form.Source().ReadValues();
  Count(state);
}

void WriteValues(benchmark::State& state) {
  BenchFolder folder;
  LinkedForm form(static_cast<int>(state.range(0)));
  for (auto _ : state) form.Source().WriteValues();
  Count(state);
}

// The store's own operations for the same items and values: TRegIniFile
// ReadString / WriteString (WriteInteger for the radio groups), as the
// transfers call them, without the controls.
void StoreRead(benchmark::State& state) {
  BenchFolder folder;
  const int count = static_cast<int>(state.range(0));
  LinkedForm form(count);
  vcl::TRegIniFile& store = *form.Source().GetRegIni();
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
  LinkedForm form(count);
  vcl::TRegIniFile& store = *form.Source().GetRegIni();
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

void Sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(ReadValues)->Apply(Sizes);
BENCHMARK(StoreRead)->Apply(Sizes);
BENCHMARK(BaselineRead)->Apply(Sizes);
BENCHMARK(WriteValues)->Apply(Sizes);
BENCHMARK(StoreWrite)->Apply(Sizes);
BENCHMARK(BaselineWrite)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
