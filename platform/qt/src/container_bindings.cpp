// Controls that hold others and take no input: group boxes, panels and any
// control of a class without a widget of its own. Their children's widgets
// are placed inside theirs by the form binding.
#include <QGroupBox>
#include <QWidget>

#include "bindings.h"
#include "group_box_look.h"
#include "panel_widget.h"
#include "text.h"

namespace vcl::qt {

namespace {

class GroupBoxBinding : public ControlBinding {
 public:
  GroupBoxBinding(FormBinding& form, vcl::TGroupBox& box, QWidget* parent)
      : GroupBoxBinding(form, box, new QGroupBox(parent)) {}

 protected:
  void Apply(vcl::TControlChange change) override {
    if (change == vcl::TControlChange::Caption)
      widget_->setTitle(ToQString(box_.GetCaption()));
    else
      ControlBinding::Apply(change);
  }

 private:
  GroupBoxBinding(FormBinding& form, vcl::TGroupBox& box, QGroupBox* widget)
      : ControlBinding(form, box, widget), box_(box), widget_(widget) {
    SetGroupBoxLook(*widget_);
  }

  vcl::TGroupBox& box_;
  QGroupBox* widget_;  // owned through the base
};

class PanelBinding : public ControlBinding {
 public:
  PanelBinding(FormBinding& form, vcl::TPanel& panel, QWidget* parent)
      : PanelBinding(form, panel, new PanelWidget(parent)) {}

 protected:
  void Apply(vcl::TControlChange change) override {
    if (change == vcl::TControlChange::Caption)
      widget_->SetCaption(LabelText(panel_.GetCaption()));
    else
      ControlBinding::Apply(change);
  }

 private:
  PanelBinding(FormBinding& form, vcl::TPanel& panel, PanelWidget* widget)
      : ControlBinding(form, panel, widget), panel_(panel), widget_(widget) {}

  vcl::TPanel& panel_;
  PanelWidget* widget_;  // owned through the base
};

class PlainBinding : public ControlBinding {
 public:
  PlainBinding(FormBinding& form, vcl::TControl& control, QWidget* parent)
      : ControlBinding(form, control, new QWidget(parent)) {}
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
