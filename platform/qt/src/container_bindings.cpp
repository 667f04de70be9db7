// Controls that hold others and take no input: group boxes, panels and any
// control of a class without a widget of its own. Their children's widgets
// are placed inside theirs by the form binding's layout, in the client area
// each of them gives.
#include <QGroupBox>
#include <QWidget>

#include <algorithm>
#include <cstdint>

#include "bindings.h"
#include "form_binding.h"
#include "group_box_look.h"
#include "layout.h"
#include "look.h"
#include "panel_widget.h"
#include "text.h"
#include "typed_binding.h"

namespace vcl::qt {

namespace {

class GroupBoxBinding : public TypedBinding<vcl::TGroupBox, QGroupBox> {
 public:
  GroupBoxBinding(FormBinding& form, vcl::TGroupBox& box, QWidget* parent)
      : TypedBinding(form, box, parent) {
    SetGroupBoxLook(*View());
  }

  ClientArea Client() const override { return GroupBoxClient(ControlBinding::Client(), *View()); }

 protected:
  void Apply(vcl::TControlChange change) override {
    if (change == vcl::TControlChange::Caption)
      View()->setTitle(ToQString(Model().GetCaption()));
    else
      ControlBinding::Apply(change);
  }
};

PanelWidget::Bevel ToBevel(vcl::TBevelCut cut) {
  switch (cut) {
    case vcl::bvLowered:
      return PanelWidget::Bevel::Lowered;
    case vcl::bvRaised:
      return PanelWidget::Bevel::Raised;
    case vcl::bvSpace:
      return PanelWidget::Bevel::Space;
    case vcl::bvNone:
      break;
  }
  return PanelWidget::Bevel::None;
}

class PanelBinding : public TypedBinding<vcl::TPanel, PanelWidget> {
 public:
  PanelBinding(FormBinding& form, vcl::TPanel& panel, QWidget* parent)
      : TypedBinding(form, panel, parent) {}

  // A single border lies outside the client area: the children's places
  // count from inside it. Aligned children share what the bevels and the
  // border width leave.
  ClientArea Client() const override {
    ClientArea area = ControlBinding::Client();
    const int edge = View()->GetLook().single_border ? PanelWidget::kSingleBorder : 0;
    area.origin_x = area.origin_y = edge;
    area.width = std::max<std::int64_t>(0, area.width - 2 * edge);
    area.height = std::max<std::int64_t>(0, area.height - 2 * edge);
    area.designed_width = std::max<std::int64_t>(0, area.designed_width - 2 * edge);
    area.designed_height = std::max<std::int64_t>(0, area.designed_height - 2 * edge);
    const int insets = View()->Insets();
    area.align_area = {insets, insets, std::max<std::int64_t>(0, area.width - 2 * insets),
                       std::max<std::int64_t>(0, area.height - 2 * insets)};
    return area;
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::Caption:
        View()->SetCaption(LabelText(Model().GetCaption()));
        break;
      case vcl::TControlChange::Color:
      case vcl::TControlChange::Look:
        ShowLook();
        break;
      default:
        ControlBinding::Apply(change);
    }
  }

  bool FillsBackground() const override { return false; }  // the panel paints its Color

 private:
  void ShowLook() {
    PanelWidget::Look look;
    look.outer = ToBevel(Model().GetBevelOuter());
    look.inner = ToBevel(Model().GetBevelInner());
    look.bevel_width = ClampExtent(Model().GetBevelWidth());
    look.border_width = ClampExtent(Model().GetBorderWidth());
    look.single_border = Model().GetBorderStyle() == vcl::bsSingle;
    look.alignment = HorizontalAlignment(Model().GetAlignment()) | Qt::AlignVCenter;
    look.color = ToQColor(Model().GetColor());
    look.highlight = ToQColor(vcl::clBtnHighlight);
    look.shadow = ToQColor(vcl::clBtnShadow);
    look.dark_shadow = ToQColor(vcl::cl3DDkShadow);
    look.light = ToQColor(vcl::cl3DLight);
    View()->SetLook(look);
    Form().LayOutChildren(*this);  // the bevels and borders take other room
  }
};

class PlainBinding : public TypedBinding<vcl::TControl, QWidget> {
 public:
  PlainBinding(FormBinding& form, vcl::TControl& control, QWidget* parent)
      : TypedBinding(form, control, parent) {}
};

}  // namespace

std::unique_ptr<ControlBinding> BindGroupBox(FormBinding& form, vcl::TGroupBox& box,
                                             QWidget* parent) {
  return std::make_unique<GroupBoxBinding>(form, box, parent);
}

std::unique_ptr<ControlBinding> BindPanel(FormBinding& form, vcl::TPanel& panel, QWidget* parent) {
  return std::make_unique<PanelBinding>(form, panel, parent);
}

std::unique_ptr<ControlBinding> BindPlain(FormBinding& form, vcl::TControl& control,
                                          QWidget* parent) {
  return std::make_unique<PlainBinding>(form, control, parent);
}

}  // namespace vcl::qt
