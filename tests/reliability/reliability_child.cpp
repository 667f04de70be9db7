// The helper the reliability tests start as separate processes, on the hive
// that INICONTROLS_HIVE names. FORM is a file written by BoundFormText.
//
//   reliability_child crash-loop FORM FIRST
//       loads the form at run time and, for generation FIRST, FIRST+1, ...,
//       gives every control its value of that generation, calls WriteValues
//       and, once it has returned, prints the generation on its own line;
//       until killed.
//   reliability_child load-save FORM MILLISECONDS
//       for that long, loads the form, reads its values (which must be
//       those of the previous generation, or generation 0 at first), gives
//       the controls the next generation and saves them; then prints the
//       last generation saved and exits 0. Exits 1 with the error on
//       standard error when a call raises, 3 when a read finds other values.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "bound_form.h"
#include "vcl/streaming.h"

namespace {

using reliability::BoundControls;

int CrashLoop(const std::string& formFile, long first) {
  std::unique_ptr<vcl::TComponent> form = vcl::ReadFormFile(formFile);
  const auto controls = BoundControls(*form);
  for (long generation = first;; ++generation) {
    reliability::ApplyGeneration(controls, generation);
    reliability::WriteAll(*form);
    std::printf("%ld\n", generation);
    std::fflush(stdout);
  }
}

int LoadSave(const std::string& formFile, long milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  long generation = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    std::unique_ptr<vcl::TComponent> form = vcl::ReadFormFile(formFile);
    const auto controls = BoundControls(*form);
    reliability::ReadAll(*form);
    if (reliability::Observed(controls) !=
        reliability::Expected(static_cast<int>(controls.size()), generation)) {
      std::fprintf(stderr, "generation %ld did not read back\n", generation);
      return 3;
    }
    reliability::ApplyGeneration(controls, generation + 1);
    reliability::WriteAll(*form);
    ++generation;
  }
  std::printf("%ld\n", generation);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "crash-loop" && argc == 4) return CrashLoop(argv[2], std::atol(argv[3]));
    if (mode == "load-save" && argc == 4) return LoadSave(argv[2], std::atol(argv[3]));
    std::fprintf(stderr,
                 "usage: reliability_child crash-loop FORM FIRST | load-save FORM MILLISECONDS\n");
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "reliability_child: %s\n", error.what());
    return 1;
  }
}
