/*
 * Keeps one designed form as a live component tree, with an undo history made of whole-form texts.
 * Place, DeleteSelection and Align alter the live components inside Change, which records the text
 * before and after; BeginChange and EndChange do the same for an edit spread over several calls.
 * Reorder and Paste instead edit a parsed tree of the text and read the form anew from it. Undo,
 * redo, Reorder, Paste, New and Open all end in Replace, which destroys the earlier components, so
 * a raw component pointer must not be kept across them. The selection survives by name.
 */
#include "document.h"

#include <QUndoCommand>

#include <vcl/buttons.h>
#include <vcl/extctrls.h>
#include <vcl/fileio.h>
#include <vcl/forms.h>
#include <vcl/formtext.h>
#include <vcl/stdctrls.h>
#include <vcl/sysutils.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace inicontrols::designer {

// One recorded change: the form's text before and after it. The change has
// happened when the step is pushed, so its first redo does nothing.
class Document::Step : public QUndoCommand {
 public:
  Step(Document& document, const QString& what, std::string before, std::string after)
      : QUndoCommand(what),
        document_(document),
        before_(std::move(before)),
        after_(std::move(after)) {}

  // Reloads the whole form, so any kind of edit can be undone without code of its own; the
  // components are new objects afterwards.
  void undo() override { document_.Load(before_); }
  void redo() override {
    // QUndoStack::push calls redo at once. Loading here would destroy the components just edited,
    // which callers such as Place still go on to use.
    if (first_) {
      first_ = false;
      return;
    }
    document_.Load(after_);
  }

 private:
  // Refers to the document that owns the undo stack, so a step must never outlive it.
  Document& document_;
  std::string before_;
  std::string after_;
  bool first_ = true;
};

// Starts with a blank form, so root_ is set before any other method dereferences it.
Document::Document() { New(); }

Document::~Document() {
  undo_.clear();  // the steps refer to this document
}

// Shared by all form reading here, so opened, undone, reordered and pasted forms are all read in
// design mode and with placeholders.
vcl::TFormReadOptions Document::ReadOptions(const std::string& source) const {
  vcl::TFormReadOptions options;
  options.designing = true;
  options.placeholders = true;  // forms of other applications open too
  options.source_name = source;
  return options;
}

// The selection needs no clearing here: Replace looks the old names up in a form that has no
// components yet, and falls back to selecting the form.
void Document::New() {
  auto form = std::make_unique<vcl::TForm>(nullptr);
  form->SetDesigning(true);
  form->SetName("Form1");
  form->SetCaption("Form1");
  form->SetBounds(200, 120, 400, 300);
  path_.clear();
  placeholders_.clear();
  undo_.clear();
  Replace(std::move(form));
}

void Document::Open(const std::string& path) {
  // Reading comes first: if it throws, the present form, path, history and selection are
  // untouched.
  std::unique_ptr<vcl::TComponent> root = vcl::ReadFormFile(path, ReadOptions(path));
  path_ = path;
  placeholders_ = vcl::PlaceholderClasses(*root);
  // The steps hold texts of the previous form; undoing one here would bring that form back under
  // the new path.
  undo_.clear();
  // Without this, Replace would select components of the new form that merely share a name with
  // the old selection.
  selection_.clear();
  Replace(std::move(root));
}

// An empty path saves to the file the form came from or was last saved to.
void Document::Save(const std::string& path) {
  const std::string target = path.empty() ? path_ : path;
  vcl::WriteFormFile(*root_, target);
  // Reached only when the writing did not throw, so a failed save leaves both the path and the
  // unsaved state as they were.
  path_ = target;
  // Marks the present step as the saved one: undoing away from it makes the document modified, and
  // coming back makes it clean again.
  undo_.setClean();
  NotifyChanged();
}

std::string Document::Text() const { return vcl::WriteFormText(*root_); }

// Rebuilds the form from text, keeping path and history. The text is read before Replace runs, so
// a reading error leaves the present form standing.
void Document::Load(const std::string& text) {
  Replace(vcl::ReadFormText(text, ReadOptions(path_.empty() ? "<form>" : path_)));
}

