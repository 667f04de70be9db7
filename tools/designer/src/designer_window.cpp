/*
 * Builds the designer's main window around one document and connects the palette, the form view,
 * the structure tree, the findings and the inspector to it. Selections made in the tree or the
 * findings go to the document, and its change notices come back as one deferred refresh of those
 * lists. Loaded packages are recorded in one list that the palette icons, the lint, the unload
 * check and the trial run read. Failures caught here mostly pass through one method that records
 * and shows them, and questions go through replaceable prompts, so the window also works for
 * scripts.
 */
#include "designer_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <vcl/buttons.h>
#include <vcl/extctrls.h>
#include <vcl/forms.h>
#include <vcl/mask.h>
#include <vcl/module.h>
#include <vcl/packages.h>
#include <vcl/stdctrls.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "class_icons.h"
#include "package_finder.h"

namespace inicontrols::designer {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The functions keep the window pointer as the parent of their dialogs, so they must not be called
// once the window is gone. A cancelled file dialog returns an empty string, which the callers take
// as "do nothing".
Prompts DefaultPrompts(QWidget* window) {
  Prompts p;
  const QString filter = "Form files (*.form);;All files (*)";
  p.open_file = [window, filter](const QString& title) {
    return QFileDialog::getOpenFileName(window, title, {}, filter);
  };
  p.save_file = [window, filter](const QString& title) {
    return QFileDialog::getSaveFileName(window, title, {}, filter);
  };
  p.package_file = [window] {
    return QFileDialog::getOpenFileName(window, "Load a package", {},
                                        "Packages (*.so);;All files (*)");
  };
  p.ask_save = [window](const QString& question) {
    return QMessageBox::question(window, "inicontrols designer", question,
                                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                 QMessageBox::Save);
  };
  // Three results are told apart: no value cancels the run, an empty string means the user's own
  // hive, and a path names a scratch hive.
  p.choose_hive = [window]() -> std::optional<QString> {
    const QStringList choices = {"The user's own hive", "A scratch hive file ..."};
    bool ok = false;
    QString choice = QInputDialog::getItem(
        window, "Run the form", "Where the form's values are stored:", choices, 0, false, &ok);
    if (!ok) return std::nullopt;
    if (choice == choices[0]) return QString();
    // An existing hive can be picked without the overwrite question a save dialog asks by default.
    // Cancelling here cancels the whole run.
    QString file =
        QFileDialog::getSaveFileName(window, "Scratch hive", {}, "Hives (*.sqlite);;All files (*)",
                                     nullptr, QFileDialog::DontConfirmOverwrite);
    if (file.isEmpty()) return std::nullopt;
    return file;
  };
  p.show_error = [window](const QString& message) {
    QMessageBox::warning(window, "inicontrols designer", message);
  };
  return p;
}

// Prompts for scripts: nothing is asked, changes are never saved unasked,
// and failures are only collected by Fail.
Prompts ScriptedPrompts() {
  // The empty paths and the missing hive are the same values a cancelled dialog gives, so the
  // callers need no case for scripts. Discard lets MaySpoil go on without saving.
  Prompts p;
  p.open_file = [](const QString&) { return QString(); };
  p.save_file = [](const QString&) { return QString(); };
  p.package_file = [] { return QString(); };
  p.ask_save = [](const QString&) { return static_cast<int>(QMessageBox::Discard); };
  p.choose_hive = []() -> std::optional<QString> { return std::nullopt; };
  p.show_error = [](const QString&) {};
  return p;
}

// Gives packages one spelling, since they are compared as strings: from /work, "./a/../b.so"
// becomes "/work/b.so". Symbolic links are not resolved, so two links to one file remain two
// paths.
std::string Absolute(const std::string& path) {
  return std::filesystem::absolute(path).lexically_normal().string();
}

}  // namespace

