// TButton as a QPushButton; a click goes to TButton::Click(). The Default
// button shows the frame of the one Enter presses. A TBitBtn shows its
// glyph, or the style's icon of its Kind (OK, Cancel, Help, ...).
#include <QApplication>
#include <QIcon>
#include <QPushButton>
#include <QStyle>

#include "bindings.h"
#include "look.h"
#include "text.h"
#include "typed_binding.h"
#include "vcl/bitbtn.h"

namespace vcl::qt {

namespace {

// A bit button's glyph, or, without one, the standard icon of its kind.
QIcon KindIcon(const vcl::TBitBtn& button) {
  QIcon glyph = GlyphIcon(button.GetGlyphData(), button.GetNumGlyphs());
  if (!glyph.isNull()) return glyph;
  QStyle::StandardPixmap icon{};
  switch (button.GetKind()) {
    case vcl::bkOK:
      icon = QStyle::SP_DialogOkButton;
      break;
    case vcl::bkCancel:
      icon = QStyle::SP_DialogCancelButton;
      break;
    case vcl::bkHelp:
      icon = QStyle::SP_DialogHelpButton;
      break;
    case vcl::bkYes:
      icon = QStyle::SP_DialogYesButton;
      break;
    case vcl::bkNo:
      icon = QStyle::SP_DialogNoButton;
      break;
    case vcl::bkClose:
      icon = QStyle::SP_DialogCloseButton;
      break;
    case vcl::bkAbort:
      icon = QStyle::SP_DialogAbortButton;
      break;
    case vcl::bkRetry:
      icon = QStyle::SP_DialogRetryButton;
      break;
    case vcl::bkIgnore:
      icon = QStyle::SP_DialogIgnoreButton;
      break;
    case vcl::bkAll:
      icon = QStyle::SP_DialogYesToAllButton;
      break;
    case vcl::bkCustom:
      return {};
  }
  return QApplication::style()->standardIcon(icon);
}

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
        if (const auto* bit = dynamic_cast<const vcl::TBitBtn*>(&Model()))
          View()->setIcon(KindIcon(*bit));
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
