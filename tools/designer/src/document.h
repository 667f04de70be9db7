// The form being designed: its components in design mode, the file it came
// from, the selection, and every change as a step of an undo stack.
//
// A change runs on the live components and is then recorded as the form's
// text before and after it (the framework's writer). Undo and redo load the
// other text again, so that every kind of change (a move, a property, a new
// component, a deletion, a paste) is undone the same way and exactly as
// the file would hold it. Listeners hear when the components were replaced
// (Reloaded) and when something about them changed (Changed).
#pragma once

#include <QUndoStack>

#include <vcl/classes.h>
#include <vcl/component.h>
#include <vcl/controls.h>
#include <vcl/streaming.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace inicontrols::designer {

class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // A new form: a TForm "Form1" of 400 by 300 with its name as caption.
  void New();
  // Loads the form file in design mode. A file that does not load raises
  // what the loader raised (the message starts with "path:line:column: ")
  // and leaves the document as it was.
  void Open(const std::string& path);
  // Writes the form with the framework's writer to `path` (or to the file
  // it came from when empty), which it then belongs to; the document is
  // unchanged from then on.
  void Save(const std::string& path = {});

  // The file the form belongs to; empty for a new form never saved.
  const std::string& Path() const { return path_; }
  // Whether something changed since the form was opened or saved.
  bool Modified() const { return !undo_.isClean(); }
  // Classes the last Open took as placeholders (for a warning).
  const std::vector<std::string>& Placeholders() const { return placeholders_; }

  vcl::TComponent& Root() const { return *root_; }
  // The form's text as the writer makes it now.
  std::string Text() const;

  QUndoStack& Undo() { return undo_; }

  // Runs `change` on the components and records it as one step named
  // `what`; a change that changed nothing records none. When `change`
  // raises, whatever it did is undone and the error reaches the caller.
  void Change(const QString& what, const std::function<void()>& change);
  // For changes that last (a drag of the mouse): Begin takes the text
  // before, End records the step. A Begin without End records nothing.
  void BeginChange();
  void EndChange(const QString& what);
  // Tells the listeners that the components changed outside a step
  // (while a drag goes on).
  void Touch();

  // The selected components, in the order they were selected.
  std::vector<vcl::TComponent*> Selection() const;
  void Select(const std::vector<vcl::TComponent*>& components);
  // Adds to the selection, or takes away what is selected already.
  void ToggleSelected(vcl::TComponent* component);
  bool IsSelected(const vcl::TComponent* component) const;

  // A name for a new component of `cls` that nothing in the form has:
  // the class name without its leading T, then the first free number
  // (IniEdit1, IniEdit2, ...).
  std::string UniqueName(const vcl::TClassInfo& cls) const;
  // Creates a component of `cls` owned by the form, named uniquely. A
  // control goes into `parent` at `bounds` (in `parent`'s coordinates; a
  // width or height of 0 keeps the size the class gives itself), anything
  // else shows as an icon at bounds' top left. One step.
  vcl::TComponent* Place(const vcl::TClassInfo& cls, vcl::TWinControl* parent, int left, int top,
                         int width, int height);
  // Deletes the selected components (never the form itself) and what lies
  // inside them. One step, named `what` ("Delete ..." when empty).
  void DeleteSelection(const QString& what = {});
  // The selected components and what lies inside them as form text: the
  // objects one after another, as they stand in the form's file.
  std::string CopySelection() const;
  // Adds the objects of `text` (as CopySelection makes it) to the form,
  // inside `parent`; names already used get new ones, and references
  // among the pasted objects follow. A pasted object that would lie exactly
  // where one of its new siblings lies moves down and right by kPasteOffset
  // until it does not, so that a copy never hides under its original. One
  // step named `what`; raises EReadError when the text does not load,
  // changing nothing. The pasted objects are selected.
  void Paste(const std::string& text, vcl::TWinControl* parent, const QString& what = "Paste");
  static constexpr int kPasteOffset = 8;

  // Moves the selected components to the end of their parent's children
  // (front: drawn above their siblings) or to the start (back). The order
  // is the form file's order. One step.
  void Reorder(bool front);

  // Lines the selected controls up with the first one selected, gives them
  // its width or height, or spaces three or more of them evenly between
  // the outermost two (equal gaps). Places compare in the form's
  // coordinates, so controls of different parents line up as they show.
  // One step; fewer than two controls selected change nothing.
  enum class Alignment {
    Lefts,
    Rights,
    Tops,
    Bottoms,
    HorizontalCentres,
    VerticalCentres,
    SameWidth,
    SameHeight,
    SpaceAcross,
    SpaceDown,
  };
  void Align(Alignment how);

  // Listeners: the components were replaced (a new form, undo, redo, a
  // paste); something about them changed.
  void OnReloaded(std::function<void()> fn) { reloaded_.push_back(std::move(fn)); }
  void OnChanged(std::function<void()> fn) { changed_.push_back(std::move(fn)); }

 private:
  class Step;
  friend class Step;

  // Replaces the components by those of `text`, keeping the selection by
  // name.
  void Load(const std::string& text);
  void Replace(std::unique_ptr<vcl::TComponent> root);
  void NotifyReloaded();
  void NotifyChanged();
  vcl::TFormReadOptions ReadOptions(const std::string& source) const;

  std::unique_ptr<vcl::TComponent> root_;
  std::string path_;
  std::vector<std::string> placeholders_;
  std::vector<vcl::TWeakRef<vcl::TComponent>> selection_;
  std::string before_;  // of the change in progress
  bool changing_ = false;
  QUndoStack undo_;
  std::vector<std::function<void()>> reloaded_;
  std::vector<std::function<void()>> changed_;
};

// Whether `control` takes controls placed inside it in the designer: the
// form, group boxes (not radio groups, whose items are their own) and
// panels.
bool TakesControls(const vcl::TControl& control);

}  // namespace inicontrols::designer
