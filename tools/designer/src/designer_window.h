// DesignerWindow: the designer as a person sees it. The palette across the
// top, the structure view and the object inspector on the left, the form in
// the middle; menus for files, editing, packages and trying the form.
//
// It is the framework's active designer (vcl::TDesigner) while it lives:
// the framework's own controls go on the page "Standard", and each package
// it loads registers its own pages.
#pragma once

#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <vcl/designer.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document.h"
#include "form_view.h"
#include "inspector.h"
#include "palette_view.h"
#include "unit_functions.h"

class QMenu;

namespace inicontrols::designer {

// What the window asks a person. The defaults are Qt's dialogs; tests put
// in answers of their own.
struct Prompts {
  // A file to open or to save to; empty when cancelled.
  std::function<QString(const QString& title)> open_file;
  std::function<QString(const QString& title)> save_file;
  // A package file to load; empty when cancelled.
  std::function<QString()> package_file;
  // Whether unsaved changes are saved first: QMessageBox::Save, Discard or
  // Cancel.
  std::function<int(const QString& question)> ask_save;
  // The hive a trial run uses: an empty string for the user's own, a file
  // for a scratch hive, nothing when cancelled.
  std::function<std::optional<QString>()> choose_hive;
  // Tells of a failure (one line, in the project's message style).
  std::function<void(const QString& message)> show_error;
};

struct DesignerOptions {
  // Package files to load besides the one the tool finds.
  std::vector<std::string> packages;
  // Whether to load the package the tool finds (zanReg.so).
  bool default_package = true;
  // The form file to open; empty for a new form.
  std::string form;
  // The inicontrols program that runs a form for a trial; empty: this
  // process's own executable.
  std::string tool;
  // For scripts (a screenshot, no display): nothing is ever asked or shown
  // in a dialog; failures are only collected (Failures()) for the caller
  // to report, and unsaved changes are never saved unasked.
  bool scripted = false;
};

class DesignerWindow : public QMainWindow {
 public:
  explicit DesignerWindow(const DesignerOptions& options, QWidget* parent = nullptr);
  ~DesignerWindow() override;

  Prompts& Ask() { return prompts_; }
  Document& Doc() { return *document_; }
  PaletteView& Palette() { return *palette_; }
  FormView& View() { return *view_; }
  Inspector& PropertyInspector() { return *inspector_; }
  QTreeWidget& Structure() { return *structure_; }
  // Keeps the components whose name holds its text, with their parents.
  QLineEdit& StructureFilter() { return *structure_filter_; }
  // What lint finds in the form as it is now, one line per finding
  // ("file:line:column: component: reason"); empty while no loaded package
  // offers lint.
  QListWidget& Findings() { return *findings_; }
  // Every failure told since the window was made, in order.
  const QStringList& Failures() const { return failures_; }

  // The menu commands, also for tests.
  void NewForm();
  bool OpenForm(const QString& path = {});
  bool SaveForm();
  bool SaveFormAs(const QString& path = {});
  void CutSelection();
  void CopySelection();
  void PasteClipboard();
  // A copy of the selection beside it, without the clipboard.
  void DuplicateSelection();
  // Selects every component of the form but the form itself.
  void SelectAll();
  // The menu the form's context menu shows: the editing commands, the
  // order commands and the alignments, enabled for the selection.
  QMenu& ContextMenu();
  // Loads a package (asks for the file when empty); false on failure.
  bool LoadPackage(const QString& path = {});
  // Unloads a package this window loaded, by its file; refused, with the
  // reason told, while the form uses one of its classes.
  bool UnloadPackage(const QString& path);
  // The files of the packages loaded, in order.
  std::vector<std::string> PackageFiles() const;
  // Opens the form at run time in a window of its own, as `inicontrols
  // show` does, in a child process; returns it, or nullptr when cancelled.
  QProcess* RunForm();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct LoadedPackage {
    std::string path;
    vcl::HMODULE module;
    std::vector<vcl::TComponentClass> classes;  // what it put on the palette
    QIcon icon;                                 // its own, from its records; null when it has none
  };

  void BuildMenus();
  void RegisterFrameworkControls();
  void ShowPalette();
  void UpdateTitle();
  void RefreshStructure();
  void RefreshFindings();
  // Saves first when a person wants to; false when they cancelled.
  bool MaySpoil();
  void Fail(const QString& message);

  Prompts prompts_;
  std::string tool_;
  // The designer goes last: every component must be gone before the
  // packages that hold their classes are unloaded.
  std::unique_ptr<vcl::TDesigner> designer_;
  std::vector<LoadedPackage> packages_;
  std::unique_ptr<Document> document_;
  PaletteView* palette_;
  FormView* view_;
  Inspector* inspector_;
  QTreeWidget* structure_;
  QLineEdit* structure_filter_;
  QListWidget* findings_;
  // The component unit's lint, from the first loaded package that has it;
  // it holds a reference on that package, so it goes before an unloading.
  std::unique_ptr<UnitFunctions> lint_;
  QMenu* unload_menu_ = nullptr;
  QMenu* context_menu_ = nullptr;
  QMenu* align_menu_ = nullptr;
  QStringList failures_;
  bool structure_pending_ = false;
  bool structure_refreshing_ = false;
  std::unique_ptr<QTemporaryDir> runs_;  // the forms of trial runs
  int run_count_ = 0;
};

}  // namespace inicontrols::designer
