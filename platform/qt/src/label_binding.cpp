// TLabel as a QLabel of plain text, aligned by Alignment and Layout, wrapped
// with WordWrap, over its Color unless Transparent.
#include <QLabel>

#include "bindings.h"
#include "look.h"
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
    switch (change) {
      case vcl::TControlChange::Caption:
        View()->setText(LabelText(Model().GetCaption()));
        break;
      case vcl::TControlChange::Look:
        View()->setAlignment(HorizontalAlignment(Model().GetAlignment()) |
                             VerticalAlignment(Model().GetLayout()));
        View()->setWordWrap(Model().GetWordWrap());
        View()->setAutoFillBackground(FillsBackground());  // Transparent
        break;
      default:
        ControlBinding::Apply(change);
    }
  }

  bool FillsBackground() const override {
    return !Model().GetTransparent() && ControlBinding::FillsBackground();
  }
};

}  // namespace

std::unique_ptr<ControlBinding> BindLabel(FormBinding& form, vcl::TLabel& label, QWidget* parent) {
  return std::make_unique<LabelBinding>(form, label, parent);
}

}  // namespace vcl::qt
