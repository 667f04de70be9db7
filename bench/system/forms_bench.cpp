// Forms of 10 to 100,000 components: built in code and deleted, parsing the
// text alone, loading it into components at run time (the source opens its
// store) and in design mode, deleting a loaded form, and writing the
// components back as text. Each load includes deleting the components it
// made.
//
// The form holds one TIniSource and, nested in group boxes of 10, bound
// controls of mixed classes with their usual properties, each linked to the
// source; every tenth component is a group box.
#include <benchmark/benchmark.h>

#include <Regctrls.h>

#include <memory>
#include <string>

#include "bench_folder.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/formtext.h"
#include "vcl/hive.h"
#include "vcl/stdctrls.h"
#include "vcl/streaming.h"

namespace {

using system_bench::BenchFolder;

std::string Control(int i) {
  const std::string name = "C" + std::to_string(i);
  std::string text = "    object " + name + ": ";
  const std::string bound = "      Section = 'S" + std::to_string(i / 100) + "'\n      Item = '" +
                            name + "'\n      IniSource = Store\n";
  switch (i % 6) {
    case 0:
      return text + "TIniEdit\n      Left = 8\n      Top = 16\n      Default = 'text " + name +
             "'\n" + bound + "    end\n";
    case 1:
      return text + "TIniMaskEdit\n      EditMask = '(999) 000-0000;1;_'\n" + bound + "    end\n";
    case 2:
      return text + "TIniCheckbox\n      Caption = 'Check " + name + "'\n      Default = True\n" +
             bound + "    end\n";
    case 3:
      return text + "TIniRadioButton\n      Caption = 'Radio " + name + "'\n" + bound + "    end\n";
    case 4:
      return text + "TIniRadioGroup\n      Items.Strings = (\n        'One'\n        'Two')\n" +
             "      Default = 1\n" + bound + "    end\n";
    default:
      return text + "TIniSpeedButton\n      GroupIndex = " + std::to_string(i + 1) +
             "\n      AllowAllUp = True\n" + bound + "    end\n";
  }
}

// A form of `count` components in all (the source included).
std::string FormText(int count) {
  std::string text =
      "object Settings: TForm\n  Caption = 'Bench'\n  object Store: TIniSource\n"
      "    INIFile = 'Software\\inicontrols\\FormBench'\n  end\n";
  int made = 1;
  for (int box = 0; made < count; ++box) {
    text += "  object Box" + std::to_string(box) + ": TGroupBox\n    Caption = 'Box'\n";
    ++made;
    for (int k = 0; k < 9 && made < count; ++k, ++made) text += Control(made);
    text += "  end\n";
  }
  return text + "end\n";
}

void Count(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ParseForm(benchmark::State& state) {
  const std::string text = FormText(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(vcl::ParseFormText(text));
  Count(state);
}

// The loader finds the classes in the package's class table, registered when
// the package is loaded; naming one of its classes keeps the linker from
// dropping the package as unused.
void KeepPackage() { benchmark::DoNotOptimize(&Regctrls::TIniSource::StaticClass()); }

void ReadForm(benchmark::State& state) {
  KeepPackage();
  BenchFolder folder;
  // An application has its hive open already; without this handle every
  // load would set up the connection to the file anew (about 0.5 ms).
  vcl::THive hive(folder.Hive());
  hive.CreateKey("");
  const std::string text = FormText(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(vcl::ReadFormText(text));
  Count(state);
}

void ReadFormDesigning(benchmark::State& state) {
  KeepPackage();
  BenchFolder folder;
  const std::string text = FormText(static_cast<int>(state.range(0)));
  vcl::TFormReadOptions options;
  options.designing = true;
  for (auto _ : state) benchmark::DoNotOptimize(vcl::ReadFormText(text, options));
  Count(state);
}

// The same form built in code, as an application's own code makes one:
// each control created with the form as owner, placed in its group box,
// given its name and properties and linked to the source. Deleting it is
// not timed here (see DeleteForm).
std::unique_ptr<vcl::TForm> BuildInCode(int count) {
  auto form = std::make_unique<vcl::TForm>(nullptr);
  form->SetName("Settings");
  form->SetCaption("Bench");
  auto* store = new Regctrls::TIniSource(form.get());
  store->SetName("Store");
  store->SetIniFile("Software\\inicontrols\\FormBench");
  int made = 1;
  for (int box = 0; made < count; ++box) {
    auto* group = new vcl::TGroupBox(form.get());
    group->SetName("Box" + std::to_string(box));
    group->SetParent(form.get());
    ++made;
    for (int k = 0; k < 9 && made < count; ++k, ++made) {
      const std::string name = "C" + std::to_string(made);
      const std::string section = "S" + std::to_string(made / 100);
      auto bind = [&](auto* c) {
        c->SetName(name);
        c->SetParent(group);
        c->SetSection(section);
        c->SetItem(name);
        c->SetIniSource(store);
        return c;
      };
      switch (made % 6) {
        case 0:
          bind(new Regctrls::TIniEdit(form.get()))->SetDefault("text " + name);
          break;
        case 1:
          bind(new Regctrls::TIniMaskEdit(form.get()))->SetEditMask("(999) 000-0000;1;_");
          break;
        case 2:
          bind(new Regctrls::TIniCheckbox(form.get()))->SetDefault(true);
          break;
        case 3:
          bind(new Regctrls::TIniRadioButton(form.get()));
          break;
        case 4: {
          auto* group_box = bind(new Regctrls::TIniRadioGroup(form.get()));
          group_box->GetItems().Add("One");
          group_box->GetItems().Add("Two");
          group_box->SetDefault(1);
          break;
        }
        default: {
          auto* button = bind(new Regctrls::TIniSpeedButton(form.get()));
          button->SetGroupIndex(made + 1);
          button->SetAllowAllUp(true);
        }
      }
    }
  }
  return form;
}

void BuildForm(benchmark::State& state) {
  BenchFolder folder;
  vcl::THive hive(folder.Hive());
  hive.CreateKey("");
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::unique_ptr<vcl::TForm> form = BuildInCode(count);
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
  Count(state);
}

void DeleteForm(benchmark::State& state) {
  BenchFolder folder;
  vcl::THive hive(folder.Hive());
  hive.CreateKey("");
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<vcl::TForm> form = BuildInCode(count);
    state.ResumeTiming();
    form.reset();
  }
  Count(state);
}

// Deleting a form that the loader made (in file order, each control placed
// before its properties are read), apart from loading it.
void DeleteLoadedForm(benchmark::State& state) {
  KeepPackage();
  BenchFolder folder;
  vcl::THive hive(folder.Hive());
  hive.CreateKey("");
  const std::string text = FormText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<vcl::TComponent> form = vcl::ReadFormText(text);
    state.ResumeTiming();
    form.reset();
  }
  Count(state);
}

void WriteForm(benchmark::State& state) {
  KeepPackage();
  BenchFolder folder;
  std::unique_ptr<vcl::TComponent> form =
      vcl::ReadFormText(FormText(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(vcl::WriteFormText(*form));
  Count(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(BuildForm)->Apply(Sizes);
BENCHMARK(DeleteForm)->Apply(Sizes);
BENCHMARK(ParseForm)->Apply(Sizes);
BENCHMARK(ReadForm)->Apply(Sizes);
BENCHMARK(ReadFormDesigning)->Apply(Sizes);
BENCHMARK(DeleteLoadedForm)->Apply(Sizes);
BENCHMARK(WriteForm)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
