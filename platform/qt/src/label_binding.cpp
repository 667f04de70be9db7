// TLabel as a QLabel of plain text.
#include <QLabel>

#include "bindings.h"
#include "text.h"
#include "typed_binding.h"

namespace vcl::qt {

namespace {

class LabelBinding : public TypedBinding<vcl::TLabel, QLabel> {
 public:
  LabelBinding(FormBinding& form, vcl::TLabel& label, QWidget* parent)
      : TypedBinding(form, label, parent) {
    View()->setTextFormat(Qt::PlainText);
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    if (change == vcl::TControlChange::Caption)
      View()->setText(LabelText(Model().GetCaption()));
    else
      ControlBinding::Apply(change);
  }
};

}  // namespace

std::unique_ptr<ControlBinding> BindLabel(FormBinding& form, vcl::TLabel& label, QWidget* parent) {
  return std::make_unique<LabelBinding>(form, label, parent);
}

}  // namespace vcl::qt