// Puts a new component tree in place of the old one and carries the selection over by name, since
// the old pointers mean nothing in the new tree. Takes ownership of the root; the old root may be
// null, as it is on the first call from the constructor.
void Document::Replace(std::unique_ptr<vcl::TComponent> root) {
  std::vector<std::string> names;
  for (const auto& ref : selection_)
    if (ref) names.push_back(ref.Get()->GetName());
  selection_.clear();
  // The listeners drop what shows the old components before they go.
  std::unique_ptr<vcl::TComponent> old = std::move(root_);
  root_ = std::move(root);
  // Names missing from the new form are dropped, as when undoing a Place removes the selected
  // component. Unnamed components cannot be found again and lose their selection.
  for (const std::string& name : names) {
    if (name.empty()) continue;
    // The root is compared on its own because FindComponent searches the components it owns, not
    // the root itself.
    if (vcl::SameText(name, root_->GetName()))
      selection_.emplace_back(root_.get());
    else if (vcl::TComponent* found = root_->FindComponent(name))
      selection_.emplace_back(found);
  }
  // After a replacement something is always selected, at least the form.
  if (selection_.empty()) selection_.emplace_back(root_.get());
  NotifyReloaded();
  // Only now are the old components destroyed. Listeners still holding pointers to them had their
  // chance to let go during NotifyReloaded.
  old.reset();
}

void Document::NotifyReloaded() {
  for (const auto& fn : reloaded_) fn();
}

void Document::NotifyChanged() {
  for (const auto& fn : changed_) fn();
}

// Runs an edit of the live form and records it as one undo step. An edit that leaves the text the
// same records nothing, though listeners are still told. If the edit throws, the form is put back,
// no step is pushed and the exception goes on to the caller.
void Document::Change(const QString& what, const std::function<void()>& change) {
  const std::string before = Text();
  try {
    // The edit should work on the live components; pointers it hands out are good afterwards only
    // if nothing was reloaded.
    change();
  } catch (...) {
    // A setter that refused should have kept its old value; a change of
    // several steps may have done part of its work before it failed.
    if (Text() != before) Load(before);
    // Listeners are told even after a failure, so views that showed the half-done edit catch up
    // with the restored form.
    NotifyChanged();
    throw;
  }
  std::string after = Text();
  // The stack takes ownership of the step and drops any steps that were undone and could have been
  // redone.
  if (after != before) undo_.push(new Step(*this, what, before, std::move(after)));
  NotifyChanged();
}

// Opens an edit that spans several calls: the text is taken once here, and however many changes
// follow, EndChange makes a single step of them. A second call before EndChange would replace the
// starting text.
void Document::BeginChange() {
  before_ = Text();
  changing_ = true;
}

void Document::EndChange(const QString& what) {
  // An end without a beginning does nothing, so before_ is never compared when it holds no
  // starting text.
  if (!changing_) return;
  changing_ = false;
  std::string after = Text();
  // before_ is compared first and moved into the step afterwards; it holds nothing useful until
  // the next BeginChange.
  if (after != before_) undo_.push(new Step(*this, what, std::move(before_), std::move(after)));
  NotifyChanged();
}

// Tells listeners of a change without recording a step, for use between BeginChange and EndChange.
void Document::Touch() { NotifyChanged(); }

// Gives the selected components in the order they were selected, leaving out those destroyed
// meanwhile. Align takes the first of them as its model, so the order matters.
std::vector<vcl::TComponent*> Document::Selection() const {
  std::vector<vcl::TComponent*> selected;
  for (const auto& ref : selection_)
    if (ref) selected.push_back(ref.Get());
  return selected;
}

void Document::Select(const std::vector<vcl::TComponent*>& components) {
  selection_.clear();
  // IsSelected looks at the list being built, so a component given twice is taken once. An empty
  // list leaves nothing selected, not even the form.
  for (vcl::TComponent* c : components)
    if (c != nullptr && !IsSelected(c)) selection_.emplace_back(c);
  NotifyChanged();
}

// A component added this way goes to the end, so the first one selected stays the model for Align.
void Document::ToggleSelected(vcl::TComponent* component) {
  auto it = std::find_if(selection_.begin(), selection_.end(),
                         [component](const auto& ref) { return ref.Get() == component; });
  if (it != selection_.end())
    selection_.erase(it);
  else
    selection_.emplace_back(component);
  NotifyChanged();
}

