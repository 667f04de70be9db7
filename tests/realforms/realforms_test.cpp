// Form files as the component framework's users have them: an options
// dialog with fonts in two character sets, a form holding a frame placed
// with `inline`, a form inheriting another, a main window with menus, and a
// data-entry form with controls of other libraries. Each loads leniently
// with the warnings a user needs, is refused by the strict reader where the
// framework refuses it, runs, lints clean, shows, and comes back byte for
// byte from a design session that changed nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/fixture.h"
#include "vcl/vcl.h"

namespace {

using ::testing::HasSubstr;
using tools_test::ToolResult;
using tools_test::ToolRunner;

struct RealForm {
  const char* file;
  // What the lenient load says on standard error, each once.
  std::vector<std::string> warnings;
  // What the strict reader refuses first.
  std::string refusal;
};

void PrintTo(const RealForm& form, std::ostream* os) { *os << form.file; }

const RealForm kForms[] = {
    {"options_dialog.form",
     {"TOptionsDlg", "the form names 4 event handlers"},
     "Cannot find the class TOptionsDlg"},
    {"address_frame_host.form",
     {"TCustomerForm",
      "TAddressFrame BillingFrame is a frame placed inline whose own form is "
      "not at hand",
      "SaveButton.OnClick = SaveButtonClick"},
     "Cannot find the class TCustomerForm"},
    {"inherited_order_dialog.form",
     {"TOrderDlg", "not at hand", "ExpressCheck.OnClick = ExpressCheckClick"},
     "Cannot find the class TOrderDlg"},
    {"main_window.form",
     {"TMainForm", "TStatusBar", "OpenButton.OnClick = OpenItemClick"},
     "Cannot find the class TMainForm"},
    {"customer_entry.form",
     {"TCustomerEntry", "TDBEdit", "TDBGrid", "TDataSource", "TQuery"},
     "Cannot find the class TCustomerEntry"},
};

std::filesystem::path FormPath(const RealForm& form) {
  return tools_test::SourceDir() / "tests" / "realforms" / "forms" / form.file;
}

std::string ReadBytes(const std::filesystem::path& path) {
  return vcl::ReadFileBytes(path.string(), "form file", vcl::kMaxFormFileBytes);
}

class RealForms : public ::testing::TestWithParam<RealForm> {
 protected:
  RealForms() { runner_.Set("INICONTROLS_HIVE", (dir_ / "hive.sqlite").string()); }
  ToolResult Run(const std::vector<std::string>& args) const { return runner_.Run(args); }

  testing_support::TempDir dir_;
  ToolRunner runner_;
};

TEST_P(RealForms, RunsWithTheWarningsAUserNeeds) {
  const ToolResult r = Run({"run", FormPath(GetParam()).string(), "--no-write"});
  ASSERT_EQ(r.status, 0) << ::testing::PrintToString(r);
  for (const std::string& warning : GetParam().warnings)
    EXPECT_THAT(r.err, HasSubstr(warning)) << ::testing::PrintToString(r);
}

TEST_P(RealForms, LintLoadsItAsRunDoes) {
  const ToolResult r = Run({"lint", FormPath(GetParam()).string()});
  EXPECT_EQ(r.status, 0) << ::testing::PrintToString(r);
}

TEST_P(RealForms, TheStrictReaderRefusesWhatTheFrameworkRefuses) {
  EXPECT_THAT([] { vcl::ReadFormFile(FormPath(GetParam()).string()); },
              ::testing::ThrowsMessage<vcl::EReadError>(HasSubstr(GetParam().refusal)));
}

TEST_P(RealForms, ADesignSessionWithoutChangeWritesTheFileBack) {
  const std::string out = (dir_ / "out.form").string();
  const ToolResult r = Run({"design", FormPath(GetParam()).string(), "-o", out});
  ASSERT_EQ(r.status, 0) << ::testing::PrintToString(r);
  EXPECT_EQ(ReadBytes(out), ReadBytes(FormPath(GetParam())));
}

// The root of a real form is of the application's own class, a stand-in
// here; what it publishes as a TForm still works, its references included,
// so the window shows its main menu.
TEST(RealFormsOfUnknownClasses, AStandInRootTakesItsMenu) {
  vcl::TFormReadOptions options;
  options.placeholders = true;
  std::vector<std::string> warnings;
  options.warnings = &warnings;
  auto root = vcl::ReadFormFile(FormPath(kForms[3]).string(), options);
  auto& form = dynamic_cast<vcl::TForm&>(*root);
  ASSERT_NE(form.GetMenu(), nullptr);
  EXPECT_EQ(form.GetMenu()->GetName(), "MainMenu");
}

#ifdef INICONTROLS_GUI_MODULES
TEST_P(RealForms, Shows) {
  const std::string png = (dir_ / "form.png").string();
  ToolRunner runner = runner_;
  runner.Set("QT_QPA_PLATFORM", "offscreen");
  const ToolResult r =
      runner.Run({"show", FormPath(GetParam()).string(), "--no-write", "--screenshot", png});
  ASSERT_EQ(r.status, 0) << ::testing::PrintToString(r);
  EXPECT_GT(std::filesystem::file_size(png), 1000U);
}
#endif

INSTANTIATE_TEST_SUITE_P(Files, RealForms, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<RealForm>& info) {
                           std::string name = info.param.file;
                           name = name.substr(0, name.find('.'));
                           std::erase(name, '_');
                           return name;
                         });

}  // namespace