// The order of the steps matters: the views need the document, the menus need the views and the
// undo stack, and packages are loaded before the form so that their classes are known when it is
// read. Failures on the way are reported through Fail and the window is still built.
DesignerWindow::DesignerWindow(const DesignerOptions& options, QWidget* parent)
    : QMainWindow(parent),
      prompts_(options.scripted ? ScriptedPrompts() : DefaultPrompts(this)),
      tool_(options.tool.empty() ? vcl::GetModuleFileName(nullptr) : options.tool),
      designer_(std::make_unique<vcl::TDesigner>()),
      document_(std::make_unique<Document>()) {
  // Done before a package is loaded, so that LoadPackage finds these classes already on the
  // palette and does not count them as the package's own.
  RegisterFrameworkControls();

  palette_ = new PaletteView(this);
  view_ = new FormView(*document_, nullptr);
  auto* scroll = new QScrollArea(this);
  // The scroll area becomes the parent of the view here. With resizing off, the view keeps its own
  // size and is scrolled when the window is smaller.
  scroll->setWidget(view_);
  scroll->setWidgetResizable(false);
  scroll->setBackgroundRole(QPalette::Dark);
  auto* centre = new QWidget(this);
  auto* column = new QVBoxLayout(centre);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(palette_);
  column->addWidget(scroll, 1);
  setCentralWidget(centre);

  auto* structure_box = new QWidget(this);
  auto* structure_column = new QVBoxLayout(structure_box);
  structure_column->setContentsMargins(0, 0, 0, 0);
  structure_filter_ = new QLineEdit(structure_box);
  structure_filter_->setPlaceholderText("Filter by name");
  structure_filter_->setClearButtonEnabled(true);
  structure_ = new QTreeWidget(structure_box);
  structure_->setHeaderLabels({"Component", "Class"});
  structure_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  structure_column->addWidget(structure_filter_);
  structure_column->addWidget(structure_, 1);
  // A change of the filter rebuilds the tree, which applies the filter as its last steps before
  // selecting.
  QObject::connect(structure_filter_, &QLineEdit::textChanged, this,
                   [this] { RefreshStructure(); });
  // A dock that can be moved, floated and made taller by the splitter
  // between it and the inspector.
  auto* structure_dock = new QDockWidget("Structure", this);
  structure_dock->setObjectName("Structure");
  structure_dock->setWidget(structure_box);
  structure_dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  addDockWidget(Qt::LeftDockWidgetArea, structure_dock);

  findings_ = new QListWidget(this);
  auto* findings_dock = new QDockWidget("Findings", this);
  findings_dock->setObjectName("Findings");
  findings_dock->setWidget(findings_);
  findings_dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  addDockWidget(Qt::BottomDockWidgetArea, findings_dock);
  QObject::connect(findings_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // RefreshFindings stores the component's name under this role. A row whose name matches no
    // component is ignored.
    const std::string name = item->data(Qt::UserRole).toString().toStdString();
    if (vcl::TComponent* c = document_->Root().FindComponent(name)) document_->Select({c});
  });

  inspector_ = new Inspector(*document_, this);
  auto* inspector_dock = new QDockWidget("Object inspector", this);
  inspector_dock->setObjectName("Inspector");
  inspector_dock->setWidget(inspector_);
  inspector_dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  addDockWidget(Qt::LeftDockWidgetArea, inspector_dock);
  splitDockWidget(structure_dock, inspector_dock, Qt::Vertical);
  structure_dock->setMinimumWidth(280);
  inspector_dock->setMinimumWidth(280);
  resizeDocks({structure_dock, inspector_dock}, {260, 500}, Qt::Vertical);

  // The chosen class goes from the palette to the view, and once the view reports a placement the
  // palette's choice is cleared, so one choice serves one placement.
  palette_->OnChosen([this](const vcl::TClassInfo* cls) { view_->SetPlacing(cls); });
  view_->OnPlaced([this] { palette_->Clear(); });
  view_->OnError([this](const std::string& message) { Fail(Q(message)); });
  // A selection in the tree (a click, Ctrl+click, the keys) selects on the form.
  QObject::connect(structure_, &QTreeWidget::itemSelectionChanged, this, [this] {
    // Clearing and refilling the tree changes its selection as well. Without this check a rebuild
    // would write its half-restored selection back to the document.
    if (structure_refreshing_) return;
    vcl::TComponent& root = document_->Root();
    std::vector<vcl::TComponent*> chosen;
    for (QTreeWidgetItem* item : structure_->selectedItems()) {
      const std::string name = item->text(0).toStdString();
      // Rows carry names, not pointers, so the component is looked up afresh. The root is compared
      // first because it has a row of its own beside the components it owns.
      vcl::TComponent* c = name == root.GetName() ? &root : root.FindComponent(name);
      if (c != nullptr) chosen.push_back(c);
    }
    // An empty tree selection leaves the form's selection alone, and an equal one is not sent
    // back, which saves a needless round of notices.
    if (!chosen.empty() && chosen != document_->Selection()) document_->Select(chosen);
  });
  // The title follows at once, but the lists wait for the event loop: three changes in one handler
  // give three title updates and one rebuild. The delay also keeps the rebuild out of the tree's
  // own selection signal, where clearing would delete items still in use.
  auto later = [this] {
    UpdateTitle();
    if (structure_pending_) return;
    structure_pending_ = true;
    QTimer::singleShot(0, this, [this] {
      // Reset before the refreshes, so that a change arriving during them queues another round
      // instead of being lost.
      structure_pending_ = false;
      RefreshStructure();
      RefreshFindings();
    });
  };
  document_->OnChanged(later);
  document_->OnReloaded(later);
  // Saving or undoing back to the saved state changes the clean state, and with it the modified
  // mark in the title.
  QObject::connect(&document_->Undo(), &QUndoStack::cleanChanged, this, [this] { UpdateTitle(); });

  BuildMenus();

  std::vector<std::string> files;
  // The default package goes first in the list, ahead of the ones named in the options. If it
  // cannot be found, the failure is reported and the rest still load.
  if (options.default_package) {
    try {
      files.push_back(FindPackage(""));
    } catch (const std::exception& e) {
      Fail(Q(e.what()));
    }
  }
  for (const std::string& file : options.packages) files.push_back(file);
  // LoadPackage reports its own failures, so one bad file does not keep the later ones from
  // loading.
  for (const std::string& file : files) LoadPackage(Q(file));
  // Needed even after the loop, since with no package loaded nothing else has put the framework's
  // own page on the palette.
  ShowPalette();

  if (!options.form.empty() && !OpenForm(Q(options.form)))
    statusBar()->showMessage("The form " + Q(options.form) +
                             " did not open (see the message); this is a new form instead");
  // Filled directly, so the window is complete before the event loop first runs a queued refresh.
  RefreshStructure();
  RefreshFindings();
  UpdateTitle();
  resize(1100, 760);
}