bool Document::IsSelected(const vcl::TComponent* component) const {
  return std::any_of(selection_.begin(), selection_.end(),
                     [component](const auto& ref) { return ref.Get() == component; });
}

namespace {

// Turns a class name into the stem of a component name: TButton gives Button. A name of one letter
// is kept whole, so the stem is not emptied.
std::string BaseName(const std::string& class_name) {
  std::string base = class_name;
  if (base.size() > 1 && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
  return base;
}

// Compares without regard to case, as the form's names do. The entries of `also` must already be
// in lower case, or they would never match.
bool NameTaken(const vcl::TComponent& root, const std::string& name,
               const std::set<std::string>& also) {
  return vcl::SameText(root.GetName(), name) || root.FindComponent(name) != nullptr ||
         also.count(vcl::LowerCase(name)) != 0;
}

// Takes the lowest free number from 1 up, filling gaps: with Button1 and Button3 in use, the base
// Button gives Button2.
std::string FreeName(const vcl::TComponent& root, const std::string& base,
                     const std::set<std::string>& also) {
  for (int n = 1;; ++n) {
    std::string name = base + std::to_string(n);
    if (!NameTaken(root, name, also)) return name;
  }
}

// The components of the form whose parent component chain reaches one of
// `tops`, the tops included, deepest last.
std::vector<vcl::TComponent*> WithInsides(const vcl::TComponent& root,
                                          const std::vector<vcl::TComponent*>& tops) {
  std::vector<vcl::TComponent*> all;
  for (int i = 0; i < root.GetComponentCount(); ++i) {
    vcl::TComponent* c = root.GetComponent(i);
    // Walks from the component up to the form. The first match ends the walk, so a component
    // inside two of the tops is listed once.
    for (const vcl::TComponent* p = c; p != nullptr && p != &root; p = p->GetParentComponent())
      if (std::find(tops.begin(), tops.end(), p) != tops.end()) {
        all.push_back(c);
        break;
      }
  }
  return all;
}

const vcl::TFormObject* FindObject(const vcl::TFormObject& tree, const std::string& name) {
  // An empty name matches nothing; otherwise the first unnamed object would be returned for an
  // unnamed component.
  if (!name.empty() && vcl::SameText(tree.name, name)) return &tree;
  for (const vcl::TFormObject& child : tree.children)
    if (const vcl::TFormObject* found = FindObject(child, name)) return found;
  return nullptr;
}

vcl::TFormObject* FindObject(vcl::TFormObject& tree, const std::string& name) {
  // Casting const away is allowed here because the tree passed in was not const.
  return const_cast<vcl::TFormObject*>(FindObject(std::as_const(tree), name));
}

// Gives every object of the pasted tree a name the form does not use, and
// turns references among them to the new names.
void Rename(vcl::TFormObject& object, const vcl::TComponent& root, std::set<std::string>& used,
            std::map<std::string, std::string>& renamed) {
  // `used` holds the names already given within the pasted text, so two pasted objects cannot end
  // with the same name either.
  if (!object.name.empty() && NameTaken(root, object.name, used)) {
    // Trailing digits go before a new number is added: Button12 becomes Button1 if that is free,
    // not Button121. A name of digits alone falls back to its class name.
    std::string base = object.name;
    while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) base.pop_back();
    if (base.empty()) base = BaseName(object.class_name);
    std::string fresh = FreeName(root, base, used);
    renamed[vcl::LowerCase(object.name)] = fresh;
    object.name = fresh;
  }
  // Kept names are recorded as well as new ones, so a later object cannot be given a name an
  // earlier one kept.
  if (!object.name.empty()) used.insert(vcl::LowerCase(object.name));
  for (vcl::TFormObject& child : object.children) Rename(child, root, used, renamed);
}

// A pass of its own after all renaming, since a property may refer to an object that comes later
// in the text. Each identifier is looked up once, so a new name that equals another object's old
// name is not renamed again.
void FollowRenames(vcl::TFormObject& object, const std::map<std::string, std::string>& renamed) {
  for (vcl::TFormProperty& p : object.properties)
    if (p.value.kind == vcl::TFormValueKind::Identifier)
      if (auto it = renamed.find(vcl::LowerCase(p.value.text)); it != renamed.end())
        p.value.text = it->second;
  for (vcl::TFormObject& child : object.children) FollowRenames(child, renamed);
}

}  // namespace

