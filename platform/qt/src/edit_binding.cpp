// TEdit and TMaskEdit as a QLineEdit: read-only with ReadOnly, without a
// frame for BorderStyle bsNone, its text hidden behind Qt's password
// character when PasswordChar is set.
//
// A plain edit hands the widget's text to SetText; a masked one turns the
// user's edit into an EditText (see vcl/maskedtyping.h) and hands that to
// SetEditText. Either way the widget then shows what the control holds, so
// MaxLength and the mask are the model's rules, not Qt's.
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

#include "bindings.h"
#include "look.h"
#include "text.h"
#include "typed_binding.h"
#include "vcl/editmask.h"
#include "vcl/mask.h"
#include "vcl/maskedtyping.h"

namespace vcl::qt {

namespace {

class EditBinding : public TypedBinding<vcl::TEdit, QLineEdit> {
 public:
  EditBinding(FormBinding& form, vcl::TEdit& edit, QWidget* parent)
      : TypedBinding(form, edit, parent), masked_(dynamic_cast<vcl::TMaskEdit*>(&edit)) {
    QObject::connect(View(), &QLineEdit::textEdited, Context(),
                     [this](const QString& text) { Edited(text); });
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::EditMask:
        mask_ = vcl::TEditMask(masked_ != nullptr ? masked_->GetEditMask() : std::string());
        ShowText();
        break;
      case vcl::TControlChange::Text:
        ShowText();
        break;
      case vcl::TControlChange::Look:
        View()->setReadOnly(Model().GetReadOnly());
        View()->setFrame(Model().GetBorderStyle() != vcl::bsNone);
        View()->setEchoMode(Model().GetPasswordChar().empty() ? QLineEdit::Normal
                                                              : QLineEdit::Password);
        break;
      case vcl::TControlChange::Color: {
        // An edit's Color is the field the text is typed on.
        QPalette palette = View()->palette();
        palette.setColor(QPalette::Base, ToQColor(Model().GetColor()));
        View()->setPalette(palette);
        break;
      }
      default:
        ControlBinding::Apply(change);
    }
  }

 private:
  bool IsMasked() const { return !mask_.IsPlain(); }

  // What the widget shows for the control's state now.
  QString Shown() const {
    return ToQString(IsMasked() ? masked_->GetEditText() : Model().GetText());
  }

  // Replaces the widget's text only when it differs, so that the cursor and
  // Qt's undo history stay where an edit the model took as it was left them.
  void ShowText() {
    QString shown = Shown();
    if (View()->text() != shown) View()->setText(shown);
  }

  void Edited(const QString& text) {
    if (IsMasked()) {
      MaskedEdit step = MergeMaskedEdit(mask_, masked_->GetEditText(), FromQString(text),
                                        CharactersBefore(text, View()->cursorPosition()));
      if (!FromUser([this, &step] { masked_->SetEditText(step.edit_text); })) return;
      View()->setCursorPosition(UnitOfCharacter(View()->text(), step.cursor));
    } else {
      int cursor = View()->cursorPosition();
      if (!FromUser([this, &text] { Model().SetText(FromQString(text)); })) return;
      View()->setCursorPosition(std::min(cursor, static_cast<int>(View()->text().size())));
    }
  }

  vcl::TMaskEdit* masked_;  // the same control when it is a masked edit
  vcl::TEditMask mask_;
};

}  // namespace

std::unique_ptr<ControlBinding> BindEdit(FormBinding& form, vcl::TEdit& edit, QWidget* parent) {
  return std::make_unique<EditBinding>(form, edit, parent);
}

}  // namespace vcl::qt
