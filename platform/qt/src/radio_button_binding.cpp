// TRadioButton as a QRadioButton. Qt's own exclusion is off: a click goes to
// TRadioButton::Click(), and the model unchecks the siblings, whose widgets
// follow their notices.
#include <QRadioButton>

#include "bindings.h"
#include "text.h"

namespace vcl::qt {

namespace {

class RadioButtonBinding : public ControlBinding {
 public:
  RadioButtonBinding(FormBinding& form, vcl::TRadioButton& button, QWidget* parent)
      : RadioButtonBinding(form, button, new QRadioButton(parent)) {}

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::Caption:
        widget_->setText(ToQString(button_.GetCaption()));
        break;
      case vcl::TControlChange::Checked:
        widget_->setChecked(button_.GetChecked());
        break;
      default:
        ControlBinding::Apply(change);
    }
  }

 private:
  RadioButtonBinding(FormBinding& form, vcl::TRadioButton& button, QRadioButton* widget)
      : ControlBinding(form, button, widget), button_(button), widget_(widget) {
    widget_->setAutoExclusive(false);
    QObject::connect(widget_, &QRadioButton::clicked, context(),
                     [this] { (void)FromUser([this] { button_.Click(); }); });
  }

  vcl::TRadioButton& button_;
  QRadioButton* widget_;  // owned through the base
};

}  // namespace

std::unique_ptr<ControlBinding> BindRadioButton(FormBinding& form, vcl::TRadioButton& button,
                                                QWidget* parent) {
  return std::make_unique<RadioButtonBinding>(form, button, parent);
}

}  // namespace vcl::qt