std::string Document::UniqueName(const vcl::TClassInfo& cls) const {
  return FreeName(*root_, BaseName(cls.Name()), {});
}

// Tells whether other controls may be placed inside this one.
bool TakesControls(const vcl::TControl& control) {
  if (control.GetParent() == nullptr && dynamic_cast<const vcl::TWinControl*>(&control))
    return true;  // the form
  // Ruled out before the accepting casts, so it stays refused even if it also passes one of them.
  if (dynamic_cast<const vcl::TRadioGroup*>(&control) != nullptr) return false;
  return dynamic_cast<const vcl::TGroupBox*>(&control) != nullptr ||
         dynamic_cast<const vcl::TPanel*>(&control) != nullptr ||
         dynamic_cast<const vcl::TForm*>(&control) != nullptr;
}

// Creates a component at a position in the parent's coordinates, as one undo step, and selects it.
// A null parent means the form. For a component that is not a control, the parent and the size are
// not used.
vcl::TComponent* Document::Place(const vcl::TClassInfo& cls, vcl::TWinControl* parent, int left,
                                 int top, int width, int height) {
  // A weak reference, so that a component destroyed before the end gives null and not a dangling
  // pointer.
  vcl::TWeakRef<vcl::TComponent> made;
  Change(QString::fromStdString("Place " + cls.Name()), [&] {
    vcl::TComponent* component = cls.Create(root_.get());  // owned by the form
    made = component;
    // The new component already belongs to the form but has no name yet, so it does not stand in
    // the way of its own name.
    component->SetName(UniqueName(cls));
    if (auto* control = dynamic_cast<vcl::TControl*>(component)) {
      // A click gives the size the class gives itself when made, the
      // framework's, as `design --add` does.
      int w = width, h = height;
      // If either measure is missing both come from the class: a width of 80 with a height of 0
      // does not keep the 80.
      if (w <= 0 || h <= 0) {
        w = control->GetWidth();
        h = control->GetHeight();
      }
      control->SetBounds(left, top, w, h);
      control->SetParent(parent != nullptr ? parent : dynamic_cast<vcl::TWinControl*>(root_.get()));
      // A new control shows its name, as designers start it.
      if (const vcl::TPropInfo* caption = cls.FindProperty("Caption");
          caption != nullptr && caption->Kind() == vcl::TPropKind::String)
        caption->Set(*component, component->GetName());
    } else {
      component->SetDesignPosition(left, top);
    }
  });
  // Selecting comes after the step is recorded and is no part of it.
  if (made) Select({made.Get()});
  return made.Get();
}

// Deletes the selected components with all that lies inside them, as one step. The form itself is
// never deleted; with nothing else selected, no step is made. An empty `what` gives the step a
// name from the component or the count.
void Document::DeleteSelection(const QString& what) {
  std::vector<vcl::TComponent*> tops;
  for (vcl::TComponent* c : Selection())
    if (c != root_.get()) tops.push_back(c);
  if (tops.empty()) return;
  Change(!what.isEmpty()    ? what
         : tops.size() == 1 ? "Delete " + QString::fromStdString(tops[0]->GetName())
                            : QString("Delete %1 components").arg(tops.size()),
         [&] {
           std::vector<vcl::TComponent*> doomed = WithInsides(*root_, tops);
           // Deleting one component may destroy others in the list. The weak references then give
           // null, and deleting null does nothing.
           std::vector<vcl::TWeakRef<vcl::TComponent>> refs(doomed.begin(), doomed.end());
           for (auto it = refs.rbegin(); it != refs.rend(); ++it) delete it->Get();
         });
  Select({root_.get()});
}