// Members are destroyed before the base class deletes its child widgets. Left to that order, the
// view and the inspector would outlive the document they refer to, so they are deleted by hand
// first.
DesignerWindow::~DesignerWindow() {
  // The widgets of the form, then the form, then the packages of its
  // classes. Clearing the undo stack tells of a clean state, which no
  // title needs any more.
  QObject::disconnect(&document_->Undo(), nullptr, this, nullptr);
  // Deleting a child widget also takes it off its parent, so the scroll area and the dock do not
  // delete these two again.
  delete view_;
  delete inspector_;
  document_.reset();
  // The lint may hold a package as well, so it is let go before the designer.
  lint_.reset();
  designer_.reset();
}

void DesignerWindow::RegisterFrameworkControls() {
  const vcl::TComponentClass classes[] = {
      &vcl::TLabel::StaticClass(),       &vcl::TEdit::StaticClass(),
      &vcl::TMaskEdit::StaticClass(),    &vcl::TCheckBox::StaticClass(),
      &vcl::TRadioButton::StaticClass(), &vcl::TRadioGroup::StaticClass(),
      &vcl::TGroupBox::StaticClass(),    &vcl::TPanel::StaticClass(),
      &vcl::TButton::StaticClass(),      &vcl::TSpeedButton::StaticClass(),
  };
  designer_->RegisterComponents("Standard", classes);
}

