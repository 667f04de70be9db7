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
// Events (the On... properties, of kind Event) are on a page of their own:
// the name of the form's method that handles each, typed as text.
//
// With several components selected, it shows the properties they all have
// (the name aside); a value they do not share shows empty, and a value
// given goes to all of them as one step.
//
// Every assignment is one step of the document. A value the property
// refuses leaves the old one, and the component's own message shows under
// the list until the next assignment. The filter box above keeps the rows
// whose property name contains its text.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

#include <vcl/typinfo.h>

#include <functional>
#include <string>
#include <vector>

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
  // What the title line says: "Name: TClass", or "3 components".
  QString Title() const { return title_->text(); }
  // The names of the rows shown on the properties or the events page, in
  // order (the filter's hidden rows left out).
  QStringList Rows(bool events = false) const;
  // Shows the events page (true) or the properties page.
  void ShowEvents(bool events);
  QLineEdit& Filter() { return *filter_; }

  // The multi-line dialog of string lists: given the property's name and
  // lines, it gives the new lines, or false when cancelled. Tests replace
  // it.
  using LinesDialog = std::function<bool(const QString& title, QStringList& lines)>;
  void SetLinesDialog(LinesDialog dialog) { lines_dialog_ = std::move(dialog); }

 private:
  void Set(const vcl::TPropInfo& property, const vcl::TValue& value);
  // Assigns to each component shown what `value` gives for it, as one step.
  void SetEach(const vcl::TPropInfo& property,
               const std::function<vcl::TValue(vcl::TComponent&)>& value);
  QWidget* MakeEditor(const vcl::TPropInfo& property);
  // The first component shown, or nullptr.
  vcl::TComponent* Shown() const;
  std::vector<vcl::TComponent*> AllShown() const;
  // Whether the components shown have different values of `property`.
  bool Mixed(const vcl::TPropInfo& property) const;
  void ApplyFilter();

  Document& document_;
  QLabel* title_;
  QLineEdit* filter_;
  QTabWidget* pages_;
  QTableWidget* table_;
  QTableWidget* events_;
  QLabel* error_;
  std::vector<vcl::TWeakRef<vcl::TComponent>> shown_;
  LinesDialog lines_dialog_;
  bool refreshing_ = false;
};

}  // namespace inicontrols::designer