// Gives the selected objects as form text, one after another with no form around them, which is
// what Paste expects. They are cut from the parsed text of the whole form, so each brings its
// children. They are found by name, so unnamed components are left out.
std::string Document::CopySelection() const {
  const vcl::TFormObject tree = vcl::ParseFormText(Text());
  std::string text;
  std::vector<vcl::TComponent*> selected = Selection();
  for (vcl::TComponent* c : selected) {
    if (c == root_.get()) continue;
    // What lies inside another selected component comes with it.
    bool inside = false;
    for (const vcl::TComponent* p = c->GetParentComponent(); p != nullptr;
         p = p->GetParentComponent())
      if (std::find(selected.begin(), selected.end(), p) != selected.end()) inside = true;
    if (inside) continue;
    if (const vcl::TFormObject* object = FindObject(tree, c->GetName()))
      text += vcl::FormatFormText(*object);
  }
  return text;
}

namespace {

// Points into the object's own property list, so the caller can change the value in place; null
// when the property is missing or not an integer.
vcl::TFormValue* IntegerProperty(vcl::TFormObject& object, const std::string& name) {
  for (vcl::TFormProperty& p : object.properties)
    if (vcl::SameText(p.name, name) && p.value.kind == vcl::TFormValueKind::Integer)
      return &p.value;
  return nullptr;
}

// Moves `object` by the paste offset while a sibling lies at its place.
void OffsetFromSiblings(vcl::TFormObject& object, vcl::TFormObject& parent) {
  vcl::TFormValue* left = IntegerProperty(object, "Left");
  vcl::TFormValue* top = IntegerProperty(object, "Top");
  if (left == nullptr || top == nullptr) return;
  // A move can land on a sibling already passed, so the passes repeat until one moves nothing.
  // With an offset of d and siblings at (10+d, 10+d) and then (10, 10), an object at (10, 10)
  // moves once in the first pass and again in the second, ending at (10+2d, 10+2d).
  for (bool moved = true; moved;) {
    moved = false;
    for (vcl::TFormObject& sibling : parent.children) {
      const vcl::TFormValue* l = IntegerProperty(sibling, "Left");
      const vcl::TFormValue* t = IntegerProperty(sibling, "Top");
      if (l != nullptr && t != nullptr && l->integer == left->integer &&
          t->integer == top->integer) {
        left->integer += Document::kPasteOffset;
        top->integer += Document::kPasteOffset;
        moved = true;
      }
    }
  }
}

// The object of the tree whose children hold an object of that name.
vcl::TFormObject* ParentObject(vcl::TFormObject& tree, const std::string& name) {
  for (vcl::TFormObject& child : tree.children) {
    if (vcl::SameText(child.name, name)) return &tree;
    if (vcl::TFormObject* found = ParentObject(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

// Moves the selected objects to the end (front) or the start (back) of their parent's children. It
// works on the text because the order there is the order of creation when it is read. The form and
// unnamed components are passed over.
void Document::Reorder(bool front) {
  std::vector<vcl::TComponent*> moved;
  for (vcl::TComponent* c : Selection())
    if (c != root_.get() && !c->GetName().empty()) moved.push_back(c);
  if (moved.empty()) return;
  // Those moved keep their order among themselves: in the file's order
  // each to the end, or in the reverse order each to the start.
  std::sort(moved.begin(), moved.end(), [this](const vcl::TComponent* a, const vcl::TComponent* b) {
    return root_->IndexOfComponent(a) < root_->IndexOfComponent(b);
  });
  // With children A B C D and A and C selected, front moves A and then C, giving B D A C. Back
  // moves C first and then A, giving A C B D.
  if (!front) std::reverse(moved.begin(), moved.end());
  // Names are kept because the pointers in `moved` die with the old form in Replace.
  std::vector<std::string> names;
  for (const vcl::TComponent* c : moved) names.push_back(c->GetName());
  vcl::TFormObject tree = vcl::ParseFormText(Text());
  for (const std::string& name : names) {
    vcl::TFormObject* parent = ParentObject(tree, name);
    if (parent == nullptr) continue;
    auto it = std::find_if(parent->children.begin(), parent->children.end(),
                           [&](const vcl::TFormObject& o) { return vcl::SameText(o.name, name); });
    // Taken out before the erase, which destroys the element; begin and end are asked for again
    // after it, as the erase invalidates the old iterators.
    vcl::TFormObject object = std::move(*it);
    parent->children.erase(it);
    parent->children.insert(front ? parent->children.end() : parent->children.begin(),
                            std::move(object));
  }
  // The old form is still in place here. The new one is read completely before Replace, so an
  // error in reading changes nothing.
  const std::string before = Text();
  std::unique_ptr<vcl::TComponent> loaded =
      vcl::ReadFormText(vcl::FormatFormText(tree), ReadOptions(path_.empty() ? "<form>" : path_));
  Replace(std::move(loaded));
  std::string after = Text();
  if (after != before)
    undo_.push(
        new Step(*this, front ? "Bring to front" : "Send to back", before, std::move(after)));
  NotifyChanged();
}

// Adds the objects in the text to the given parent, or to the form when it is null or cannot be
// found by name, and selects them. Parsing and reading come before Replace, so text that fails
// there leaves form and history alone. The parent pointer is not valid after Replace.
void Document::Paste(const std::string& text, vcl::TWinControl* parent, const QString& what) {
  // The text may hold several objects side by side; wrapping them in one makes it a single tree to
  // parse, whose children are the pasted objects.
  vcl::TFormObject pasted =
      vcl::ParseFormText("object Clipboard: TForm\n" + text + "end\n", "<clipboard>");
  std::set<std::string> used;
  std::map<std::string, std::string> renamed;
  for (vcl::TFormObject& object : pasted.children) Rename(object, *root_, used, renamed);
  for (vcl::TFormObject& object : pasted.children) FollowRenames(object, renamed);

  vcl::TFormObject tree = vcl::ParseFormText(Text());
  vcl::TFormObject* target = &tree;
  if (parent != nullptr && parent != root_.get())
    if (vcl::TFormObject* found = FindObject(tree, parent->GetName())) target = found;
  std::vector<std::string> names;
  for (vcl::TFormObject& object : pasted.children) {
    // The name is noted after renaming and before the object is moved away below.
    names.push_back(object.name);
    // What is no control has no parent but the form.
    vcl::TComponentClass cls = vcl::GetClass(object.class_name);
    // A class that is not registered is treated as a control and goes into the target, since
    // nothing shows that it is not one.
    vcl::TFormObject& into =
        cls != nullptr && !cls->InheritsFrom(vcl::TControl::StaticClass()) ? tree : *target;
    // Objects pasted earlier in this loop are already among the siblings, so the new one moves
    // clear of them too.
    OffsetFromSiblings(object, into);
    into.children.push_back(std::move(object));
  }
  std::unique_ptr<vcl::TComponent> loaded =
      vcl::ReadFormText(vcl::FormatFormText(tree), ReadOptions("<clipboard>"));
  // Still the old form's text; after the next line it could no longer be had.
  const std::string before = Text();
  Replace(std::move(loaded));
  undo_.push(new Step(*this, what, before, Text()));
  std::vector<vcl::TComponent*> selected;
  // The pasted components exist only since Replace, so they are looked up by their new names.
  // Select then tells the listeners.
  for (const std::string& name : names)
    if (vcl::TComponent* c = root_->FindComponent(name)) selected.push_back(c);
  Select(selected);
}

}  // namespace inicontrols::designer

namespace inicontrols::designer {

namespace {

// Where the client area of `control`'s parent lies in the form.
void ParentOrigin(const vcl::TControl& control, const vcl::TComponent& root, int& x, int& y) {
  x = y = 0;
  for (const vcl::TWinControl* p = control.GetParent(); p != nullptr && p != &root;
       p = p->GetParent()) {
    x += p->GetLeft();
    y += p->GetTop();
  }
}

QString AlignmentName(Document::Alignment how) {
  switch (how) {
    case Document::Alignment::Lefts:
      return "Align lefts";
    case Document::Alignment::Rights:
      return "Align rights";
    case Document::Alignment::Tops:
      return "Align tops";
    case Document::Alignment::Bottoms:
      return "Align bottoms";
    case Document::Alignment::HorizontalCentres:
      return "Align centres across";
    case Document::Alignment::VerticalCentres:
      return "Align centres down";
    case Document::Alignment::SameWidth:
      return "Same width";
    case Document::Alignment::SameHeight:
      return "Same height";
    case Document::Alignment::SpaceAcross:
      return "Space evenly across";
    case Document::Alignment::SpaceDown:
      return "Space evenly down";
  }
  return "Align";
}

}  // namespace

// Aligns, sizes or spaces the selected controls as one undo step. Positions are compared in the
// form's coordinates and turned back into each parent's, so controls in different parents line up.
// The form and components that are not controls are left out.
void Document::Align(Alignment how) {
  struct Placed {
    vcl::TControl* control;
    int x, y;  // the parent's origin in the form
  };
  std::vector<Placed> controls;
  for (vcl::TComponent* c : Selection())
    if (auto* control = dynamic_cast<vcl::TControl*>(c); control != nullptr && c != root_.get()) {
      Placed p{control, 0, 0};
      ParentOrigin(*control, *root_, p.x, p.y);
      controls.push_back(p);
    }
  if (controls.size() < 2) return;
  const bool spacing = how == Alignment::SpaceAcross || how == Alignment::SpaceDown;
  // Spacing keeps the two outer controls in place, so it takes a third one to move.
  if (spacing && controls.size() < 3) return;
  // The first control selected is the model; its bounds are read before any control is changed.
  const Placed first = controls.front();
  const int left = first.x + first.control->GetLeft(), top = first.y + first.control->GetTop();
  const int width = first.control->GetWidth(), height = first.control->GetHeight();
  Change(AlignmentName(how), [&] {
    if (spacing) {
      const bool across = how == Alignment::SpaceAcross;
      auto start = [across](const Placed& p) {
        return across ? p.x + p.control->GetLeft() : p.y + p.control->GetTop();
      };
      auto extent = [across](const Placed& p) {
        return across ? p.control->GetWidth() : p.control->GetHeight();
      };
      // Spacing goes by position, not by the order of selection; controls starting at the same
      // place keep their selection order.
      std::stable_sort(controls.begin(), controls.end(),
                       [&](const Placed& a, const Placed& b) { return start(a) < start(b); });
      const int from = start(controls.front());
      const int to = start(controls.back()) + extent(controls.back());
      int sum = 0;
      for (const Placed& p : controls) sum += extent(p);
      // The gap is negative when the controls do not fit, and they then overlap evenly.
      const double gap =
          static_cast<double>(to - from - sum) / static_cast<double>(controls.size() - 1);
      // The exact position is carried on and only each placement is rounded, so errors do not add
      // up. Widths 20, 30 and 20 between 0 and 131 leave a gap of 30.5: the lefts are 0, 51 (from
      // 50.5) and 111, and the last still ends at 131.
      double at = from;
      for (Placed& p : controls) {
        const int place = static_cast<int>(std::lround(at));
        vcl::TControl& c = *p.control;
        if (across)
          c.SetBounds(place - p.x, c.GetTop(), c.GetWidth(), c.GetHeight());
        else
          c.SetBounds(c.GetLeft(), place - p.y, c.GetWidth(), c.GetHeight());
        at += extent(p) + gap;
      }
      return;
    }
    for (Placed& p : controls) {
      vcl::TControl& c = *p.control;
      int l = c.GetLeft(), t = c.GetTop(), w = c.GetWidth(), h = c.GetHeight();
      switch (how) {
        case Alignment::Lefts:
          l = left - p.x;
          break;
        case Alignment::Rights:
          // With the model at left 50 and width 100, a control 60 wide in a parent at 20 gets 50 +
          // 100 - 60 - 20 = 70, so its right edge lies at 150 in the form, like the model's.
          l = left + width - w - p.x;
          break;
        case Alignment::Tops:
          t = top - p.y;
          break;
        case Alignment::Bottoms:
          t = top + height - h - p.y;
          break;
        case Alignment::HorizontalCentres:
          // Whole-number division drops the half: widths 100 and 61 give an offset of 19. A
          // control wider than the model gets a negative offset and sticks out on both sides.
          l = left + (width - w) / 2 - p.x;
          break;
        case Alignment::VerticalCentres:
          t = top + (height - h) / 2 - p.y;
          break;
        case Alignment::SameWidth:
          w = width;
          break;
        case Alignment::SameHeight:
          h = height;
          break;
        // Spacing has returned above; these cases only complete the switch.
        case Alignment::SpaceAcross:
        case Alignment::SpaceDown:
          break;
      }
      c.SetBounds(l, t, w, h);
    }
  });
}

}  // namespace inicontrols::designer
