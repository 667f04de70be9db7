// inicontrols designer [FORM] [--package PATH]...: the visual form designer,
// a GUI module of the tool (see tools/src/gui_module.h).
#include <QApplication>
#include <QImageWriter>

#include <vcl/message.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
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
  std::string screenshot;
  std::string page = "INI Controls";
  std::string select;
};

// Qt talks on standard error as it starts and renders (XDG_RUNTIME_DIR not
// set, "This plugin does not support propagateSizeHints()"), which is no
// news to the user: as in show, its messages are kept and shown only in
// the message of a fatal one, which ends the process.
std::vector<std::string> g_qt_said;

void OnQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  std::string line = message.simplified().toStdString();
  if (type != QtFatalMsg) {
    if (g_qt_said.size() < 20) g_qt_said.push_back(std::move(line));
    return;
  }
  std::string earlier;
  for (const std::string& said : g_qt_said) earlier += (earlier.empty() ? "" : "; ") + said;
  std::cerr << "inicontrols: Cannot open the designer: " << line
            << (earlier.empty() ? "" : " (Qt said before: " + earlier + ")") << std::endl;
  std::_Exit(1);
}

const char* const kDesignerFooter = R"(Examples:
  inicontrols designer
  inicontrols designer examples/settings.form
  inicontrols designer examples/settings.form --select UserName
  inicontrols designer examples/settings.form --screenshot designer.png

The window needs a display ($DISPLAY or $WAYLAND_DISPLAY) or a Qt platform
named by $QT_QPA_PLATFORM. --screenshot works without either: it then uses
Qt's offscreen platform.)";

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Whether Qt draws to no screen a person sees: then no dialog may wait for
// an answer.
bool NoScreen() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr) return false;
  const std::string name(platform);
  return name.rfind("offscreen", 0) == 0 || name.rfind("minimal", 0) == 0;
}

void RunDesigner(const DesignerCommand& command) {
  const bool shot = !command.screenshot.empty();
  if (shot && !IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
    throw ToolError(
        "Cannot open the designer: there is no display (DISPLAY and WAYLAND_DISPLAY are unset); "
        "run it on a desktop or name a Qt platform in QT_QPA_PLATFORM");
  qInstallMessageHandler(OnQtMessage);
  int argc = 1;
  char name[] = "inicontrols";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  designer::DesignerOptions options;
  options.form = command.form;
  options.packages = command.packages;
  options.scripted = shot || NoScreen();
  auto window = std::make_unique<designer::DesignerWindow>(options);
  // A script learns of every failure by the exit status and the message,
  // never by a dialog no one sees; the window is not shown then.
  if (options.scripted && !window->Failures().isEmpty())
    throw ToolError(window->Failures().front().toStdString());
  window->Palette().OpenPage(QString::fromStdString(command.page));
  if (!command.select.empty()) {
    vcl::TComponent* chosen = window->Doc().Root().FindComponent(command.select);
    if (chosen == nullptr)
      throw ToolError("Cannot select " + vcl::QuoteForMessage(command.select) +
                      ": the form has no component of that name");
    window->Doc().Select({chosen});
  }
  if (!shot) {
    // Later failures on a platform without a screen still reach someone.
    if (options.scripted)
      window->Ask().show_error = [](const QString& message) {
        std::fprintf(stderr, "inicontrols: %s\n", message.toLocal8Bit().constData());
      };
    window->show();
    QApplication::exec();
    return;
  }
  // Shown for the grab without reaching a screen, so that layouts apply.
  window->setAttribute(Qt::WA_DontShowOnScreen, true);
  window->show();
  QCoreApplication::processEvents();
  QImageWriter writer(QString::fromStdString(command.screenshot), "png");
  if (!writer.write(window->grab().toImage()))
    throw ToolError("Cannot save the screenshot of the designer to " +
                    vcl::QuoteForMessage(command.screenshot) + ": " +
                    writer.errorString().toStdString() +
                    "; check that the folder exists and can be written");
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
  app.add_option("--screenshot", options->screenshot,
                 "Render the designer's window to this PNG file and exit; needs no display")
      ->type_name("FILE.png");
  app.add_option("--page", options->page, "The palette page to open (default: INI Controls)")
      ->type_name("NAME");
  app.add_option("--select", options->select, "The component to select when the form opens")
      ->type_name("NAME");
  app.footer(kDesignerFooter);
  CommandAction selected;
  app.callback([options, &selected] { selected = [options] { RunDesigner(*options); }; });
  return RunCommandLine(app, selected, argc, argv);
}
