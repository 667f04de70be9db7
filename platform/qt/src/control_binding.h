// ControlBinding: the link between one control and the widget that shows it.
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "layout.h"
#include "vcl/component.h"
#include "vcl/controls.h"

namespace vcl::qt {

class FormBinding;

// Shows one control in one widget and hands the user's edits of that widget
// to the control. Derived classes make the widget, connect its user signals
// (with Context() as the receiver) and show the notices that concern them.
//
// The binding owns its widget: the widget is deleted with the binding (or
// later, when the binding goes while a user's edit is being handled), unless
// Qt deleted it first with its parent widget.
class ControlBinding {
 public:
  virtual ~ControlBinding();
  ControlBinding(const ControlBinding&) = delete;
  ControlBinding& operator=(const ControlBinding&) = delete;

  vcl::TControl& Control() const { return *control_; }
  // The widget, or nullptr once Qt deleted it.
  QWidget* Widget() const { return widget_; }
  // The binding of the parent control; nullptr for the form's own binding.
  ControlBinding* Parent() const { return parent_; }

  // Subscribes to the control's changes and destruction, then shows its
  // whole state. Called once, right after construction.
  void Attach(ControlBinding* parent);
  // Drops the subscriptions: no notice reaches this binding any more, and
  // no user edit reaches the control.
  void Detach();
  // Shows the control's whole state in the widget.
  void Refresh();

  // Where the children of a window control lie in its widget (see
  // FormBinding::LayOutChildren): their coordinates count from `origin`
  // (inside a border that is not part of the client area), the client area
  // is `width` x `height` now and was designed as `designed_width` x
  // `designed_height` (the model's size less that border), and aligned
  // children share `align_area`, in client coordinates. The base has no
  // border and gives aligned children all of the client area.
  struct ClientArea {
    std::int64_t origin_x = 0;
    std::int64_t origin_y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t designed_width = 0;
    std::int64_t designed_height = 0;
    LayoutBox align_area;
  };
  virtual ClientArea Client() const;
  // The widget the parent's layout places: the control's widget, or one
  // around it (a scroll area around the widget its children lie in). A
  // binding whose widget lies in some other widget's care (a page of a tab
  // widget) is not placed at all, since that widget is not a child of the
  // parent's.
  virtual QWidget* PlacedWidget() const { return Widget(); }
  // The bounds the layout starts from: the model's. A label that sizes
  // itself to its text overrides it.
  virtual LayoutBox DesignedBox() const;
  // How the layout of the parent places this control: its Align and
  // Anchors.
  virtual LayoutAlign Alignment() const;
  virtual LayoutAnchors Anchoring() const;
  // The size of the parent's client area that the control's bounds were
  // given for: at the first showing the parent's designed size, after
  // that the parent's size on screen when code set the bounds. Anchors keep
  // the control's distances to the edges of that.
  std::int64_t PlacedInWidth() const { return placed_in_width_; }
  std::int64_t PlacedInHeight() const { return placed_in_height_; }
  // Told by the layout that the widget has its place and size, so that the
  // size of its client area on screen counts from now on.
  void MarkPlaced() { placed_ = true; }
  // Whether the layout placed the widget (the root's: whether it has the
  // form's size). A widget placed by another widget (a page of a tab
  // widget) never is.
  bool Placed() const { return placed_; }

  // The resolution the form was designed at (its PixelsPerInch).
  int PixelsPerInch() const;

 protected:
  // `widget` is the new widget, a child of the parent binding's widget (or,
  // for the form, a window).
  ControlBinding(FormBinding& form, vcl::TControl& control, QWidget* widget);

  // Shows one kind of change. The base shows Bounds and Align (through the
  // parent's layout), Enabled, Visible, Font (the widget's font and its
  // text's colour) and Color (the background, where FillsBackground says
  // so); overriders handle their own kinds and pass the rest on.
  virtual void Apply(vcl::TControlChange change);

  // Hands a user's action to the control: runs `input` (which calls the
  // control's setters), reports what it raises to the form's error handler,
  // then, with `refresh`, shows the control's state, whatever notices the
  // action did or did not send. Notices of this control that arrive while
  // `input` runs are not shown one by one. Does nothing once detached.
  // Returns false when the binding is gone afterwards (`input` destroyed the
  // control): the caller must not touch its members then.
  // Whether the widget fills its background with the control's Color. The
  // base: unless the control takes its parent's colour (ParentColor), whose
  // widget shows through then.
  virtual bool FillsBackground() const;

  [[nodiscard]] bool FromUser(const std::function<void()>& input, bool refresh = true);

  // The receiver for the widget's signals: the connections end with the
  // binding.
  QObject* Context() const { return context_.get(); }
  FormBinding& Form() const { return form_; }

 private:
  void Changed(vcl::TControlChange change);
  // Keeps the parent's size that new bounds of the model are given for.
  void NoteBounds();

  FormBinding& form_;
  vcl::TControl* control_;
  QPointer<QWidget> widget_;
  ControlBinding* parent_ = nullptr;
  std::unique_ptr<QObject> context_;
  vcl::TChangeSubscription changes_;
  vcl::TDestroySubscription destroyed_;
  // Expires with the binding, so that FromUser can tell that `input` ended it.
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
  bool attached_ = false;
  bool from_user_ = false;
  bool placed_ = false;
  // The model's bounds when they were last looked at, and the parent's size
  // they were given for (see PlacedInWidth).
  std::array<std::int32_t, 4> bounds_seen_{};
  bool bounds_known_ = false;
  std::int64_t placed_in_width_ = 0;
  std::int64_t placed_in_height_ = 0;
};

// Every kind of change, in the order Refresh shows them.
inline constexpr vcl::TControlChange kAllChanges[] = {
    vcl::TControlChange::Bounds,  vcl::TControlChange::Caption,   vcl::TControlChange::EditMask,
    vcl::TControlChange::Text,    vcl::TControlChange::MaxLength, vcl::TControlChange::Items,
    vcl::TControlChange::Columns, vcl::TControlChange::ItemIndex, vcl::TControlChange::AllowGrayed,
    vcl::TControlChange::Checked, vcl::TControlChange::Group,     vcl::TControlChange::Flat,
    vcl::TControlChange::Down,    vcl::TControlChange::Enabled,   vcl::TControlChange::Visible,
    vcl::TControlChange::Font,    vcl::TControlChange::Color,     vcl::TControlChange::Look,
    vcl::TControlChange::Align,
};

}  // namespace vcl::qt
