// TLabel as a QLabel of plain text.
#include <QLabel>

#include "bindings.h"
#include "text.h"

namespace vcl::qt {

namespace {

class LabelBinding : public ControlBinding {
 public:
  LabelBinding(FormBinding& form, vcl::TLabel& label, QWidget* parent)
      : LabelBinding(form, label, new QLabel(parent)) {}

 protected:
  void Apply(vcl::TControlChange change) override {
    if (change == vcl::TControlChange::Caption)
      widget_->setText(LabelText(label_.GetCaption()));
    else
      ControlBinding::Apply(change);
  }

 private:
  LabelBinding(FormBinding& form, vcl::TLabel& label, QLabel* widget)
      : ControlBinding(form, label, widget), label_(label), widget_(widget) {
    widget_->setTextFormat(Qt::PlainText);
  }

  vcl::TLabel& label_;
  QLabel* widget_;  // owned through the base
};

}  // namespace

std::unique_ptr<ControlBinding> BindLabel(FormBinding& form, vcl::TLabel& label, QWidget* parent) {
  return std::make_unique<LabelBinding>(form, label, parent);
}

}  // namespace vcl::qt
