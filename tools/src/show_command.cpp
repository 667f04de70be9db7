// inicontrols show FORM [--no-write] [--screenshot FILE.png] [--package PATH]
//
// The settings form as a person sees it: loaded at run time, every source
// read, the controls shown in a window (vcl40qt), and every source written
// when the window is closed. While the window is open it follows the store:
// a value another process changes shows at once, unless the person changed
// that control (see live_sources.h). The window comes back where it was
// last closed, kept under the first followed store key (see
// TQtForm::RememberGeometry). With --screenshot the window is rendered to a
// PNG file instead of being shown, at the form's own size, and nothing is
// written.
//
// This is the GUI module inicontrols-show.so (see gui_module.h): only this
// command loads Qt.

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <vcl/controls.h>
#include <vcl/qtform.h>
#include <vcl/streaming.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <vcl/message.h>
#include "command.h"
#include "command_line.h"
#include "gui_command.h"
#include "gui_module.h"
#include "live_sources.h"
#include "loaded_package.h"
#include "package_finder.h"
#include "run_form.h"
#include "source_methods.h"
#include "tool_error.h"
#include "unit_functions.h"
#include "whole_file.h"

namespace inicontrols {

namespace {

struct ShowOptions {
  std::string form;
  bool no_write = false;
  std::string screenshot;
  std::string package;
};

const char* const kShowFooter = R"(Examples:
  inicontrols show examples/settings.form
  inicontrols show settings.form --no-write
  inicontrols show examples/settings.form --screenshot settings.png

The window needs a display ($DISPLAY or $WAYLAND_DISPLAY) or a Qt platform
named by $QT_QPA_PLATFORM. --screenshot works without either: it then uses
Qt's offscreen platform.)";

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Settles the Qt platform before Qt starts. Raises ToolError when a window
// is asked for and there is nowhere to show it.
void ChoosePlatform(bool screenshot) {
  if (IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) return;
  if (!screenshot)
    throw ToolError(
        "Cannot open a window: there is no display (DISPLAY and WAYLAND_DISPLAY are unset); run "
        "it on a desktop, take a --screenshot instead, or name a Qt platform in QT_QPA_PLATFORM");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// Qt talks on standard error as it starts (XDG_RUNTIME_DIR not set, fonts,
// a display it cannot reach). None of that is printed on its own: the lines
// are kept, and shown only inside the one message of a failure. Qt ends the
// process on a fatal message, so that message is the tool's last word.
std::vector<std::string> g_qt_said;

std::string QtSaid() {
  std::string said;
  for (const std::string& line : g_qt_said) said += (said.empty() ? "" : "; ") + line;
  return said;
}

void OnQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  std::string line = message.simplified().toStdString();  // one line, as every message
  if (type != QtFatalMsg) {
    if (g_qt_said.size() < 20) g_qt_said.push_back(std::move(line));
    return;
  }
  std::string earlier = QtSaid();
  std::cerr << "inicontrols: Cannot open a window: " << line
            << (earlier.empty() ? "" : " (Qt said before: " + earlier + ")") << std::endl;
  std::_Exit(1);
}

vcl::TWinControl& WindowRoot(vcl::TComponent& root, const std::string& file) {
  auto* window = dynamic_cast<vcl::TWinControl*>(&root);
  if (window == nullptr)
    throw ToolError("Cannot show " + vcl::QuoteForMessage(file) + ": its root " +
                    vcl::ComponentForMessage(root) +
                    " cannot hold controls; show needs a form (or another window control)");
  return *window;
}

void Show(const ShowOptions& options) {
  ChoosePlatform(!options.screenshot.empty());
  qInstallMessageHandler(OnQtMessage);

  LoadedPackage package(FindPackage(options.package));
  {
    int argc = 1;
    char name[] = "inicontrols";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    const UnitFunctions unit(package.Path());
    std::unique_ptr<vcl::TComponent> form = LoadRunForm(options.form);
    vcl::TWinControl& root = WindowRoot(*form, options.form);
    std::vector<vcl::TComponent*> sources = SourcesOf(*form);
    // A screenshot is taken of the values as read, at once; a window follows
    // the store until it is closed.
    std::unique_ptr<LiveSources> live;
    if (options.screenshot.empty())
      live = std::make_unique<LiveSources>(
          sources, unit.Kinds(), [&unit](vcl::TComponent& source) { return unit.Inspect(source); },
          [](const std::string& message) { std::cerr << "inicontrols: " << message << std::endl; });
    else
      for (vcl::TComponent* source : sources) SourceMethods::ReadValues(*source);
    for (vcl::TComponent* source : sources) WarnOfEmptyIniFile(*source, package.Path());

    vcl::TQtForm window(root);
    window.SetOnError([](const std::exception& error) {
      std::cerr << "inicontrols: " << error.what() << std::endl;
    });
    if (!options.screenshot.empty()) {
      // Encoded here and written as every output of the tool is, so that
      // "-" is standard output and a FIFO or a symbolic link is refused.
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      if (!window.Grab().save(&buffer, "PNG"))
        throw ToolError("Cannot save the screenshot of " + vcl::ComponentForMessage(root) + " to " +
                        vcl::QuoteForMessage(options.screenshot) + ": Qt cannot encode it as PNG");
      WriteOutput(options.screenshot,
                  std::string_view(png.constData(), static_cast<std::size_t>(png.size())),
                  "screenshot");
    } else {
      if (!options.no_write && !live->Keys().empty()) {
        try {
          window.RememberGeometry(live->Keys().front());
        } catch (const std::exception& error) {
          Warn(std::string("Cannot keep the window's place and size: ") + error.what());
        }
      }
      window.Show();
      QApplication::exec();
      live->Stop();  // what the person leaves in the window is what is written
      if (!options.no_write)
        for (vcl::TComponent* source : sources) SourceMethods::WriteValues(*source);
    }
  }  // the window, the form and Qt go before the package that holds the classes
  package.Unload();
}

void DefineShowCommand(CLI::App* show, CommandAction& selected) {
  auto options = std::make_shared<ShowOptions>();
  show->add_option("FORM", options->form, "The form file")->required();
  show->add_flag("--no-write", options->no_write, "Store nothing when the window is closed");
  show->add_option("--screenshot", options->screenshot,
                   "Render the window to this PNG file (- for standard output) and exit, "
                   "without a display and without writing")
      ->type_name("FILE.png");
  show->add_option("--package", options->package,
                   "The package zanReg.so to load; overrides $INICONTROLS_PACKAGE")
      ->type_name("PATH");
  show->footer(kShowFooter);
  show->callback([options, &selected] { selected = [options] { Show(*options); }; });
}

}  // namespace

}  // namespace inicontrols

INICONTROLS_GUI_MAIN(const char* command, int argc, char** argv) {
  using namespace inicontrols;
  if (std::string(command) != "show") {
    return ReportFailure("Cannot run " + vcl::QuoteForMessage(command) +
                         ": the module inicontrols-show.so has only the command \"show\"");
  }
  CLI::App app{GuiCommandDescription("show"), "inicontrols show"};
  CommandAction selected;
  DefineShowCommand(&app, selected);
  return RunCommandLine(app, selected, argc, argv);
}
