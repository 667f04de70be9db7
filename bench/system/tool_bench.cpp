// The inicontrols tool as a whole process: `run examples/settings.form
// --no-write` on a temporary hive, `reg get` of one item and `--version`,
// each started with posix_spawn and waited for. Beside them, what any
// process costs here (/bin/true) and what a program linked with vcl40 and
// nothing else costs (vcl40_only): the tool loads no more than that, and
// its package, until a command needs a window. And the inspecting commands
// on forms of 10,000 to 1,000,000 bound controls (`run --no-write`,
// `explain` of the last control, `reset --dry-run`), whose work must grow
// in step with the controls: goals, `run --no-write` of 100,000 controls in
// under 1 s and of 1,000,000 in under 15 s.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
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
      INICONTROLS_TOOL, "reg",  "get",    "Software\\inicontrols\\Example",
      "User",           "Name", "--hive", folder.Hive()};
  for (auto _ : state) Spawn(args);
}

// A form of `count` bound controls, edits and check boxes in turn, all in
// the store's own key (no Section, which keeps a form of a million controls
// within the tool's 64 MiB limit for a form file).
std::string BigForm(const BenchFolder& folder, int count) {
  const std::string path = folder.File("big.form");
  std::ofstream out(path);
  out << "object Big: TForm\nobject S: TIniSource\nINIFile = "
         "'Software\\inicontrols\\Big'\nend\n";
  for (int i = 0; i < count; ++i)
    out << "object C" << i << (i % 2 == 0 ? ": TIniEdit" : ": TIniCheckbox") << "\nItem = 'I" << i
        << "'\nIniSource = S\nend\n";
  out << "end\n";
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
  return path;
}

// The tool with `command` (FORM: the form, LAST: its last control's name)
// on a form of state.range(0) controls, whose hive holds the values of the
// first half (written by a run of a form of half the controls), so that the
// reports tell stored values from defaults.
void Inspecting(benchmark::State& state, const std::vector<std::string>& command) {
  BenchFolder folder;
  const int count = static_cast<int>(state.range(0));
  Spawn({INICONTROLS_TOOL, "run", BigForm(folder, count / 2), "--hive", folder.Hive()});
  const std::string form = BigForm(folder, count);
  std::vector<std::string> args{INICONTROLS_TOOL};
  for (const std::string& arg : command)
    args.push_back(arg == "FORM" ? form : arg == "LAST" ? "C" + std::to_string(count - 1) : arg);
  args.insert(args.end(), {"--hive", folder.Hive()});
  for (auto _ : state) Spawn(args);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ToolRunNoWrite(benchmark::State& state) { Inspecting(state, {"run", "FORM", "--no-write"}); }
void ToolExplain(benchmark::State& state) { Inspecting(state, {"explain", "FORM", "LAST"}); }
void ToolResetDryRun(benchmark::State& state) { Inspecting(state, {"reset", "FORM", "--dry-run"}); }

void BigForms(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
  b->Iterations(1);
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
BENCHMARK(ToolRunNoWrite)->Apply(BigForms);
BENCHMARK(ToolExplain)->Apply(BigForms);
BENCHMARK(ToolResetDryRun)->Apply(BigForms);
BENCHMARK(ToolVersion)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SpawnVcl40Only)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SpawnTrue)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
