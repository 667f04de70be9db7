// The package zanReg loaded and unloaded as an application does
// (vcl::LoadPackage / UnloadPackage), as a designer does (TDesigner, which
// also runs Register and fills the palette), and its records read without
// loading it. This program links vcl40 only, so every load maps the file
// anew and every unload unmaps it.
#include <benchmark/benchmark.h>

#include <string>

#include "vcl/designer.h"
#include "vcl/packages.h"

namespace {

const std::string kPackage = ZANREG_FILE;

void LoadUnloadPackage(benchmark::State& state) {
  for (auto _ : state) vcl::UnloadPackage(vcl::LoadPackage(kPackage));
}

void DesignerLoadUnload(benchmark::State& state) {
  vcl::TDesigner designer;
  for (auto _ : state) {
    vcl::HMODULE module = designer.LoadPackage(kPackage);
    benchmark::DoNotOptimize(designer.Palette().size());
    designer.UnloadPackage(module);
  }
}

void ReadPackageInfo(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vcl::ReadPackageInfo(kPackage));
}

BENCHMARK(LoadUnloadPackage)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DesignerLoadUnload)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ReadPackageInfo)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