// Runs once, from the constructor, after the view and the document exist. It also makes the
// context menu and the submenus that are brought up to date when they open.
void DesignerWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->addAction("&New", QKeySequence::New, this, [this] { NewForm(); });
  file->addAction("&Open ...", QKeySequence::Open, this, [this] { OpenForm(); });
  file->addAction("&Save", QKeySequence::Save, this, [this] { SaveForm(); });
  file->addAction("Save &as ...", QKeySequence::SaveAs, this, [this] { SaveFormAs(); });
  file->addSeparator();
  file->addAction("&Run ...", QKeySequence(Qt::Key_F9), this, [this] { RunForm(); });
  file->addSeparator();
  file->addAction("&Quit", QKeySequence::Quit, this, [this] { close(); });

  QMenu* edit = menuBar()->addMenu("&Edit");
  // The undo stack enables these two actions itself and adds the text of the next command to their
  // labels.
  QAction* undo = document_->Undo().createUndoAction(this, "&Undo");
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = document_->Undo().createRedoAction(this, "&Redo");
  redo->setShortcut(QKeySequence::Redo);
  edit->addAction(undo);
  edit->addAction(redo);
  edit->addSeparator();
  QAction* cut = edit->addAction("Cu&t", QKeySequence::Cut, this, [this] { CutSelection(); });
  QAction* copy = edit->addAction("&Copy", QKeySequence::Copy, this, [this] { CopySelection(); });
  QAction* paste =
      edit->addAction("&Paste", QKeySequence::Paste, this, [this] { PasteClipboard(); });
  QAction* duplicate = edit->addAction("D&uplicate", QKeySequence(Qt::CTRL | Qt::Key_D), this,
                                       [this] { DuplicateSelection(); });
  QAction* remove = edit->addAction("&Delete", this, [this] { document_->DeleteSelection(); });
  edit->addSeparator();
  QAction* all =
      edit->addAction("Select &all", QKeySequence::SelectAll, this, [this] { SelectAll(); });

  QMenu* format = menuBar()->addMenu("F&ormat");
  align_menu_ = format->addMenu("&Align");
  using A = Document::Alignment;
  const std::pair<const char*, A> alignments[] = {
      {"&Lefts", A::Lefts},
      {"&Rights", A::Rights},
      {"&Tops", A::Tops},
      {"&Bottoms", A::Bottoms},
      {"Centres &across", A::HorizontalCentres},
      {"Centres &down", A::VerticalCentres},
      {"Same &width", A::SameWidth},
      {"Same &height", A::SameHeight},
      {"&Space evenly across", A::SpaceAcross},
      {"S&pace evenly down", A::SpaceDown},
  };
  for (const auto& [label, how] : alignments) {
    if (how == A::SameWidth || how == A::SpaceAcross) align_menu_->addSeparator();
    // A lambda cannot capture a structured binding before C++20, so the value is copied into a
    // plain variable.
    A kind = how;
    align_menu_->addAction(label, this, [this, kind] { document_->Align(kind); });
  }
  QAction* front = format->addAction("Bring to &front", this, [this] { document_->Reorder(true); });
  QAction* back = format->addAction("Send to &back", this, [this] { document_->Reorder(false); });
  format->addSeparator();
  QAction* tab_order = format->addAction("&Tab order mode (click the controls in order)");
  tab_order->setCheckable(true);
  // The action's check mark drives the mode. When the view ends the mode itself, the callback
  // below unchecks the action, which comes back here with `on` false and clears the message;
  // unchecking an unchecked action emits nothing, so the circle ends.
  QObject::connect(tab_order, &QAction::toggled, this, [this](bool on) {
    view_->SetTabOrderMode(on);
    // Drops a class waiting to be placed, since clicks on the form now set the tab order.
    if (on) palette_->Clear();
    statusBar()->showMessage(on ? "Click the controls in the order Tab is to take; Escape ends"
                                : "");
  });
  view_->OnTabOrderModeEnded([tab_order] { tab_order->setChecked(false); });

  QMenu* view = menuBar()->addMenu("&View");
  QAction* show_grid = view->addAction("Show &grid");
  show_grid->setCheckable(true);
  // Set before the signal is connected, so that taking over the view's state does not call back
  // into the view.
  show_grid->setChecked(view_->GridShown());
  QObject::connect(show_grid, &QAction::toggled, this, [this](bool on) { view_->ShowGrid(on); });
  QAction* snap = view->addAction("&Snap to grid (Alt suspends)");
  snap->setCheckable(true);
  snap->setChecked(view_->Snapping());
  QObject::connect(snap, &QAction::toggled, this, [this](bool on) { view_->SetSnapping(on); });
  QMenu* sizes = view->addMenu("Grid si&ze");
  // An action group is exclusive by default, so choosing one size unchecks the previous one. If
  // the view's size is not in the list, no entry starts out checked.
  auto* size_group = new QActionGroup(this);
  for (int size : {4, 5, 8, 10, 16}) {
    QAction* choice = sizes->addAction(QString("%1 pixels").arg(size));
    choice->setCheckable(true);
    choice->setChecked(size == view_->GridSize());
    size_group->addAction(choice);
    QObject::connect(choice, &QAction::triggered, this, [this, size] { view_->SetGridSize(size); });
  }

  context_menu_ = new QMenu(this);
  // The actions of the Edit and Format menus are used again rather than copied, so a label,
  // shortcut or handler is defined in one place.
  for (QAction* a : {cut, copy, paste, duplicate, remove}) context_menu_->addAction(a);
  context_menu_->addSeparator();
  context_menu_->addAction(all);
  context_menu_->addSeparator();
  context_menu_->addAction(front);
  context_menu_->addAction(back);
  context_menu_->addMenu(align_menu_);
  QObject::connect(context_menu_, &QMenu::aboutToShow, this, [this] { ContextMenu(); });
  view_->OnContextMenu([this](QPoint global) { ContextMenu().exec(global); });

  QMenu* packages = menuBar()->addMenu("&Packages");
  packages->addAction("&Load package ...", this, [this] { LoadPackage(); });
  unload_menu_ = packages->addMenu("&Unload package");
  // The entries are rebuilt from `packages_` whenever the menu opens, so loading and unloading
  // need not maintain it.
  QObject::connect(unload_menu_, &QMenu::aboutToShow, this, [this] {
    unload_menu_->clear();
    for (const LoadedPackage& p : packages_) {
      // The action keeps its own copy of the path, because UnloadPackage erases the record it came
      // from. The menu shows just the file name.
      const QString path = Q(p.path);
      unload_menu_->addAction(QFileInfo(path).fileName(), this,
                              [this, path] { UnloadPackage(path); });
    }
  });
}

