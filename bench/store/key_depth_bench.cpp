// Key operations against the depth of the key: reading a value, writing a
// value into a key that must first be made (its parents exist), and the
// registry text export of a chain of keys, at depths from 1 to the limit of
// 512 levels. A read and a write should grow with the length of the path
// only. The export of a chain writes every key's whole path, so its text,
// and the time, grow with the square of the depth: the depth limit is what
// bounds it (at 512 levels of 8-character names, about 1.2 MB).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "vcl/hive.h"
#include "vcl/regtext.h"

namespace {

namespace fs = std::filesystem;

// A hive in a fresh temporary folder, removed at the end; INICONTROLS_HIVE
// points at it, so that nothing here reaches the user's settings.
class ScratchHive {
 public:
  ScratchHive() {
    std::string pattern = (fs::temp_directory_path() / "inicontrols-bench-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = buffer.data();
    setenv("INICONTROLS_HIVE", File().c_str(), 1);
  }
  ~ScratchHive() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  ScratchHive(const ScratchHive&) = delete;
  ScratchHive& operator=(const ScratchHive&) = delete;
  std::string File() const { return (folder_ / "hive.sqlite").string(); }

 private:
  fs::path folder_;
};

// "level100\level101\...", `depth` levels of 8-character names.
std::string DeepPath(long depth) {
  std::string path;
  for (long i = 0; i < depth; ++i) {
    if (i > 0) path += '\\';
    path += "level" + std::to_string(100 + i % 900);
  }
  return path;
}

void BM_ReadAtDepth(benchmark::State& state) {
  ScratchHive scratch;
  vcl::THive hive(scratch.File());
  const std::string path = DeepPath(state.range(0));
  hive.WriteValue(path, "", "x", vcl::TRegValue::String("value"));
  for (auto _ : state) benchmark::DoNotOptimize(hive.ReadValue(path, "", "x"));
  state.counters["levels"] = static_cast<double>(state.range(0));
}

void BM_CreateKeyAtDepth(benchmark::State& state) {
  ScratchHive scratch;
  vcl::THive hive(scratch.File());
  const std::string parent = DeepPath(state.range(0) - 1);
  hive.CreateKey(parent);
  long n = 0;
  for (auto _ : state) {
    // A new last level each time: finding the parents, then one insert.
    hive.WriteValue(parent + "\\new" + std::to_string(n++), "", "x", vcl::TRegValue::Integer(1));
  }
  state.counters["levels"] = static_cast<double>(state.range(0));
}

void BM_ExportChain(benchmark::State& state) {
  ScratchHive scratch;
  vcl::THive hive(scratch.File());
  hive.WriteValue(DeepPath(state.range(0)), "", "x", vcl::TRegValue::String("value"));
  for (auto _ : state) benchmark::DoNotOptimize(vcl::ExportRegistryText(hive));
  state.counters["levels"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_ReadAtDepth)->Arg(1)->Arg(8)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateKeyAtDepth)->Arg(1)->Arg(8)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExportChain)->Arg(1)->Arg(8)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
