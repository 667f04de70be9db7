// TButton as a QPushButton; a click goes to TButton::Click(). The Default
// button shows the frame of the one Enter presses.
#include <QPushButton>

#include "bindings.h"
#include "text.h"
#include "typed_binding.h"

namespace vcl::qt {

namespace {

class ButtonBinding : public TypedBinding<vcl::TButton, QPushButton> {
 public:
  ButtonBinding(FormBinding& form, vcl::TButton& button, QWidget* parent)
      : TypedBinding(form, button, parent) {
    View()->setAutoDefault(false);
    QObject::connect(View(), &QPushButton::clicked, Context(),
                     [this] { (void)FromUser([this] { Model().Click(); }); });
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::Caption:
        View()->setText(ToQString(Model().GetCaption()));
        break;
      case vcl::TControlChange::Look:
        View()->setDefault(Model().GetDefault());  // the frame of the button Enter presses
        break;
      default:
        ControlBinding::Apply(change);
    }
  }

  // A button is drawn in the button face colour, whatever its Color.
  bool FillsBackground() const override { return false; }
};

}  // namespace

std::unique_ptr<ControlBinding> BindButton(FormBinding& form, vcl::TButton& button,
                                           QWidget* parent) {
  return std::make_unique<ButtonBinding>(form, button, parent);
}

}  // namespace vcl::qt
