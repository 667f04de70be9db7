// TButton as a QPushButton; a click goes to TButton::Click().
#include <QPushButton>

#include "bindings.h"
#include "text.h"

namespace vcl::qt {

namespace {

class ButtonBinding : public ControlBinding {
 public:
  ButtonBinding(FormBinding& form, vcl::TButton& button, QWidget* parent)
      : ButtonBinding(form, button, new QPushButton(parent)) {}

 protected:
  void Apply(vcl::TControlChange change) override {
    if (change == vcl::TControlChange::Caption)
      widget_->setText(ToQString(button_.GetCaption()));
    else
      ControlBinding::Apply(change);
  }

 private:
  ButtonBinding(FormBinding& form, vcl::TButton& button, QPushButton* widget)
      : ControlBinding(form, button, widget), button_(button), widget_(widget) {
    widget_->setAutoDefault(false);
    QObject::connect(widget_, &QPushButton::clicked, context(),
                     [this] { (void)FromUser([this] { button_.Click(); }); });
  }

  vcl::TButton& button_;
  QPushButton* widget_;  // owned through the base
};

}  // namespace

std::unique_ptr<ControlBinding> BindButton(FormBinding& form, vcl::TButton& button,
                                           QWidget* parent) {
  return std::make_unique<ButtonBinding>(form, button, parent);
}

}  // namespace vcl::qt