void DesignerWindow::ShowPalette() {
  // A page shows the icon of the package whose classes it holds.
  std::map<std::string, QIcon> icons;
  for (const vcl::TPalettePage& page : designer_->Palette())
    for (const LoadedPackage& p : packages_) {
      // A package without an icon is passed over, which leaves the page to a later package. Among
      // several with icons and classes on the page, the first loaded wins, by the count check
      // below.
      if (p.icon.isNull()) continue;
      const bool its = std::any_of(page.Classes.begin(), page.Classes.end(), [&](auto cls) {
        return std::find(p.classes.begin(), p.classes.end(), cls) != p.classes.end();
      });
      if (its && icons.count(page.Name) == 0) icons[page.Name] = p.icon;
    }
  palette_->Show(designer_->Palette(), icons);
}

namespace {

// The first icon in a package's records, or a null icon.
QIcon PackageIcon(const std::string& path) {
  // Tries the icon groups in order and returns the first that decodes; a group Qt cannot read
  // gives a null image and is skipped. A package without readable records can still be loaded,
  // just without an icon.
  try {
    const vcl::TPackageInfo info = vcl::ReadPackageInfo(path);
    for (const vcl::TIconGroup& group : info.Icons) {
      const QByteArray bytes(reinterpret_cast<const char*>(group.Ico.data()),
                             static_cast<qsizetype>(group.Ico.size()));
      QImage image = QImage::fromData(bytes, "ICO");
      if (!image.isNull()) return QIcon(QPixmap::fromImage(image));
    }
  } catch (const std::exception&) {
    // No records to read: the page shows no icon.
  }
  return {};
}

}  // namespace

// Messages are kept in the order they came, so the first failure stays at the front for a caller
// that reports just one.
void DesignerWindow::Fail(const QString& message) {
  failures_ << message;
  statusBar()->showMessage(message);
  // Calling an empty std::function throws, so a prompt that was left unset is skipped.
  if (prompts_.show_error) prompts_.show_error(message);
}

void DesignerWindow::UpdateTitle() {
  const std::string& path = document_->Path();
  const QString name = path.empty() ? "Untitled" : QFileInfo(Q(path)).fileName();
  // Qt replaces "[*]" by an asterisk while the window is marked modified and by nothing otherwise.
  setWindowTitle(name + "[*] - inicontrols designer");
  setWindowModified(document_->Modified());
}

// Rebuilds the whole tree, then applies the filter and restores the document's selection. The flag
// set here silences the tree's selection handler and is cleared on the last line, so an early
// return added in between would have to clear it too.
void DesignerWindow::RefreshStructure() {
  structure_refreshing_ = true;
  structure_->clear();
  vcl::TComponent& root = document_->Root();
  std::map<const vcl::TComponent*, QTreeWidgetItem*> items;
  auto* top = new QTreeWidgetItem(structure_, {Q(root.GetName()), Q(ShownClassName(root))});
  items[&root] = top;
  // Parents come before their children in creation order almost always;
  // a second pass places the rest.
  std::vector<const vcl::TComponent*> left;
  for (int i = 0; i < root.GetComponentCount(); ++i) left.push_back(root.GetComponent(i));
  // A component is placed once its parent has a row. With C in B, B in A, and the order C, B, A,
  // the first pass places A, the second B and the third C. The limit of eight ends the loop even
  // if a parent never turns up.
  for (int pass = 0; pass < 8 && !left.empty(); ++pass) {
    std::vector<const vcl::TComponent*> later;
    for (const vcl::TComponent* c : left) {
      const vcl::TComponent* parent = c->GetParentComponent();
      // A component without a parent, such as one that is no control, hangs directly under the
      // root.
      auto it = items.find(parent == nullptr ? &root : parent);
      if (it == items.end()) {
        later.push_back(c);
        continue;
      }
      items[c] = new QTreeWidgetItem(it->second, {Q(c->GetName()), Q(ShownClassName(*c))});
    }
    left = std::move(later);
  }
  // The filter hides what neither matches nor holds a match.
  const QString wanted = structure_filter_->text().trimmed();
  if (!wanted.isEmpty()) {
    std::function<bool(QTreeWidgetItem*)> keep = [&](QTreeWidgetItem* item) {
      bool any = item->text(0).contains(wanted, Qt::CaseInsensitive);
      // The recursive call stands before `|| any` on purpose: the other way round, the first match
      // would skip the remaining children, and they would never be hidden.
      for (int i = 0; i < item->childCount(); ++i) any = keep(item->child(i)) || any;
      item->setHidden(!any);
      return any;
    };
    keep(top);
  }
  structure_->expandAll();
  structure_->resizeColumnToContents(0);
  QTreeWidgetItem* current = nullptr;
  // The rows are new, so the selection is set again from the document. The first selected
  // component with a row is the one scrolled to.
  for (vcl::TComponent* c : document_->Selection())
    if (auto it = items.find(c); it != items.end()) {
      it->second->setSelected(true);
      if (current == nullptr) current = it->second;
    }
  if (current != nullptr) structure_->scrollToItem(current);
  structure_refreshing_ = false;
}

