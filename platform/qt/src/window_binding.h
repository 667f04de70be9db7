// WindowBinding: the form's root shown as a top-level window.
#pragma once

#include <QPointer>
#include <QSize>

#include "control_binding.h"
#include "typed_binding.h"
#include "vcl/controls.h"

namespace vcl::qt {

class FormWindow;

// The window has the root's size at the root's place (both within the
// bound of layout.h); a TForm's caption is its title. It stays hidden until Show(); from then on it
// follows the root's Visible. A user's move or resize goes to the root's bounds, a user's close
// sets the root's Visible to false.
class WindowBinding : public TypedBinding<vcl::TWinControl, FormWindow> {
 public:
  WindowBinding(FormBinding& form, vcl::TWinControl& root);

  // Sets the root's Visible to true and shows the window. What the root's
  // notice handlers raise reaches the caller.
  void Show();

 protected:
  void Apply(vcl::TControlChange change) override;
  // The client area is the window's, designed at the size the window takes.
  ClientArea Client() const override;

 private:
  // The size the window takes for the model's bounds.
  QSize DesignedSize() const;
  // A TForm's Menu as the window's menu bar (menu_bar.h), above the client
  // area; the height it takes.
  void ShowMenu();
  int MenuBarHeight() const;

  bool shown_ = false;
  QPointer<QWidget> menu_bar_;
};

}  // namespace vcl::qt
