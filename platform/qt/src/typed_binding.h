// TypedBinding: what every binding of one kind of control has in common.
#pragma once

#include <QWidget>

#include "control_binding.h"

namespace vcl::qt {

// The binding of a control of class C shown in a widget of class W. It
// makes the widget (a W inside `parent`) and gives both back typed, the
// widget through the base's guarded pointer, so that no binding keeps a raw
// pointer of its own that could outlive the widget. A binding of one kind
// adds only what differs: the signals it connects and the changes it shows.
template <class C, class W>
class TypedBinding : public ControlBinding {
 protected:
  TypedBinding(FormBinding& form, C& control, QWidget* parent)
      : ControlBinding(form, control, new W(parent)) {}

  C& Model() const { return static_cast<C&>(Control()); }
  // nullptr once Qt deleted the widget; never while Apply runs.
  W* View() const { return static_cast<W*>(Widget()); }
};

}  // namespace vcl::qt
