// The inicontrols tool as a whole process: `run examples/settings.form
// --no-write` on a temporary hive, `reg get` of one item and `--version`,
// each started with posix_spawn and waited for. Beside them, what any
// process costs here (/bin/true) and what a program linked with vcl40 and
// nothing else costs (vcl40_only): the tool loads no more than that, and
// its package, until a command needs a window.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench_folder.h"

extern char** environ;

namespace {

using system_bench::BenchFolder;

// Runs the program with its output sent to /dev/null; raises unless it
// exits 0.
void Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
}

void ToolRun(benchmark::State& state) {
  BenchFolder folder;
  const std::vector<std::string> args{INICONTROLS_TOOL, "run",    SETTINGS_FORM,
                                      "--no-write",     "--hive", folder.Hive()};
  Spawn(args);  // the hive and the store's key exist from here on
  for (auto _ : state) Spawn(args);
}

void ToolRegGet(benchmark::State& state) {
  BenchFolder folder;
  Spawn({INICONTROLS_TOOL, "run", SETTINGS_FORM, "--hive", folder.Hive()});  // stores the values
  const std::vector<std::string> args{
      INICONTROLS_TOOL, "reg",  "get", "Software\\inicontrols\\Example", "User", "Name",
      "--hive",         folder.Hive()};
  for (auto _ : state) Spawn(args);
}

void ToolVersion(benchmark::State& state) {
  for (auto _ : state) Spawn({INICONTROLS_TOOL, "--version"});
}

void SpawnTrue(benchmark::State& state) {
  for (auto _ : state) Spawn({"/bin/true"});
}

void SpawnVcl40Only(benchmark::State& state) {
  for (auto _ : state) Spawn({VCL40_ONLY});
}

BENCHMARK(ToolRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ToolRegGet)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ToolVersion)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SpawnVcl40Only)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SpawnTrue)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