void DesignerWindow::RefreshFindings() {
  findings_->clear();
  // The lint comes from the first package that offers one and is then kept, so loading another
  // package does not replace it. UnloadPackage drops it. Without a lint the list stays empty.
  if (!lint_) {
    for (const LoadedPackage& p : packages_) {
      try {
        lint_ = std::make_unique<UnitFunctions>(p.path);
        break;
      } catch (const std::exception&) {
        // This package has no lint; another may.
      }
    }
    if (!lint_) return;
  }
  const std::string& path = document_->Path();
  // A form not yet saved has no file name, so its findings are listed under "<form>". The text
  // itself comes from the document, not from the file.
  const std::string file = path.empty() ? "<form>" : QFileInfo(Q(path)).fileName().toStdString();
  try {
    for (const Regctrls::TLintFinding& f : lint_->Lint({{file, document_->Text()}}, {})) {
      auto* item =
          new QListWidgetItem(Q(f.file + ":" + std::to_string(f.line) + ":" +
                                std::to_string(f.column) + ": " + f.component + ": " + f.reason),
                              findings_);
      // The component's name is the last word of "TIniEdit Name".
      const std::size_t space = f.component.rfind(' ');
      // "TIniEdit UserName" is stored as "UserName", the key the click handler looks up; text
      // without a space is stored whole.
      item->setData(Qt::UserRole,
                    Q(space == std::string::npos ? f.component : f.component.substr(space + 1)));
    }
  } catch (const std::exception& e) {
    // A failing lint is shown as a row instead of through Fail, since this runs after changes and
    // would otherwise raise a message box again and again.
    new QListWidgetItem(Q(e.what()), findings_);
  }
}

// Returns whether the current form may be given up: it is unchanged, was saved, or its changes are
// discarded. A save that fails or is cancelled returns false, so the caller stops and the changes
// remain.
bool DesignerWindow::MaySpoil() {
  if (!document_->Modified()) return true;
  const std::string& path = document_->Path();
  const int answer = prompts_.ask_save(
      "Save the changes to " + (path.empty() ? QString("the new form") : Q(path)) + " first?");
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Save) return SaveForm();
  return true;
}

void DesignerWindow::NewForm() {
  if (!MaySpoil()) return;
  document_->New();
  UpdateTitle();
}

// An empty `given` asks for a file. The question about unsaved changes comes first, and false
// covers a refusal, a cancelled dialog and a file that cannot be opened alike.
bool DesignerWindow::OpenForm(const QString& given) {
  if (!MaySpoil()) return false;
  const QString path = given.isEmpty() ? prompts_.open_file("Open a form") : given;
  if (path.isEmpty()) return false;
  try {
    document_->Open(path.toStdString());
  } catch (const std::exception& e) {
    Fail(Q(e.what()));
    return false;
  }
  const std::vector<std::string>& unknown = document_->Placeholders();
  if (!unknown.empty()) {
    QStringList names;
    for (const std::string& n : unknown) names << "\"" + Q(n) + "\"";
    statusBar()->showMessage("Opened with stand-ins for the classes " + names.join(", ") +
                             ", which no loaded package provides; they are written back as read");
  }
  UpdateTitle();
  return true;
}

bool DesignerWindow::SaveForm() {
  // A form without a path has to be given one first. The result is passed on, so MaySpoil also
  // learns of a cancelled dialog.
  if (document_->Path().empty()) return SaveFormAs();
  try {
    document_->Save();
  } catch (const std::exception& e) {
    Fail(Q(e.what()));
    return false;
  }
  UpdateTitle();
  return true;
}

bool DesignerWindow::SaveFormAs(const QString& given) {
  const QString path = given.isEmpty() ? prompts_.save_file("Save the form as") : given;
  if (path.isEmpty()) return false;
  try {
    document_->Save(path.toStdString());
  } catch (const std::exception& e) {
    Fail(Q(e.what()));
    return false;
  }
  UpdateTitle();
  return true;
}

