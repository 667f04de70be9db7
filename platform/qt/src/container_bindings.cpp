// Controls that hold others and take no input: group boxes, panels and any
// control of a class without a widget of its own. Their children's widgets
// are placed inside theirs by the form binding.
#include <QGroupBox>
#include <QWidget>

#include "bindings.h"
#include "group_box_look.h"
#include "panel_widget.h"
#include "text.h"
#include "typed_binding.h"

namespace vcl::qt {

namespace {

class GroupBoxBinding : public TypedBinding<vcl::TGroupBox, QGroupBox> {
 public:
  GroupBoxBinding(FormBinding& form, vcl::TGroupBox& box, QWidget* parent)
      : TypedBinding(form, box, parent) {
    SetGroupBoxLook(*View());
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    if (change == vcl::TControlChange::Caption)
      View()->setTitle(ToQString(Model().GetCaption()));
    else
      ControlBinding::Apply(change);
  }
};

class PanelBinding : public TypedBinding<vcl::TPanel, PanelWidget> {
 public:
  PanelBinding(FormBinding& form, vcl::TPanel& panel, QWidget* parent)
      : TypedBinding(form, panel, parent) {}

 protected:
  void Apply(vcl::TControlChange change) override {
    if (change == vcl::TControlChange::Caption)
      View()->SetCaption(LabelText(Model().GetCaption()));
    else
      ControlBinding::Apply(change);
  }
};

class PlainBinding : public TypedBinding<vcl::TControl, QWidget> {
 public:
  PlainBinding(FormBinding& form, vcl::TControl& control, QWidget* parent)
      : TypedBinding(form, control, parent) {}
};

}  // namespace

std::unique_ptr<ControlBinding> BindGroupBox(FormBinding& form, vcl::TGroupBox& box,
                                             QWidget* parent) {
  return std::make_unique<GroupBoxBinding>(form, box, parent);
}

std::unique_ptr<ControlBinding> BindPanel(FormBinding& form, vcl::TPanel& panel, QWidget* parent) {
  return std::make_unique<PanelBinding>(form, panel, parent);
}

std::unique_ptr<ControlBinding> BindPlain(FormBinding& form, vcl::TControl& control,
                                          QWidget* parent) {
  return std::make_unique<PlainBinding>(form, control, parent);
}

}  // namespace vcl::qt
