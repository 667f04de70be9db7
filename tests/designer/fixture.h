// A designer window for one test, driven as a person drives it: clicks on
// the palette and the form, typing into the inspector. Dialogs are replaced
// by answers the test gives, and failures are collected instead of shown.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designer_window.h"
#include "support/temp_dir.h"

namespace designer_test {

namespace designer = inicontrols::designer;

class DesignerTest : public ::testing::Test {
 protected:
  DesignerTest();
  ~DesignerTest() override;

  // A new window on the package the build made; `form` is opened when given.
  designer::DesignerWindow& Open(const std::string& form = {});
  designer::DesignerWindow& window() { return *window_; }

  // Chooses `class_name` on the palette and clicks the form at `at`.
  void Place(const std::string& class_name, QPoint at);
  // The same with a drag from `from` to `to`.
  void PlaceByDrag(const std::string& class_name, QPoint from, QPoint to);
  // A click on the form (with Ctrl when `add`).
  void ClickForm(QPoint at, bool add = false);
  // Presses at `from`, moves to `to` with the button held, releases
  // (holding `modifiers` all along).
  void DragOnForm(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // The first half of that: a press and a move with the button held.
  void PressAndMove(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Selects the components of these names (the form's own name too).
  void SelectNamed(const std::vector<std::string>& names);
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Types `text` into the inspector's editor of `property` and presses
  // Enter; a choice editor takes the entry of that text instead.
  void Inspect(const std::string& property, const QString& text);
  // The entries a choice editor of the inspector offers.
  QStringList Choices(const std::string& property);
  // Runs what the window left to the event loop (refreshes, deletions).
  static void Settle();

  vcl::TComponent* Find(const std::string& name);

  testing_support::TempDir dir_;
  testing_support::ScopedHive hive_;
  std::vector<QString> errors_;     // what the window told
  std::vector<QString> questions_;  // what it asked before spoiling changes
  int answer_ = 0;                  // to those: QMessageBox::Save, Discard, Cancel
  QString save_as_;                 // the answer to "Save as"
  std::unique_ptr<designer::DesignerWindow> window_;
};

}  // namespace designer_test