// Enables the actions by what is selected now and returns the menu ready to open. The root does
// not count: with the form alone selected, cutting, copying and deleting are off. Aligning needs
// at least two controls.
QMenu& DesignerWindow::ContextMenu() {
  bool component = false;
  int controls = 0;
  for (vcl::TComponent* c : document_->Selection())
    if (c != &document_->Root()) {
      component = true;
      if (dynamic_cast<vcl::TControl*>(c) != nullptr) ++controls;
    }
  for (QAction* a : context_menu_->actions()) {
    // The actions are recognised by their labels, ampersand included, so a label changed in
    // BuildMenus has to be changed here too.
    const QString text = a->text();
    if (text == "Cu&t" || text == "&Copy" || text == "D&uplicate" || text == "&Delete" ||
        text == "Bring to &front" || text == "Send to &back")
      a->setEnabled(component);
    // Text that is not blank is enough to enable this; whether it describes components shows when
    // it is pasted.
    if (text == "&Paste") a->setEnabled(!QApplication::clipboard()->text().trimmed().isEmpty());
  }
  align_menu_->setEnabled(controls >= 2);
  return *context_menu_;
}

void DesignerWindow::CutSelection() {
  CopySelection();
  document_->DeleteSelection("Cut");
}

// Passes the copied text straight to Paste, so the clipboard keeps what it held. The copies go to
// the parent of the first selected component if that is a control; otherwise no parent is given.
void DesignerWindow::DuplicateSelection() {
  std::vector<vcl::TComponent*> selected = document_->Selection();
  if (selected.empty()) return;
  auto* control = dynamic_cast<vcl::TControl*>(selected[0]);
  try {
    const std::string text = document_->CopySelection();
    if (text.empty()) return;
    document_->Paste(text, control != nullptr ? control->GetParent() : nullptr, "Duplicate");
  } catch (const std::exception& e) {
    Fail(Q(e.what()));
  }
}

void DesignerWindow::SelectAll() {
  std::vector<vcl::TComponent*> all;
  vcl::TComponent& root = document_->Root();
  // Takes the components the root owns, controls or not, but not the root itself. On an empty form
  // the selection stays as it was.
  for (int i = 0; i < root.GetComponentCount(); ++i) all.push_back(root.GetComponent(i));
  if (!all.empty()) document_->Select(all);
}

void DesignerWindow::CopySelection() {
  try {
    const std::string text = document_->CopySelection();
    // When there is nothing to copy, the clipboard keeps its earlier text.
    if (!text.empty()) QApplication::clipboard()->setText(Q(text));
  } catch (const std::exception& e) {
    Fail(Q(e.what()));
  }
}

void DesignerWindow::PasteClipboard() {
  const QString text = QApplication::clipboard()->text();
  if (text.trimmed().isEmpty()) return;
  // Into the selected container, else beside the selected control.
  vcl::TWinControl* parent = nullptr;
  std::vector<vcl::TComponent*> selected = document_->Selection();
  // One selected component decides the parent: a panel that takes controls receives the paste
  // itself, while an edit passes it to its own parent. With none or several selected, the parent
  // stays null and the document is left to choose.
  if (selected.size() == 1)
    if (auto* control = dynamic_cast<vcl::TControl*>(selected[0])) {
      auto* window = dynamic_cast<vcl::TWinControl*>(control);
      parent = window != nullptr && TakesControls(*window) ? window : control->GetParent();
    }
  try {
    document_->Paste(text.toStdString(), parent);
  } catch (const std::exception& e) {
    Fail("Cannot paste the clipboard: " + Q(e.what()));
  }
}

// Returns true when the package is loaded afterwards, including when it already was, in which case
// nothing is done again.
bool DesignerWindow::LoadPackage(const QString& given) {
  const QString chosen = given.isEmpty() ? prompts_.package_file() : given;
  if (chosen.isEmpty()) return false;
  const std::string path = Absolute(chosen.toStdString());
  for (const LoadedPackage& p : packages_)
    if (p.path == path) return true;
  // The package's classes are found by comparison: if the palette held TLabel and TEdit before and
  // holds TLabel, TEdit and TIniEdit after, TIniEdit is the package's. UnloadPackage and
  // ShowPalette rely on that list.
  std::set<vcl::TComponentClass> before;
  for (const vcl::TPalettePage& page : designer_->Palette())
    before.insert(page.Classes.begin(), page.Classes.end());
  try {
    // The braces are evaluated from left to right, so the package is loaded before its icon is
    // read. If loading throws, nothing is recorded.
    LoadedPackage loaded{path, designer_->LoadPackage(path), {}, PackageIcon(path)};
    for (const vcl::TPalettePage& page : designer_->Palette())
      for (vcl::TComponentClass cls : page.Classes)
        if (before.count(cls) == 0) loaded.classes.push_back(cls);
    packages_.push_back(std::move(loaded));
  } catch (const std::exception& e) {
    Fail(Q(e.what()));
    return false;
  }
  // Comes after the record is stored, since the icons of the pages are looked up in `packages_`.
  ShowPalette();
  RefreshFindings();
  return true;
}

