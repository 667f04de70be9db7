// TCheckBox as a QCheckBox. A click goes to TCheckBox::Click(), which cycles
// the state by the model's rule; the box then shows the model's state.
#include <QCheckBox>

#include "bindings.h"
#include "text.h"

namespace vcl::qt {

namespace {

Qt::CheckState ToQt(vcl::TCheckBoxState state) {
  switch (state) {
    case vcl::cbChecked:
      return Qt::Checked;
    case vcl::cbGrayed:
      return Qt::PartiallyChecked;
    case vcl::cbUnchecked:
      break;
  }
  return Qt::Unchecked;
}

class CheckBoxBinding : public ControlBinding {
 public:
  CheckBoxBinding(FormBinding& form, vcl::TCheckBox& box, QWidget* parent)
      : CheckBoxBinding(form, box, new QCheckBox(parent)) {}

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::Caption:
        widget_->setText(ToQString(box_.GetCaption()));
        break;
      case vcl::TControlChange::AllowGrayed:
      case vcl::TControlChange::Checked:
        // Tristate also for a grayed state set by code without AllowGrayed,
        // so that the box can show it.
        widget_->setTristate(box_.GetAllowGrayed() || box_.GetState() == vcl::cbGrayed);
        widget_->setCheckState(ToQt(box_.GetState()));
        break;
      default:
        ControlBinding::Apply(change);
    }
  }

 private:
  CheckBoxBinding(FormBinding& form, vcl::TCheckBox& box, QCheckBox* widget)
      : ControlBinding(form, box, widget), box_(box), widget_(widget) {
    QObject::connect(widget_, &QCheckBox::clicked, context(),
                     [this] { (void)FromUser([this] { box_.Click(); }); });
  }

  vcl::TCheckBox& box_;
  QCheckBox* widget_;  // owned through the base
};

}  // namespace

std::unique_ptr<ControlBinding> BindCheckBox(FormBinding& form, vcl::TCheckBox& box,
                                             QWidget* parent) {
  return std::make_unique<CheckBoxBinding>(form, box, parent);
}

}  // namespace vcl::qt
