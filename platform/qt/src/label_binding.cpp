// TLabel as a QLabel of plain text, aligned by Alignment and Layout, wrapped
// with WordWrap, over its Color unless Transparent. A label with AutoSize
// is as large as its text in the font shown, as the component framework
// sizes it; the font here may be wider than the one the form was made
// with, so the widget grows (never shrinks) to the text, keeping its left
// edge, its right edge for taRightJustify, its middle for taCenter. The
// model keeps its bounds.
#include <QLabel>
#include <QSize>

#include <algorithm>
#include <cstdint>

#include "bindings.h"
#include "form_binding.h"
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
        SizeChanged();
        break;
      case vcl::TControlChange::Look:
        View()->setAlignment(HorizontalAlignment(Model().GetAlignment()) |
                             VerticalAlignment(Model().GetLayout()));
        View()->setWordWrap(Model().GetWordWrap());
        View()->setAutoFillBackground(FillsBackground());  // Transparent
        SizeChanged();
        break;
      case vcl::TControlChange::Font:
        ControlBinding::Apply(change);
        SizeChanged();
        break;
      default:
        ControlBinding::Apply(change);
    }
  }

 public:
  LayoutBox DesignedBox() const override {
    LayoutBox box = ControlBinding::DesignedBox();
    if (!Model().GetAutoSize() || Model().GetWordWrap() || View() == nullptr) return box;
    const QSize text = View()->sizeHint();
    const std::int64_t wider = std::max<std::int64_t>(0, text.width() - box.width);
    box.width += wider;
    if (Model().GetAlignment() == vcl::taRightJustify)
      box.left -= wider;
    else if (Model().GetAlignment() == vcl::taCenter)
      box.left -= wider / 2;
    box.height = std::max<std::int64_t>(box.height, text.height());
    return box;
  }

 protected:
  bool FillsBackground() const override {
    return !Model().GetTransparent() && ControlBinding::FillsBackground();
  }

 private:
  // The text's room changed: the parent places the label again.
  void SizeChanged() {
    if (Parent() != nullptr && Model().GetAutoSize()) Form().LayOutChildren(*Parent());
  }
};

}  // namespace

std::unique_ptr<ControlBinding> BindLabel(FormBinding& form, vcl::TLabel& label, QWidget* parent) {
  return std::make_unique<LabelBinding>(form, label, parent);
}

}  // namespace vcl::qt
