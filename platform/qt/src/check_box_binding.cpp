// TCheckBox as a QCheckBox. A click goes to TCheckBox::Click(), which cycles
// the state by the model's rule; the box then shows the model's state. The
// box is on the left of the text, or on its right for taLeftJustify.
#include <QCheckBox>

#include "bindings.h"
#include "text.h"
#include "typed_binding.h"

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

class CheckBoxBinding : public TypedBinding<vcl::TCheckBox, QCheckBox> {
 public:
  CheckBoxBinding(FormBinding& form, vcl::TCheckBox& box, QWidget* parent)
      : TypedBinding(form, box, parent) {
    QObject::connect(View(), &QCheckBox::clicked, Context(),
                     [this] { (void)FromUser([this] { Model().Click(); }); });
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::Caption:
        View()->setText(ToQString(Model().GetCaption()));
        break;
      case vcl::TControlChange::AllowGrayed:
      case vcl::TControlChange::Checked:
        // Tristate also for a grayed state set by code without AllowGrayed,
        // so that the box can show it.
        View()->setTristate(Model().GetAllowGrayed() || Model().GetState() == vcl::cbGrayed);
        View()->setCheckState(ToQt(Model().GetState()));
        break;
      case vcl::TControlChange::Look:
        // taLeftJustify puts the text on the left and the box on the right.
        View()->setLayoutDirection(Model().GetAlignment() == vcl::taLeftJustify ? Qt::RightToLeft
                                                                                : Qt::LeftToRight);
        break;
      default:
        ControlBinding::Apply(change);
    }
  }
};

}  // namespace

std::unique_ptr<ControlBinding> BindCheckBox(FormBinding& form, vcl::TCheckBox& box,
                                             QWidget* parent) {
  return std::make_unique<CheckBoxBinding>(form, box, parent);
}

}  // namespace vcl::qt
