// The main of every test binary. Before any test runs, INICONTROLS_HIVE and
// XDG_CONFIG_HOME point into a temporary folder, so that a test that forgets
// its own hive still cannot reach the user's real settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "support/temp_dir.h"

namespace {

class SafeHiveEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::make_unique<testing_support::TempDir>();
    setenv("INICONTROLS_HIVE", (dir_->path() / "default-hive.sqlite").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_->path() / "config").c_str(), 1);
  }
  void TearDown() override { dir_.reset(); }

 private:
  std::unique_ptr<testing_support::TempDir> dir_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new SafeHiveEnvironment);  // gtest owns it
  return RUN_ALL_TESTS();
}
