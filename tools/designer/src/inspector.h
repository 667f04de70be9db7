// Inspector: the published properties of the selected component, in their
// declared order, each with an editor for its kind.
//
//   String, Integer   a line edit; Enter or leaving it assigns
//   Boolean           False / True
//   Enumeration       the enumeration's names
//   Set               a button with one checkable entry per name
//   StringList        a button that opens a dialog with one line per entry
//   Component         the form's components of the property's class, and
//                     an empty entry for none
//   Name              a line edit; the component's own rules decide
//
// Every assignment is one step of the document. A value the property
// refuses leaves the old one, and the component's own message shows under
// the list until the next assignment.
#pragma once

#include <QLabel>
#include <QTableWidget>
#include <QWidget>

#include <vcl/typinfo.h>

#include <string>

#include "document.h"

namespace inicontrols::designer {

class Inspector : public QWidget {
 public:
  Inspector(Document& document, QWidget* parent);

  // Shows the selection's properties again.
  void Refresh();

  // The editor of a property of the component shown, or nullptr; for tests
  // and for the window's shortcuts.
  QWidget* EditorOf(const std::string& property) const;
  // Assigns `text` (as the property's editor would take it: a name, a
  // number, True, one of the enumeration's names, the component's name)
  // and returns whether the property took it. For the window's tests.
  bool Assign(const std::string& property, const QString& text);
  // The message of the last refused value; empty after one that was taken.
  QString Error() const { return error_->text(); }

  // The multi-line dialog of string lists: given the property's name and
  // lines, it gives the new lines, or false when cancelled. Tests replace
  // it.
  using LinesDialog = std::function<bool(const QString& title, QStringList& lines)>;
  void SetLinesDialog(LinesDialog dialog) { lines_dialog_ = std::move(dialog); }

 private:
  void Set(const vcl::TPropInfo& property, const vcl::TValue& value);
  QWidget* MakeEditor(const vcl::TPropInfo& property);
  vcl::TComponent* Shown() const;

  Document& document_;
  QLabel* title_;
  QTableWidget* table_;
  QLabel* error_;
  vcl::TWeakRef<vcl::TComponent> shown_;
  LinesDialog lines_dialog_;
  bool refreshing_ = false;
};

}  // namespace inicontrols::designer
