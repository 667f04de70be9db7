// Several processes load and save forms on one hive at once. No save fails
// or is refused, each load reads back what the same process saved before,
// and each process's last save is in the hive at the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bound_form.h"
#include "child_process.h"
#include "support/raw_hive.h"
#include "support/temp_dir.h"
#include "vcl/streaming.h"

namespace reliability {
namespace {

using testing_support::IntegrityCheck;

constexpr int kProcesses = 4;
constexpr int kControls = 60;
constexpr int kMilliseconds = 3000;

TEST(LoadTest, ProcessesSavingAtOnceLoseNothing) {
  testing_support::ScopedHive hive;  // made by the first process to save
  std::vector<std::string> forms, errors;
  for (int p = 0; p < kProcesses; ++p) {
    BoundFormLayout layout;
    layout.controls = kControls;
    layout.section = "Load\\P" + std::to_string(p);  // one store, a section each
    forms.push_back(BoundFormText(layout));
    testing_support::WriteFile(hive.dir() / ("p" + std::to_string(p) + ".form"), forms.back());
    errors.push_back((hive.dir() / ("p" + std::to_string(p) + ".err")).string());
  }
  std::vector<std::unique_ptr<ChildProcess>> children;
  for (int p = 0; p < kProcesses; ++p)
    children.push_back(std::make_unique<ChildProcess>(
        ChildProgram(),
        std::vector<std::string>{"load-save",
                                 (hive.dir() / ("p" + std::to_string(p) + ".form")).string(),
                                 std::to_string(kMilliseconds)},
        hive.file(), errors[p]));

  std::vector<long> last(kProcesses, -1);
  for (int p = 0; p < kProcesses; ++p) {
    const auto line = children[p]->ReadLine();
    EXPECT_EQ(children[p]->Wait(), 0)
        << "process " << p << ": " << testing_support::ReadFile(errors[p]);
    EXPECT_EQ(testing_support::ReadFile(errors[p]), "") << "process " << p;
    ASSERT_TRUE(line.has_value()) << "process " << p << " reported nothing";
    last[p] = std::stol(*line);
    EXPECT_GT(last[p], 0) << "process " << p << " saved nothing";
  }
  EXPECT_EQ(IntegrityCheck(hive.file()), "ok");
  for (int p = 0; p < kProcesses; ++p) {
    std::unique_ptr<vcl::TComponent> form = vcl::ReadFormText(forms[p]);
    ReadAll(*form);
    EXPECT_EQ(Observed(BoundControls(*form)), Expected(kControls, last[p])) << "process " << p;
  }
}

}  // namespace
}  // namespace reliability
