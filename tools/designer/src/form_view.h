// FormView: the form being designed, shown with the real widgets of the Qt
// backend, under a surface that takes every mouse and key event.
//
// The widgets never see input, so a click selects instead of toggling and
// typing edits nothing; the surface paints what designers paint over a form
// (selection handles, the icons of components that are no controls, the
// rectangle being dragged) and turns the person's actions into steps of the
// document: placing the palette's class, selecting, moving by drag or arrow
// keys, resizing by the handles, deleting.
#pragma once

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <vcl/classes.h>
#include <vcl/qtform.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document.h"

namespace inicontrols::designer {

class Surface;

class FormView : public QWidget {
 public:
  // The area around the form, in pixels.
  static constexpr int kMargin = 12;
  // Size of the icon of a component that is no control.
  static constexpr int kIconSize = 28;
  // Height of the title bar drawn over the form.
  static constexpr int kTitle = 22;
  // The grid's spacing until the View menu sets another.
  static constexpr int kGridDefault = 8;
  // How near an edge of another control a dragged edge snaps to it.
  static constexpr int kGuideReach = 4;

  FormView(Document& document, QWidget* parent);
  ~FormView() override;

  // The class that the next click or drag on the form places; nullptr for
  // selecting. `placed` is told after each placing (the palette goes back
  // to selecting).
  void SetPlacing(const vcl::TClassInfo* cls) { placing_ = cls; }
  const vcl::TClassInfo* Placing() const { return placing_; }
  void OnPlaced(std::function<void()> fn) { placed_ = std::move(fn); }
  // Told what a placing raised (a class that cannot be created, say).
  void OnError(std::function<void(const std::string&)> fn) { error_ = std::move(fn); }
  // Told where (in global coordinates) a person asked for the context menu,
  // after the component there was selected.
  void OnContextMenu(std::function<void(QPoint)> fn) { context_menu_ = std::move(fn); }

  // The grid: dots every GridSize pixels of a control's parent, and, while
  // snapping is on, places, moves and resizes that end on them (unless Alt
  // is held). Guides to other controls' edges take precedence over it.
  void ShowGrid(bool on);
  bool GridShown() const { return grid_shown_; }
  void SetSnapping(bool on) { snapping_ = on; }
  bool Snapping() const { return snapping_; }
  void SetGridSize(int size);
  int GridSize() const { return grid_; }
  // Tab-order mode: each click on a control gives it the next TabOrder
  // among its siblings (0 for the first clicked in a parent), one step
  // each, and every control with a TabOrder shows its number. Other
  // clicks and drags do nothing in this mode; leaving it starts the count
  // again.
  void SetTabOrderMode(bool on);
  bool TabOrderMode() const { return tab_order_mode_; }
  // Told when the mode ends by itself (Escape).
  void OnTabOrderModeEnded(std::function<void()> fn) { tab_order_ended_ = std::move(fn); }

  // The guide lines shown during the drag going on, in the form's client
  // coordinates; empty when nothing lines up.
  const std::vector<QLine>& Guides() const { return guides_; }

  // The widget that takes the person's mouse and keys, over the form; its
  // coordinates are the form's client coordinates.
  QWidget* SurfaceWidget() const;
  // The Qt backend's widgets of the form; nullptr when the root is no
  // window control.
  vcl::TQtForm* Widgets() const { return widgets_.get(); }

  // The rectangle of a control, or of a component's icon, in the form's
  // client coordinates.
  QRect RectOf(const vcl::TComponent& component) const;
  // The component drawn at `point` (topmost: icons, then the deepest
  // control), or the root.
  vcl::TComponent* ComponentAt(QPoint point) const;
  // Where the icon of a component that is no control goes when centred on
  // `centre`: inside the form, and at the nearest place off the other
  // icons and the captions of the controls there (or off the controls
  // altogether), when there is one.
  enum class Avoid { Nothing, Captions, Controls };
  QPoint IconPlace(QPoint centre, Avoid avoid) const;

  // The control at `point` that takes new controls (see TakesControls),
  // looked for past the controls of `ignored` and what lies inside them.
  vcl::TWinControl* ContainerAt(QPoint point,
                                const std::vector<const vcl::TControl*>& ignored = {}) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class designer::Surface;

  void Rebuild();
  void Layout();
  // A component that is no control and was never placed (at 0, 0) shows
  // at the first free place from the form's top left instead, without a
  // change to the form; a move places it for good.
  bool Unplaced(const vcl::TComponent& c) const;
  void PlaceUnplacedIcons();

  Document& document_;
  std::unique_ptr<vcl::TQtForm> widgets_;
  QWidget* host_;               // holds the backend's widgets
  designer::Surface* surface_;  // over the host
  const vcl::TClassInfo* placing_ = nullptr;
  std::function<void()> placed_;
  std::function<void(const std::string&)> error_;
  std::function<void(QPoint)> context_menu_;
  int grid_ = kGridDefault;
  bool grid_shown_ = true;
  bool snapping_ = true;
  std::vector<QLine> guides_;
  std::map<const vcl::TComponent*, QPoint> unplaced_;
  bool tab_order_mode_ = false;
  std::map<const vcl::TComponent*, int> tab_next_;  // per parent, in the mode
  std::function<void()> tab_order_ended_;
};

}  // namespace inicontrols::designer
