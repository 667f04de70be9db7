// TRadioButton as a QRadioButton. Qt's own exclusion is off: a click goes to
// TRadioButton::Click(), and the model unchecks the siblings, whose widgets
// follow their notices.
#include <QRadioButton>

#include "bindings.h"
#include "text.h"
#include "typed_binding.h"

namespace vcl::qt {

namespace {

class RadioButtonBinding : public TypedBinding<vcl::TRadioButton, QRadioButton> {
 public:
  RadioButtonBinding(FormBinding& form, vcl::TRadioButton& button, QWidget* parent)
      : TypedBinding(form, button, parent) {
    View()->setAutoExclusive(false);
    QObject::connect(View(), &QRadioButton::clicked, Context(),
                     [this] { (void)FromUser([this] { Model().Click(); }); });
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::Caption:
        View()->setText(ToQString(Model().GetCaption()));
        break;
      case vcl::TControlChange::Checked:
        View()->setChecked(Model().GetChecked());
        break;
      case vcl::TControlChange::Look:
        // taLeftJustify puts the text on the left and the button on the right.
        View()->setLayoutDirection(Model().GetAlignment() == vcl::taLeftJustify ? Qt::RightToLeft
                                                                                : Qt::LeftToRight);
        break;
      default:
        ControlBinding::Apply(change);
    }
  }
};

}  // namespace

std::unique_ptr<ControlBinding> BindRadioButton(FormBinding& form, vcl::TRadioButton& button,
                                                QWidget* parent) {
  return std::make_unique<RadioButtonBinding>(form, button, parent);
}

}  // namespace vcl::qt
