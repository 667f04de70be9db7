// TSpeedButton as a QToolButton. A click goes to TSpeedButton::Click(), so
// the group's rules decide whether the button goes down or up; the button
// then shows Down. A button of group 0 is no toggle and is not checkable.
// Its Glyph shows beside the caption (alone without one).
#include <QIcon>
#include <QToolButton>

#include "bindings.h"
#include "look.h"
#include "text.h"
#include "typed_binding.h"

namespace vcl::qt {

namespace {

class SpeedButtonBinding : public TypedBinding<vcl::TSpeedButton, QToolButton> {
 public:
  SpeedButtonBinding(FormBinding& form, vcl::TSpeedButton& button, QWidget* parent)
      : TypedBinding(form, button, parent) {
    View()->setToolButtonStyle(Qt::ToolButtonTextOnly);
    View()->setFocusPolicy(Qt::NoFocus);  // a speed button takes no focus
    QObject::connect(View(), &QToolButton::clicked, Context(),
                     [this] { (void)FromUser([this] { Model().Click(); }); });
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::Caption:
        View()->setText(LabelText(Model().GetCaption()));
        ShowStyle();
        break;
      case vcl::TControlChange::Group:
      case vcl::TControlChange::Down:
        View()->setCheckable(Model().GetGroupIndex() != 0);
        View()->setChecked(Model().GetDown());
        break;
      case vcl::TControlChange::Flat:
        View()->setAutoRaise(Model().GetFlat());
        break;
      case vcl::TControlChange::Look:
        View()->setIcon(GlyphIcon(Model().GetGlyphData(), Model().GetNumGlyphs()));
        ShowStyle();
        break;
      default:
        ControlBinding::Apply(change);
    }
  }

  // A speed button is drawn in the button face colour, whatever its Color.
  bool FillsBackground() const override { return false; }

 private:
  // Text, glyph, or both side by side.
  void ShowStyle() {
    View()->setToolButtonStyle(View()->icon().isNull()        ? Qt::ToolButtonTextOnly
                               : Model().GetCaption().empty() ? Qt::ToolButtonIconOnly
                                                              : Qt::ToolButtonTextBesideIcon);
  }
};

}  // namespace

std::unique_ptr<ControlBinding> BindSpeedButton(FormBinding& form, vcl::TSpeedButton& button,
                                                QWidget* parent) {
  return std::make_unique<SpeedButtonBinding>(form, button, parent);
}

}  // namespace vcl::qt
