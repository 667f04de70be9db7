// inicontrols designer [FORM] [--package PATH]...: the visual form designer,
// a GUI module of the tool (see tools/src/gui_module.h).
#include <QApplication>

#include <vcl/message.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "designer_window.h"
#include "gui_command.h"
#include "gui_module.h"
#include "tool_error.h"

namespace inicontrols {

namespace {

struct DesignerCommand {
  std::string form;
  std::vector<std::string> packages;
};

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

void RunDesigner(const DesignerCommand& command) {
  if (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
    throw ToolError(
        "Cannot open the designer: there is no display (DISPLAY and WAYLAND_DISPLAY are unset); "
        "run it on a desktop or name a Qt platform in QT_QPA_PLATFORM");
  int argc = 1;
  char name[] = "inicontrols";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  designer::DesignerOptions options;
  options.form = command.form;
  options.packages = command.packages;
  auto window = std::make_unique<designer::DesignerWindow>(options);
  window->show();
  QApplication::exec();
}

}  // namespace

}  // namespace inicontrols

INICONTROLS_GUI_MAIN(const char* command, int argc, char** argv) {
  using namespace inicontrols;
  if (std::string(command) != "designer")
    return ReportFailure("Cannot run " + vcl::QuoteForMessage(command) +
                         ": the module inicontrols-designer.so has only the command \"designer\"");
  CLI::App app{GuiCommandDescription("designer"), "inicontrols designer"};
  auto options = std::make_shared<DesignerCommand>();
  app.add_option("FORM", options->form, "The form file to open; a new form when left out");
  app.add_option("--package", options->packages,
                 "A package to load besides zanReg.so (may be given more than once)")
      ->type_name("PATH");
  CommandAction selected;
  app.callback([options, &selected] { selected = [options] { RunDesigner(*options); }; });
  return RunCommandLine(app, selected, argc, argv);
}
