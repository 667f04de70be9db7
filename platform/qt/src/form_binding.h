// FormBinding: the bindings of one form, kept in step with its control tree.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "control_binding.h"
#include "vcl/component.h"
#include "vcl/controls.h"

class QWidget;

namespace vcl::qt {

// Owns one binding per control of the form (the root and every control
// below it). A control that joins a bound parent gets a binding for itself
// and everything inside it; one that leaves its parent, or is destroyed,
// loses the bindings of itself and everything inside it.
class WindowBinding;

class FormBinding {
 public:
  using ErrorHandler = std::function<void(const std::exception& error)>;

  // Binds `root` and every control inside it. Raises EQtError when no
  // QApplication exists.
  explicit FormBinding(vcl::TWinControl& root, QWidget* container = nullptr);
  // Detaches every binding first, so that no notice reaches a binding being
  // torn down, then deletes them all with their widgets.
  ~FormBinding();
  FormBinding(const FormBinding&) = delete;
  FormBinding& operator=(const FormBinding&) = delete;

  // The widget the root's widget lies in, or nullptr for a window of its own.
  QWidget* Container() const { return container_; }

  // The root's binding, or nullptr once the root is destroyed.
  WindowBinding* Root() const { return root_; }
  // The binding of `control`, or nullptr.
  ControlBinding* Find(const vcl::TControl& control) const;

  void SetOnError(ErrorHandler handler) { on_error_ = std::move(handler); }
  // Hands an error raised during a user's edit to the error handler; what
  // the handler raises is dropped (it would reach Qt's event loop).
  void ReportError(const std::exception& error) const;

  // Counts a user's edit in progress for its lifetime: widgets that go
  // meanwhile are deleted from the event loop, not under their own signals.
  class InputScope {
   public:
    explicit InputScope(FormBinding& form) : form_(form) { ++form_.input_depth_; }
    ~InputScope() { --form_.input_depth_; }
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;

   private:
    FormBinding& form_;
  };
  // Deletes a widget that a binding leaves behind: now, or, while a user's
  // edit is in progress, hidden at once and deleted by the event loop.
  void DisposeWidget(QWidget* widget) const;

  // Places the widgets of the children of `parent` (a window control's
  // binding) by the layout rules (layout.h) in its client area, and then
  // the children of each child whose size changed, or of every child with
  // `deep`. Does nothing while a tree of bindings is being made: that is
  // laid out once, when it is complete.
  void LayOutChildren(ControlBinding& parent, bool deep = false);

  // Told by a binding of a window control that its children changed.
  void ChildrenChanged(ControlBinding& parent);
  // Told by a binding that its control is being destroyed.
  void ControlDestroyed(ControlBinding& binding);

 private:
  // Counts a tree of bindings being made, during which nothing is laid out.
  class BuildScope {
   public:
    explicit BuildScope(FormBinding& form) : form_(form) { ++form_.binding_depth_; }
    ~BuildScope() { --form_.binding_depth_; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    FormBinding& form_;
  };

  // Makes the binding of `control` and of everything inside it.
  void Bind(vcl::TControl& control, ControlBinding* parent);
  // Drops the binding and the bindings of everything inside it.
  void Unbind(ControlBinding& binding);

  std::unordered_map<const vcl::TControl*, std::unique_ptr<ControlBinding>> bindings_;
  // The bindings whose Parent() each binding is, so that dropping a tree
  // costs its size, not a look at every binding for each one.
  std::unordered_map<const ControlBinding*, std::unordered_set<ControlBinding*>> children_;
  WindowBinding* root_ = nullptr;
  QWidget* container_ = nullptr;
  ErrorHandler on_error_;
  int input_depth_ = 0;
  int binding_depth_ = 0;  // Bind() calls under way
};

}  // namespace vcl::qt