// Refuses while the form holds a component of one of the package's classes, because the code of
// such a component would go away with the module.
bool DesignerWindow::UnloadPackage(const QString& given) {
  const std::string path = Absolute(given.toStdString());
  auto it = std::find_if(packages_.begin(), packages_.end(),
                         [&](const LoadedPackage& p) { return p.path == path; });
  if (it == packages_.end()) {
    Fail("Cannot unload the package \"" + given + "\": this designer did not load it");
    return false;
  }
  vcl::TComponent& root = document_->Root();
  // Index -1 stands for the root, so the form's own class is checked along with the components it
  // owns.
  for (int i = -1; i < root.GetComponentCount(); ++i) {
    const vcl::TComponent& c = i < 0 ? root : *root.GetComponent(i);
    // Testing by inheritance also catches a class from another package that is derived from one of
    // this package's.
    for (vcl::TComponentClass cls : it->classes)
      if (c.ClassType().InheritsFrom(*cls)) {
        Fail("Cannot unload the package \"" + QFileInfo(given).fileName() + "\": the form uses " +
             "its class " + Q(cls->Name()) + " (" + Q(c.ClassName()) + " " + Q(c.GetName()) +
             "); delete those components first");
        return false;
      }
  }
  lint_.reset();  // it may hold this package; the next refresh looks again
  try {
    designer_->UnloadPackage(it->module);
  } catch (const std::exception& e) {
    Fail(Q(e.what()));
  }
  // The record goes before the refreshes, so that neither the page icons nor the search for a lint
  // uses the unloaded package.
  packages_.erase(it);
  ShowPalette();
  RefreshFindings();
  return true;
}

std::vector<std::string> DesignerWindow::PackageFiles() const {
  std::vector<std::string> files;
  for (const LoadedPackage& p : packages_) files.push_back(p.path);
  return files;
}

// Runs the form as it stands, unsaved changes included, from a temporary copy, so the user's own
// file is not touched. Returns null when the choice of a hive is cancelled or the copy cannot be
// written.
QProcess* DesignerWindow::RunForm() {
  const std::optional<QString> hive = prompts_.choose_hive();
  if (!hive) return nullptr;
  // Made at the first run and kept with the window, since a running process may still read its
  // form; the folder is removed when this object is destroyed.
  if (!runs_) runs_ = std::make_unique<QTemporaryDir>();
  // The counter gives run1.form, run2.form and so on, so a second run does not overwrite the form
  // of one still open.
  const QString form = runs_->filePath(QString("run%1.form").arg(++run_count_));
  try {
    vcl::WriteFormFile(document_->Root(), form.toStdString());
  } catch (const std::exception& e) {
    Fail(Q(e.what()));
    return nullptr;
  }
  auto* process = new QProcess(this);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // For the user's own hive the variable is not added, and the process gets the designer's
  // environment as it is.
  if (!hive->isEmpty()) environment.insert("INICONTROLS_HIVE", *hive);
  process->setProcessEnvironment(environment);
  QStringList arguments = {"show", form};
  if (!packages_.empty()) arguments << "--package" << Q(packages_.front().path);
  QObject::connect(process, &QProcess::finished, this, [this, process](int status) {
    if (status != 0) {
      const QString err = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
      // The process's own error text is the message; the status number is used only when it wrote
      // none.
      Fail(err.isEmpty() ? QString("The trial run ended with status %1").arg(status) : err);
    } else {
      statusBar()->showMessage("The trial run stored its values and ended");
    }
    // This runs inside the process's own signal, so the object is deleted later from the event
    // loop and not on the spot.
    process->deleteLater();
  });
  process->start(Q(tool_), arguments);
  // Starting does not wait for the process. The window owns the object and it deletes itself after
  // finishing, so a caller must not keep the pointer beyond that.
  return process;
}

void DesignerWindow::closeEvent(QCloseEvent* event) {
  // File, Quit calls close() and so arrives here as well, which puts the question about unsaved
  // changes in one place.
  if (MaySpoil())
    event->accept();
  else
    event->ignore();
}

}  // namespace inicontrols::designer
