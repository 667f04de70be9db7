// TSpeedButton as a QToolButton. A click goes to TSpeedButton::Click(), so
// the group's rules decide whether the button goes down or up; the button
// then shows Down. A button of group 0 is no toggle and is not checkable.
#include <QToolButton>

#include "bindings.h"
#include "text.h"

namespace vcl::qt {

namespace {

class SpeedButtonBinding : public ControlBinding {
 public:
  SpeedButtonBinding(FormBinding& form, vcl::TSpeedButton& button, QWidget* parent)
      : SpeedButtonBinding(form, button, new QToolButton(parent)) {}

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::Caption:
        widget_->setText(LabelText(button_.GetCaption()));
        break;
      case vcl::TControlChange::Group:
      case vcl::TControlChange::Down:
        widget_->setCheckable(button_.GetGroupIndex() != 0);
        widget_->setChecked(button_.GetDown());
        break;
      case vcl::TControlChange::Flat:
        widget_->setAutoRaise(button_.GetFlat());
        break;
      default:
        ControlBinding::Apply(change);
    }
  }

 private:
  SpeedButtonBinding(FormBinding& form, vcl::TSpeedButton& button, QToolButton* widget)
      : ControlBinding(form, button, widget), button_(button), widget_(widget) {
    widget_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    widget_->setFocusPolicy(Qt::NoFocus);  // a speed button takes no focus
    QObject::connect(widget_, &QToolButton::clicked, context(),
                     [this] { (void)FromUser([this] { button_.Click(); }); });
  }

  vcl::TSpeedButton& button_;
  QToolButton* widget_;  // owned through the base
};

}  // namespace

std::unique_ptr<ControlBinding> BindSpeedButton(FormBinding& form, vcl::TSpeedButton& button,
                                                QWidget* parent) {
  return std::make_unique<SpeedButtonBinding>(form, button, parent);
}

}  // namespace vcl::qt
