/*
 * Drives a real designer window through synthetic mouse and key events, so that tests exercise the
 * same paths as a person's input. Open must come first: it creates window_, which the other
 * helpers except Settle use unchecked, and routes the prompts to the fixture's fields. Input
 * helpers act on the palette, the form surface or the inspector, and those that finish a gesture
 * end with Settle, so that a test sees the window after its queued work has run.
 */
#include "fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QtTest/QTest>

namespace designer_test {

DesignerTest::DesignerTest() = default;

// The window goes before Settle so that deletions it queued run while hive_, dir_ and the fields
// its prompts write to still exist. A test that never called Open resets a null pointer, which
// does nothing.
DesignerTest::~DesignerTest() {
  window_.reset();
  Settle();
}

designer::DesignerWindow& DesignerTest::Open(const std::string& form) {
  designer::DesignerOptions options;
  options.default_package = false;
  options.packages = {INICONTROLS_PACKAGE_FILE};
  options.tool = INICONTROLS_TOOL;
  window_ = std::make_unique<designer::DesignerWindow>(options);
  // Places exactly where the test clicks; the tests of the grid turn it on.
  window_->View().SetSnapping(false);
  // Prompts are replaced before a form is opened, so a failed load is recorded in errors_ and no
  // dialog blocks the test.
  designer::Prompts& ask = window_->Ask();
  ask.show_error = [this](const QString& message) { errors_.push_back(message); };
  ask.ask_save = [this](const QString& question) {
    questions_.push_back(question);
    return answer_;
  };
  ask.save_file = [this](const QString&) { return save_as_; };
  ask.open_file = [](const QString&) { return QString(); };
  ask.package_file = [] { return QString(); };
  ask.choose_hive = [this]() -> std::optional<QString> {
    return QString::fromStdString(hive_.file());
  };
  if (!form.empty()) {
    // An ASSERT cannot stand here, as it needs a function returning void; after a failure the
    // window is still shown and returned.
    EXPECT_TRUE(window_->OpenForm(QString::fromStdString(form)));
  }
  window_->show();
  Settle();
  return *window_;
}

void DesignerTest::Settle() {
  QCoreApplication::processEvents();
  // processEvents alone does not deliver deleteLater() requests when no event loop runs, so they
  // are sent by hand; the last pass handles what the deletions queued.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

void DesignerTest::Place(const std::string& class_name, QPoint at) {
  QToolButton* button = window_->Palette().ButtonOf(class_name);
  // A failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_NE(button, nullptr) << "no palette button for " << class_name;
  QTest::mouseClick(button, Qt::LeftButton);
  ClickForm(at);
}

void DesignerTest::PlaceByDrag(const std::string& class_name, QPoint from, QPoint to) {
  QToolButton* button = window_->Palette().ButtonOf(class_name);
  ASSERT_NE(button, nullptr) << "no palette button for " << class_name;
  QTest::mouseClick(button, Qt::LeftButton);
  DragOnForm(from, to);
}

void DesignerTest::ClickForm(QPoint at, bool add) {
  QTest::mouseClick(window_->View().SurfaceWidget(), Qt::LeftButton,
                    add ? Qt::ControlModifier : Qt::NoModifier, at);
  Settle();
}

// Leaves the button down and does not settle, so a test can look at the state during a drag; the
// caller must send the release.
void DesignerTest::PressAndMove(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
  QWidget* surface = window_->View().SurfaceWidget();
  QTest::mousePress(surface, Qt::LeftButton, modifiers, from);
  // A move with the button held, which QTest::mouseMove does not give.
  const QPoint middle = (from + to) / 2;
  for (QPoint at : {middle, to}) {
    QMouseEvent move(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     modifiers);
    QApplication::sendEvent(surface, &move);
  }
}

void DesignerTest::DragOnForm(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
  PressAndMove(from, to, modifiers);
  QTest::mouseRelease(window_->View().SurfaceWidget(), Qt::LeftButton, modifiers, to);
  Settle();
}

void DesignerTest::SelectNamed(const std::vector<std::string>& names) {
  std::vector<vcl::TComponent*> chosen;
  for (const std::string& name : names) {
    vcl::TComponent* c = Find(name);
    EXPECT_NE(c, nullptr) << "no component " << name;
    // Order is kept, since alignment follows the first selected. A missing name fails the test but
    // the rest are still selected.
    if (c != nullptr) chosen.push_back(c);
  }
  window_->Doc().Select(chosen);
  Settle();
}

void DesignerTest::Key(int key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(window_->View().SurfaceWidget(), static_cast<Qt::Key>(key), modifiers);
  Settle();
}

void DesignerTest::Inspect(const std::string& property, const QString& text) {
  // Pending refreshes may rebuild the editors, so they run before the pointer is fetched.
  Settle();
  QWidget* editor = window_->PropertyInspector().EditorOf(property);
  ASSERT_NE(editor, nullptr) << "no editor for " << property;
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
  } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << property << " offers no " << text.toStdString();
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for user choices.
    Q_EMIT box->activated(index);  // what a person's choice sends
  } else {
    FAIL() << "the editor of " << property << " takes no text";
  }
  Settle();
}

QStringList DesignerTest::Choices(const std::string& property) {
  Settle();
  QStringList entries;
  auto* box = qobject_cast<QComboBox*>(window_->PropertyInspector().EditorOf(property));
  // No editor, or one that is not a combo box, gives an empty list.
  if (box == nullptr) return entries;
  for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
  return entries;
}

vcl::TComponent* DesignerTest::Find(const std::string& name) {
  vcl::TComponent& root = window_->Doc().Root();
  // The root is compared by itself because FindComponent searches the components it owns.
  return root.GetName() == name ? &root : root.FindComponent(name);
}

}  // namespace designer_test
