/*
 * Shows the form being designed and turns mouse and keys over it into changes of the document. The
 * form's real widgets live in a host widget that ignores the mouse; a surface above it takes the
 * input and paints grid, icons, handles and guides. A drag runs press, move, release: the press
 * picks a mode and has the document take its text, moves write bounds into the live components,
 * and the release closes the undo step. The document then calls back, and the view lays itself out
 * and repaints, or builds its widgets anew after a reload. Surface and host share their top left
 * corner, so mouse positions are form coordinates, while a control's bounds count from its parent.
 */
#include "form_view.h"

#include "class_icons.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <vcl/controls.h>
#include <vcl/placeholder.h>
#include <vcl/typinfo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace inicontrols::designer {

namespace {

constexpr int kHandle = 5;        // side of a resize handle
constexpr int kClickSlack = 4;    // a drag shorter than this is a click
constexpr int kLabelHeight = 14;  // below an icon

// Whether a component shows as an icon: one that is no control, and a
// stand-in without a size (one for a component that is no control).
bool ShowsAsIcon(const vcl::TComponent& c) {
  // A null result from the cast means that the component is no control, so it has no bounds of its
  // own to draw.
  const auto* control = dynamic_cast<const vcl::TControl*>(&c);
  if (control == nullptr) return true;
  return dynamic_cast<const vcl::TPlaceholder*>(&c) != nullptr && control->GetWidth() == 0 &&
         control->GetHeight() == 0;
}

// Whether `c` lies inside one of `others` (the root aside): it goes along
// when they move.
bool LiesInside(const vcl::TComponent& c, const std::vector<vcl::TComponent*>& others,
                const vcl::TComponent& root) {
  // The walk starts at the parent, so a component is not inside itself. It stops before the root;
  // otherwise selecting the form together with a button would count the button as inside another
  // selected component.
  for (const vcl::TComponent* p = c.GetParentComponent(); p != nullptr && p != &root;
       p = p->GetParentComponent())
    if (std::find(others.begin(), others.end(), p) != others.end()) return true;
  return false;
}

// The components of `selected` that lie inside no other of them.
std::vector<vcl::TComponent*> Outermost(const std::vector<vcl::TComponent*>& selected,
                                        const vcl::TComponent& root) {
  // The order of `selected` is kept. Without this filter, moving a selected panel by 8 would move
  // a selected button in it by 16 on screen: once with the panel and once by itself.
  std::vector<vcl::TComponent*> outer;
  for (vcl::TComponent* c : selected)
    if (!LiesInside(*c, selected, root)) outer.push_back(c);
  return outer;
}

// The three handles of the form: right, bottom right, bottom.
std::array<QPoint, 3> RootHandlePoints(const QRect& form) {
  // The points lie on the form's width and height, one pixel past its last column and row, so half
  // of each handle falls outside the form. The surface reaches over the margin to have room for
  // them.
  return {QPoint(form.width(), form.height() / 2), QPoint(form.width(), form.height()),
          QPoint(form.width() / 2, form.height())};
}

// The control's place in the form's client coordinates.
// A place or size of the model as the canvas can draw it: a control's
// bounds may be any 32-bit integers, which QRect's arithmetic would
// overflow, so they are summed in 64 bits and cut to what a window can be.
int OnCanvas(std::int64_t value) {
  // The limit is the framework's own for window coordinates. It is held in 64 bits so that its
  // negation and the comparison happen in the type of the sum.
  constexpr std::int64_t kMax = vcl::TQtForm::kMaxCoordinate;
  return static_cast<int>(std::clamp(value, -kMax, kMax));
}

// Each side is cut by itself, so an oversized width leaves the height as it is.
QSize SizeOnCanvas(const vcl::TControl& control) {
  return QSize(OnCanvas(control.GetWidth()), OnCanvas(control.GetHeight()));
}

// Adds up the offsets of the parents below the root; the root's own position is left out because
// the form's corner is the origin. A button at (10, 5) in a panel at (50, 40) gives (60, 45). The
// sum is cut once at the end, so large offsets that cancel out still give the right place.
QPoint FormOrigin(const vcl::TControl& control, const vcl::TComponent& root) {
  std::int64_t x = control.GetLeft(), y = control.GetTop();
  for (const vcl::TWinControl* p = control.GetParent(); p != nullptr && p != &root;
       p = p->GetParent()) {
    x += p->GetLeft();
    y += p->GetTop();
  }
  return QPoint(OnCanvas(x), OnCanvas(y));
}

// Clockwise from the top left: even indexes are corners, odd ones the middles of edges. Resized,
// the snapping in mouseMoveEvent and the painting of marks rely on this numbering. Right and
// bottom are left plus width and top plus height, since QRect::right() is one less.
std::array<QPoint, 8> HandlePoints(const QRect& r) {
  const int cx = r.left() + r.width() / 2, cy = r.top() + r.height() / 2;
  const int right = r.left() + r.width(), bottom = r.top() + r.height();
  return {QPoint(r.left(), r.top()), QPoint(cx, r.top()),   QPoint(right, r.top()),
          QPoint(right, cy),         QPoint(right, bottom), QPoint(cx, bottom),
          QPoint(r.left(), bottom),  QPoint(r.left(), cy)};
}

// Centred on the point: with a side of 5, a handle at x = 100 covers 98 to 102.
QRect HandleRect(QPoint p) {
  return QRect(p.x() - kHandle / 2, p.y() - kHandle / 2, kHandle, kHandle);
}

// The new bounds when handle `handle` (0 top left, clockwise) moves by `d`.
QRect Resized(QRect r, int handle, QPoint d) {
  // Each handle moves one or two edges and the others stand still. Dragging an edge past the
  // opposite one turns the rectangle over instead of giving a negative size: with left 10 and
  // width 40, handle 3 moved by -50 puts the right edge at 0, so the result has left 0 and width
  // 10.
  int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
  if (handle == 0 || handle == 6 || handle == 7) left += d.x();
  if (handle == 2 || handle == 3 || handle == 4) right += d.x();
  if (handle == 0 || handle == 1 || handle == 2) top += d.y();
  if (handle == 4 || handle == 5 || handle == 6) bottom += d.y();
  return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
               QSize(std::abs(right - left), std::abs(bottom - top)));
}

// The rectangle a drag from `a` to `b` spans: a drag of 100 pixels makes
// something 100 wide (QRect(a, b) would hold 101).
QRect Band(QPoint a, QPoint b) {
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

}  // namespace

// Takes the person's mouse and keys over the form and paints the design
// marks; see the file comment of form_view.h.
class Surface : public QWidget {
 public:
  // Without mouse tracking, move events arrive only while a button is held, so a move belongs to a
  // drag. Strong focus lets the surface take the keys after a click.
  explicit Surface(FormView& view) : QWidget(&view), view_(view) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
  }

 protected:
  // Qt passes Tab on to keyPressEvent only when this returns false; WalkSelection depends on it.
  bool focusNextPrevChild(bool) override { return false; }  // Tab stays here

  // Later marks cover earlier ones, so the order runs from the grid through icons and handles to
  // tab numbers, guides and the rubber band.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    vcl::TComponent& root = view_.document_.Root();
    const QRect form = view_.RectOf(root);
    // A grid of 1 would put a dot on each pixel, so it shows none, just as Snaps() does no
    // snapping for it.
    if (view_.grid_shown_ && view_.grid_ > 1) {
      painter.setPen(QColor(110, 110, 110));
      const int g = view_.grid_;
      // On the form and inside containers, not over controls or captions.
      std::vector<QRect> covered;
      for (int i = 0; i < root.GetComponentCount(); ++i) {
        const auto* control = dynamic_cast<const vcl::TControl*>(root.GetComponent(i));
        if (control == nullptr || ShowsAsIcon(*control)) continue;
        // A container covers just its top 16 pixels, where its caption is, so that the dots show
        // through the rest of it.
        QRect r = view_.RectOf(*control);
        if (const auto* window = dynamic_cast<const vcl::TWinControl*>(control);
            window != nullptr && TakesControls(*window))
          r.setHeight(std::min(r.height(), 16));
        covered.push_back(r);
      }
      // Dots start one grid step in from the edges: a grid of 8 gives 8, 16, 24 and so on, short
      // of the form's width and height. They are gathered first and drawn with a single call.
      std::vector<QPoint> dots;
      for (int y = g; y < form.height(); y += g)
        for (int x = g; x < form.width(); x += g) {
          const QPoint dot(x, y);
          if (std::none_of(covered.begin(), covered.end(),
                           [dot](const QRect& r) { return r.contains(dot); }))
            dots.push_back(dot);
        }
      painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
    }
    // Components that are no controls: a labelled icon each.
    for (int i = 0; i < root.GetComponentCount(); ++i) {
      const vcl::TComponent& c = *root.GetComponent(i);
      if (!ShowsAsIcon(c)) continue;
      const QRect icon = view_.RectOf(c);
      painter.setPen(QColor(90, 90, 90));
      painter.setBrush(QColor(250, 246, 224));
      // An outline drawn with a one pixel pen reaches one pixel past the rectangle's size, hence
      // the -1 on the right and bottom.
      painter.drawRoundedRect(icon.adjusted(0, 0, -1, -1), 3, 3);
      painter.drawPixmap(icon.adjusted(2, 2, -2, -2), ClassIcon(c, 24));
      painter.setPen(Qt::black);
      QFont small = font();
      small.setPointSizeF(small.pointSizeF() * 0.8);
      painter.setFont(small);
      QString name = QString::fromStdString(c.GetName().empty() ? ShownClassName(c) : c.GetName());
      if (dynamic_cast<const vcl::TPlaceholder*>(&c) != nullptr)
        name += ": " + QString::fromStdString(ShownClassName(c));
      // The label may be 30 pixels wider than the icon on either side. IconPlace reserves its
      // height but not this extra width.
      painter.drawText(QRect(icon.left() - 30, icon.bottom() + 1, icon.width() + 60, kLabelHeight),
                       Qt::AlignHCenter | Qt::AlignTop, name);
      painter.setFont(font());
    }
    // Stand-ins show the class the file names, since they look like nothing.
    for (int i = 0; i < root.GetComponentCount(); ++i) {
      const auto* stand_in = dynamic_cast<const vcl::TPlaceholder*>(root.GetComponent(i));
      if (stand_in == nullptr || ShowsAsIcon(*stand_in)) continue;
      const QRect r = view_.RectOf(*stand_in);
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(QColor(120, 120, 120), 1, Qt::DotLine));
      painter.drawRect(r.adjusted(0, 0, -1, -1));
      painter.setPen(QColor(60, 60, 60));
      painter.drawText(
          r.adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop,
          QString::fromStdString(stand_in->FormClassName() + " " + stand_in->GetName()));
    }
    // The form's own handles: its right and bottom edges.
    painter.setPen(Qt::NoPen);
    // These handles show whether or not the form is selected, which is why the selection loop
    // skips the root.
    painter.setBrush(QColor(60, 60, 60));
    for (QPoint p : RootHandlePoints(form)) painter.drawRect(HandleRect(p));
    // Selection marks.
    std::vector<vcl::TComponent*> selected = view_.document_.Selection();
    // A single selection gets eight black handles, since it can be resized with them. Several
    // selected components get grey marks on their corners (the even indexes) only, as
    // mousePressEvent offers no resizing for them.
    for (vcl::TComponent* c : selected) {
      const QRect r = view_.RectOf(*c);
      if (c == &root) continue;
      const bool single = selected.size() == 1;
      painter.setPen(Qt::NoPen);
      painter.setBrush(single ? QColor(Qt::black) : QColor(Qt::gray));
      std::array<QPoint, 8> points = HandlePoints(r);
      for (std::size_t k = 0; k < points.size(); ++k)
        if (single || k % 2 == 0) painter.drawRect(HandleRect(points[k]));
    }
    if (view_.tab_order_mode_) PaintTabOrder(painter);
    if (!view_.guides_.empty()) {
      painter.setPen(QPen(QColor(220, 40, 120), 1, Qt::DashLine));
      for (const QLine& line : view_.guides_) painter.drawLine(line);
    }
    if (mode_ == Mode::Place || mode_ == Mode::Band) {
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
      painter.drawRect(Band(start_, now_));
    }
  }

  // A right click on something selected keeps the whole selection, so that the menu acts on all of
  // it; a click elsewhere selects what was hit first. ComponentAt falls back to the form, so there
  // is always a component to select.
  void contextMenuEvent(QContextMenuEvent* event) override {
    Document& document = view_.document_;
    vcl::TComponent* hit = view_.ComponentAt(event->pos());
    if (!document.IsSelected(hit)) document.Select({hit});
    if (view_.context_menu_) view_.context_menu_(event->globalPos());
  }

  // The order of the tests decides who gets the press: tab order mode, then placing, then the
  // handles of a single selection, then the form's edges, then the component under the mouse.
  // Handles come before the hit test because they stick out over neighbouring controls.
  void mousePressEvent(QMouseEvent* event) override {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    start_ = now_ = at;
    Document& document = view_.document_;
    if (view_.tab_order_mode_) {
      GiveTabOrder(at);
      return;
    }
    // Nothing is created yet; the release makes the component, once the size of the drag is known.
    if (view_.placing_ != nullptr) {
      mode_ = Mode::Place;
      return;
    }
    std::vector<vcl::TComponent*> selected = document.Selection();
    if (selected.size() == 1 && selected[0] != &document.Root()) {
      // One more pixel on each side makes a 5 pixel handle a target of 7. The component must be a
      // control, since anything else has no bounds to resize.
      const std::array<QPoint, 8> points = HandlePoints(view_.RectOf(*selected[0]));
      for (std::size_t k = 0; k < points.size(); ++k)
        if (HandleRect(points[k]).adjusted(-1, -1, 1, 1).contains(at) &&
            dynamic_cast<vcl::TControl*>(selected[0]) != nullptr) {
          mode_ = Mode::Resize;
          handle_ = static_cast<int>(k);
          StartChange(selected);
          return;
        }
    }
    // The form's edges (after a selected control's own handles): its
    // width, its height, or both.
    constexpr int kEdgeReach = 3;  // from the edge, either side
    // For a form of 400 by 300, the right edge answers from x = 397 to 403 and the bottom edge
    // from y = 297 to 303. Where both hold, the corner is meant.
    const QRect form = view_.RectOf(document.Root());
    const bool right =
        std::abs(at.x() - form.width()) <= kEdgeReach && at.y() <= form.height() + kEdgeReach;
    const bool bottom =
        std::abs(at.y() - form.height()) <= kEdgeReach && at.x() <= form.width() + kEdgeReach;
    if ((right || bottom) && dynamic_cast<vcl::TControl*>(&document.Root()) != nullptr) {
      mode_ = Mode::Resize;
      // The numbers follow HandlePoints: 4 is the bottom right corner, 3 the right edge, 5 the
      // bottom edge. Left and top handles are not offered, so a resize leaves the form's position
      // alone.
      handle_ = right && bottom ? 4 : right ? 3 : 5;
      document.Select({&document.Root()});
      // StartChange leaves out the root unless told otherwise, so the flag is needed here.
      StartChange({&document.Root()}, /*root=*/true);
      return;
    }
    vcl::TComponent* hit = view_.ComponentAt(at);
    // With Ctrl the press only changes the selection and starts no drag. The form is not toggled,
    // so it does not join a selection of controls this way.
    if (event->modifiers() & Qt::ControlModifier) {
      if (hit != &document.Root()) document.ToggleSelected(hit);
      mode_ = Mode::None;
      return;
    }
    // Pressing on something already selected keeps the selection, which lets a drag move several
    // components together.
    if (!document.IsSelected(hit)) document.Select({hit});
    // A drag that starts on the form itself selects by a rubber band instead of moving the form.
    // The form is selected by now and stays so when the band catches nothing.
    if (hit == &document.Root()) {
      mode_ = Mode::Band;
      return;
    }
    mode_ = Mode::Move;
    StartChange(document.Selection());
  }

  // Positions are worked out from the bounds at the press plus the whole distance since then, not
  // from the last move. Snapping would otherwise add up its rounding from event to event.
  void mouseMoveEvent(QMouseEvent* event) override {
    now_ = event->position().toPoint();
    free_ = (event->modifiers() & Qt::AltModifier) != 0;
    const QPoint d = now_ - start_;
    switch (mode_) {
      case Mode::Move: {
        const QPoint delta = MoveDelta(d);
        for (std::size_t i = 0; i < moving_.size(); ++i) {
          // The weak reference yields null when the component is gone; the others still move.
          vcl::TComponent* c = moving_[i].Get();
          if (c == nullptr) continue;
          // `starts_[i]` belongs to `moving_[i]`. One delta serves all of them, so the dragged
          // components keep their distances from one another.
          const QPoint to = starts_[i].topLeft() + delta;
          if (auto* control = dynamic_cast<vcl::TControl*>(c))
            control->SetBounds(to.x(), to.y(), control->GetWidth(), control->GetHeight());
          else
            c->SetDesignPosition(to.x(), to.y());
        }
        // The listeners lay out and repaint the view while the drag goes on; the undo step is
        // recorded at the release.
        view_.document_.Touch();
        break;
      }
      case Mode::Resize:
        // A resize starts with a single component, so the first entry is the one to change. An
        // empty list gives null and nothing happens.
        if (auto* control =
                dynamic_cast<vcl::TControl*>(moving_.empty() ? nullptr : moving_[0].Get())) {
          QRect r = Resized(starts_[0], handle_, d);
          if (Snaps()) {
            if (control == &view_.document_.Root()) {
              // The form keeps its corner, so only its width and height are rounded to the grid.
              r.setWidth(SnapValue(r.width()));
              r.setHeight(SnapValue(r.height()));
            } else {
              // The edges the handle moves land on the grid.
              int left = r.left(), top = r.top(), right = r.left() + r.width(),
                  bottom = r.top() + r.height();
              if (handle_ == 0 || handle_ == 6 || handle_ == 7) left = SnapValue(left);
              if (handle_ == 2 || handle_ == 3 || handle_ == 4) right = SnapValue(right);
              if (handle_ == 0 || handle_ == 1 || handle_ == 2) top = SnapValue(top);
              if (handle_ == 4 || handle_ == 5 || handle_ == 6) bottom = SnapValue(bottom);
              r = QRect(left, top, right - left, bottom - top);
            }
          }
          // At least 1 by 1, also when snapping has brought both edges together or past each
          // other.
          control->SetBounds(r.left(), r.top(), std::max(1, r.width()), std::max(1, r.height()));
          view_.document_.Touch();
        }
        break;
      case Mode::Place:
      case Mode::Band:
        update();
        break;
      case Mode::None:
        break;
    }
  }

  // Finishes what the press began. The mode and the guides are cleared first, so that repaints
  // from here on show no rubber band or guide lines.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    now_ = event->position().toPoint();
    free_ = (event->modifiers() & Qt::AltModifier) != 0;
    const Mode mode = mode_;
    mode_ = Mode::None;
    view_.guides_.clear();
    Document& document = view_.document_;
    switch (mode) {
      case Mode::Move: {
        // The change of parent has to come before EndChange, so that it lands in the same undo
        // step as the move.
        const QString into = Reparent();
        document.EndChange(into.isEmpty() ? QString("Move") : "Move into " + into);
        break;
      }
      case Mode::Resize:
        document.EndChange(moving_.size() == 1 && moving_[0].Get() == &document.Root()
                               ? "Resize the form"
                               : "Resize");
        break;
      case Mode::Place:
        Place();
        break;
      case Mode::Band: {
        const QRect band = Band(start_, now_);
        // Both sides must be short for a click: a band of 2 by 50 still selects.
        if (band.width() < kClickSlack && band.height() < kClickSlack) break;
        std::vector<vcl::TComponent*> inside;
        vcl::TComponent& root = document.Root();
        for (int i = 0; i < root.GetComponentCount(); ++i) {
          vcl::TComponent* c = root.GetComponent(i);
          // The band takes the form's direct children and components without a parent. What lies
          // inside a container is left out, as it goes along with the container.
          if (c->GetParentComponent() != nullptr && c->GetParentComponent() != &root) continue;
          // Touching is enough; a component need not lie wholly inside the band.
          if (band.intersects(view_.RectOf(*c))) inside.push_back(c);
        }
        if (!inside.empty()) document.Select(inside);
        break;
      }
      case Mode::None:
        break;
    }
    update();
  }

  // The arrow keys only set a direction and go on to the change below the switch; the other keys
  // handled here return at once, and unknown ones go to QWidget.
  void keyPressEvent(QKeyEvent* event) override {
    Document& document = view_.document_;
    int dx = 0, dy = 0;
    switch (event->key()) {
      case Qt::Key_Left:
        dx = -1;
        break;
      case Qt::Key_Right:
        dx = 1;
        break;
      case Qt::Key_Up:
        dy = -1;
        break;
      case Qt::Key_Down:
        dy = 1;
        break;
      case Qt::Key_Delete:
        document.DeleteSelection();
        return;
      case Qt::Key_Escape:
        // In tab order mode, Escape ends that mode and leaves the selection as it is; the callback
        // tells the owner of the view.
        if (view_.tab_order_mode_) {
          view_.SetTabOrderMode(false);
          if (view_.tab_order_ended_) view_.tab_order_ended_();
          return;
        }
        SelectParent();
        return;
      case Qt::Key_Tab:
        WalkSelection(1);
        return;
      case Qt::Key_Backtab:
        WalkSelection(-1);
        return;
      default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Shift resizes instead of moving, and Ctrl makes the step 8 pixels instead of 1. The two
    // combine: Ctrl+Shift+Right widens by 8.
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    if (event->modifiers() & Qt::ControlModifier) {
      dx *= 8;
      dy *= 8;
    }
    // Each key press is a change of its own. Only the outermost selected components are touched,
    // since the ones inside them follow their parent; with just the form selected nothing changes
    // and no step is recorded.
    document.Change(resize ? "Resize" : "Move", [&] {
      for (vcl::TComponent* c : Outermost(document.Selection(), document.Root())) {
        if (c == &document.Root()) continue;
        if (auto* control = dynamic_cast<vcl::TControl*>(c)) {
          if (resize)
            control->SetBounds(control->GetLeft(), control->GetTop(),
                               std::max(1, control->GetWidth() + dx),
                               std::max(1, control->GetHeight() + dy));
          else
            control->SetBounds(control->GetLeft() + dx, control->GetTop() + dy, control->GetWidth(),
                               control->GetHeight());
        } else if (!resize) {
          // Starts from where the icon is shown, not from its stored position: an icon never
          // placed has (0, 0) stored but shows at the spot PlaceUnplacedIcons found for it.
          c->SetDesignPosition(view_.RectOf(*c).left() + dx, view_.RectOf(*c).top() + dy);
        }
      }
    });
  }

 private:
  // What the drag in progress does, from the press that sets it to the release that returns it to
  // None.
  enum class Mode { None, Move, Resize, Place, Band };

  // Remembers what is dragged and where it started, then has the document take its text.
  // BeginChange must run before the first SetBounds of the drag, or undo would return to a place
  // halfway. The root is left out unless `root` is set, and so are components inside another one
  // of the list.
  void StartChange(const std::vector<vcl::TComponent*>& components, bool root = false) {
    moving_.clear();
    starts_.clear();
    for (vcl::TComponent* c : components) {
      if (c == &view_.document_.Root() && !root) continue;
      if (LiesInside(*c, components, view_.document_.Root())) continue;
      moving_.emplace_back(c);
      // A control's start is in its parent's coordinates, as SetBounds takes it. An icon's start
      // is where it is shown in the form, with no size.
      if (auto* control = dynamic_cast<vcl::TControl*>(c))
        starts_.emplace_back(control->GetLeft(), control->GetTop(), control->GetWidth(),
                             control->GetHeight());
      else
        starts_.emplace_back(view_.RectOf(*c).topLeft(), QSize(0, 0));
    }
    view_.document_.BeginChange();
  }

  // Makes the new component at the end of a drag or click. The parent is the container where the
  // drag began, even when it ends outside it.
  void Place() {
    const vcl::TClassInfo* cls = view_.placing_;
    QRect band = Band(start_, now_);
    const bool click = band.width() < kClickSlack && band.height() < kClickSlack;
    vcl::TWinControl* parent = view_.ContainerAt(start_);
    const bool control = cls->InheritsFrom(vcl::TControl::StaticClass());
    QPoint origin;
    // From form to parent coordinates. In a panel at (50, 40), a drag from (60, 50) to (110, 80)
    // gives the place (10, 10) and the size 50 by 30.
    if (control && parent != nullptr && parent != &view_.document_.Root())
      origin = FormOrigin(*parent, view_.document_.Root());
    QPoint at = band.topLeft() - origin;
    // A size of 0 lets the class keep its own default size.
    QSize size = click ? QSize(0, 0) : band.size();
    if (!control) {
      // A click avoids the captions of the controls there, while a drag says where the icon should
      // go and is only kept inside the form.
      at = IconPlace(click ? band.topLeft() : band.center(), click);
      size = QSize(0, 0);
    } else if (Snaps()) {
      // Both corners are snapped and the size is taken between them. With grid 8, place (10, 10)
      // and size 50 by 30 become corners (8, 8) and (64, 40), so 56 by 32.
      const QPoint end = at + QPoint(size.width(), size.height());
      at = QPoint(SnapValue(at.x()), SnapValue(at.y()));
      if (!click) size = QSize(SnapValue(end.x()) - at.x(), SnapValue(end.y()) - at.y());
      // A drag so small that both edges land on the same grid line falls back to the default size
      // of the class.
      if (!click && (size.width() <= 0 || size.height() <= 0)) size = QSize(0, 0);
    }
    try {
      view_.document_.Place(*cls, control ? parent : nullptr, at.x(), at.y(), size.width(),
                            size.height());
    } catch (const std::exception& error) {
      // The view is refreshed before the error is reported. The placed callback below runs after a
      // failure too.
      view_.document_.Touch();
      if (view_.error_) view_.error_(error.what());
    }
    if (view_.placed_) view_.placed_();
  }

  // Alt switches snapping off for as long as it is held, since `free_` is read anew at each move
  // and release.
  bool Snaps() const { return view_.snapping_ && !free_ && view_.grid_ > 1; }
  // Rounds to the nearest multiple, halves away from zero: with grid 8, 11 gives 8, 12 gives 16
  // and -12 gives -16. The grid must not be 0, which SetGridSize ensures.
  int SnapValue(int v) const {
    const int g = view_.grid_;
    return static_cast<int>(std::lround(static_cast<double>(v) / g)) * g;
  }

  // How far the dragged components move for a drag of `d`: the first of
  // them lands on the grid, then on an edge of another control near it;
  // the guides shown are those edges.
  QPoint MoveDelta(QPoint d) {
    // Old guides go first, so that the early returns below leave none on screen.
    view_.guides_.clear();
    if (moving_.empty() || moving_[0].Get() == nullptr || free_) return d;
    const QPoint start = starts_[0].topLeft();
    QPoint to = start + d;
    // Only the first dragged component is snapped and the rest follow by the same delta. From (10,
    // 10) with a drag of (5, 0) and grid 8, it goes to (16, 8), a delta of (6, -2).
    if (Snaps()) to = QPoint(SnapValue(to.x()), SnapValue(to.y()));
    auto* lead = dynamic_cast<vcl::TControl*>(moving_[0].Get());
    // An icon as the first component snaps to the grid only, not to the edges of controls.
    if (lead == nullptr) return to - start;
    vcl::TComponent& root = view_.document_.Root();
    QPoint origin;
    if (lead->GetParent() != nullptr && lead->GetParent() != &root)
      origin = FormOrigin(*lead->GetParent(), root);
    // Edges are compared in form coordinates, so controls in different parents can line up. A
    // shift is a difference, so it can be added to the parent's coordinates unchanged.
    const QRect moved(origin + to, starts_[0].size());
    // The nearest edge across and down among the controls standing still.
    constexpr int kReach = FormView::kGuideReach;
    // Starting one past the reach means that only an edge within reach can win the comparison.
    // Among equally near edges the first one found stays.
    int best_x = kReach + 1, best_y = kReach + 1, shift_x = 0, shift_y = 0, line_x = 0, line_y = 0;
    QRect with_x, with_y;
    for (int i = 0; i < root.GetComponentCount(); ++i) {
      auto* other = dynamic_cast<vcl::TControl*>(root.GetComponent(i));
      // Whatever moves along would always be at the same distance, and the containers holding the
      // first control are no neighbours to line up with.
      if (other == nullptr || IsMoving(other) || ShowsAsIcon(*other)) continue;
      auto* window = dynamic_cast<vcl::TWinControl*>(other);
      if (window != nullptr && window->ContainsControl(lead)) continue;
      const QRect r = view_.RectOf(*other);
      // Either side may meet either side: left to left, left to right and so on. If the left edge
      // would land at 103 and another control's right edge is at 100, the shift is -3 and the
      // guide stands at 100.
      for (int mine : {moved.left(), moved.left() + moved.width()})
        for (int theirs : {r.left(), r.left() + r.width()})
          if (std::abs(theirs - mine) < best_x) {
            best_x = std::abs(theirs - mine);
            shift_x = theirs - mine;
            line_x = theirs;
            with_x = r;
          }
      for (int mine : {moved.top(), moved.top() + moved.height()})
        for (int theirs : {r.top(), r.top() + r.height()})
          if (std::abs(theirs - mine) < best_y) {
            best_y = std::abs(theirs - mine);
            shift_y = theirs - mine;
            line_y = theirs;
            with_y = r;
          }
    }
    if (best_x > kReach) shift_x = 0;
    if (best_y > kReach) shift_y = 0;
    // The guide spans both controls as they will lie after the shift, from the outer end of one to
    // the outer end of the other.
    const QRect placed = moved.translated(shift_x, shift_y);
    if (best_x <= kReach)
      view_.guides_.emplace_back(line_x, std::min(placed.top(), with_x.top()), line_x,
                                 std::max(placed.bottom(), with_x.bottom()));
    if (best_y <= kReach)
      view_.guides_.emplace_back(std::min(placed.left(), with_y.left()), line_y,
                                 std::max(placed.right(), with_y.right()), line_y);
    // Back to a delta from the start, including what the grid and the edges added.
    return to + QPoint(shift_x, shift_y) - start;
  }

  // Also true for a control anywhere inside a dragged container, as the walk goes up through its
  // parents.
  bool IsMoving(const vcl::TControl* control) const {
    for (const auto& ref : moving_)
      for (const vcl::TControl* c = control; c != nullptr; c = c->GetParent())
        if (ref.Get() == c) return true;
    return false;
  }

  // After a move: the dragged controls go into the container under the
  // mouse when that is not their parent. Returns its name, or empty when
  // nothing changed parent.
  QString Reparent() {
    vcl::TComponent& root = view_.document_.Root();
    std::vector<const vcl::TControl*> dragged;
    for (const auto& ref : moving_)
      if (auto* control = dynamic_cast<vcl::TControl*>(ref.Get())) dragged.push_back(control);
    if (dragged.empty()) return {};
    // The dragged controls are passed over in the search; they lie under the mouse themselves and
    // would hide the container below.
    vcl::TWinControl* target = view_.ContainerAt(now_, dragged);
    if (target == nullptr) return {};
    QString name;
    for (const auto& ref : moving_) {
      auto* control = dynamic_cast<vcl::TControl*>(ref.Get());
      if (control == nullptr || control->GetParent() == target) continue;
      // The place on the form is read before SetParent, because FormOrigin follows the current
      // parent. A button shown at (120, 90) going into a panel at (100, 60) gets (20, 30) and does
      // not jump on screen.
      const QPoint at =
          FormOrigin(*control, root) - (target == &root ? QPoint() : FormOrigin(*target, root));
      try {
        control->SetParent(target);
      } catch (const std::exception&) {
        continue;  // a container into itself: it stays where it was
      }
      control->SetBounds(at.x(), at.y(), control->GetWidth(), control->GetHeight());
      name = QString::fromStdString(target->GetName());
    }
    return name;
  }

  QPoint IconPlace(QPoint centre, bool click) const {
    return view_.IconPlace(centre, click ? FormView::Avoid::Captions : FormView::Avoid::Nothing);
  }

  // Window controls have a place in their parent's tab order.
  static vcl::TWinControl* TabStopOf(vcl::TComponent* c, const vcl::TComponent& root) {
    auto* window = dynamic_cast<vcl::TWinControl*>(c);
    return window != nullptr && c != &root && window->GetParent() != nullptr &&
                   !ShowsAsIcon(*window)
               ? window
               : nullptr;
  }

  // The control clicked takes the next place among its siblings; the
  // framework's SetTabOrder moves the others along.
  void GiveTabOrder(QPoint at) {
    Document& document = view_.document_;
    vcl::TComponent* hit = view_.ComponentAt(at);
    // A click on a label or on a container's inside gives the place to
    // the nearest window control that holds it.
    vcl::TWinControl* window = nullptr;
    // The walk ends at the form, which is no tab stop; a click on its bare surface therefore
    // changes nothing.
    for (vcl::TComponent* c = hit; c != nullptr && window == nullptr; c = c->GetParentComponent())
      window = TabStopOf(c, document.Root());
    if (window == nullptr) return;
    // Each parent has a counter of its own, created as 0 at the first click in it. Clicking three
    // edits in a panel gives 0, 1 and 2, and a click in another panel starts at 0 again.
    int& next = view_.tab_next_[window->GetParent()];
    const int order = next++;
    document.Select({window});
    document.Change(
        QString("Tab order of %1: %2").arg(QString::fromStdString(window->GetName())).arg(order),
        [&] { window->SetTabOrder(order); });
  }

  // Puts a badge with the tab order number on the top left corner of each tab stop. It is at least
  // 16 pixels wide and grows with the digits.
  void PaintTabOrder(QPainter& painter) {
    vcl::TComponent& root = view_.document_.Root();
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    for (int i = 0; i < root.GetComponentCount(); ++i) {
      vcl::TWinControl* window = TabStopOf(root.GetComponent(i), root);
      if (window == nullptr) continue;
      const QString number = QString::number(window->GetTabOrder());
      const QRect r = view_.RectOf(*window);
      const QRect badge(r.left(), r.top(),
                        std::max(16, painter.fontMetrics().horizontalAdvance(number) + 8), 16);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(30, 90, 200));
      painter.drawRoundedRect(badge, 3, 3);
      painter.setPen(Qt::white);
      painter.drawText(badge, Qt::AlignCenter, number);
    }
    painter.setFont(font());
  }

  // Goes up from the first selected component. One without a parent, the form included, leads to
  // the form, so repeated presses end there.
  void SelectParent() {
    Document& document = view_.document_;
    std::vector<vcl::TComponent*> selected = document.Selection();
    if (selected.empty()) return;
    vcl::TComponent* parent = selected[0]->GetParentComponent();
    document.Select({parent != nullptr ? parent : &document.Root()});
  }

  // Tab and Shift+Tab: the next (previous) component of the form in its
  // file's order, the form itself included, round.
  void WalkSelection(int step) {
    Document& document = view_.document_;
    vcl::TComponent& root = document.Root();
    const int count = root.GetComponentCount() + 1;  // -1 stands for the form
    std::vector<vcl::TComponent*> selected = document.Selection();
    int at = -1;
    if (!selected.empty() && selected.back() != &root) at = root.IndexOfComponent(selected.back());
    // Moves the range from -1 up to start at 0, steps, wraps and moves back; the second modulo
    // handles a negative remainder. With 3 components the count is 4: from 2 a step forward gives
    // -1, the form, and from the form a step back gives 2, the last one.
    at = ((at + 1 + step) % count + count) % count - 1;
    document.Select({at < 0 ? &root : root.GetComponent(at)});
  }

  FormView& view_;
  bool free_ = false;  // Alt held: no snapping
  Mode mode_ = Mode::None;
  // Where the button went down and where the mouse is now, in the surface's coordinates, which are
  // the form's.
  QPoint start_, now_;
  // Index into HandlePoints; has a meaning only in Resize mode.
  int handle_ = 0;
  // Weak references, since a component can go away while the surface still remembers it.
  std::vector<vcl::TWeakRef<vcl::TComponent>> moving_;
  // The bounds at the press, index for index with `moving_`; StartChange fills both together.
  std::vector<QRect> starts_;
};

FormView::FormView(Document& document, QWidget* parent)
    : QWidget(parent),
      document_(document),
      host_(new QWidget(this)),
      surface_(new designer::Surface(*this)) {
  // This also covers the widgets inside the host, so the form's buttons and edits do not react to
  // clicks while they are designed.
  host_->setAttribute(Qt::WA_TransparentForMouseEvents);
  host_->setFocusPolicy(Qt::NoFocus);
  host_->setAutoFillBackground(true);
  host_->setBackgroundRole(QPalette::Window);
  QPalette form = host_->palette();
  form.setColor(QPalette::Window, QColor(240, 240, 240));
  host_->setPalette(form);
  // The surface has to lie above the host to be seen and to get the mouse.
  surface_->raise();
  // A reload brings new components, so the widgets must be built again; a mere change needs only a
  // new layout and a repaint.
  document_.OnReloaded([this] { Rebuild(); });
  document_.OnChanged([this] {
    Layout();
    surface_->update();
  });
  // The document already has a form at this point, and no notification will come for it.
  Rebuild();
}

FormView::~FormView() = default;

QWidget* FormView::SurfaceWidget() const { return surface_; }

void FormView::ShowGrid(bool on) {
  grid_shown_ = on;
  surface_->update();
}

// Both entering and leaving the mode clear the counters, so numbering starts at 0 next time. A
// class waiting to be placed is dropped.
void FormView::SetTabOrderMode(bool on) {
  tab_order_mode_ = on;
  tab_next_.clear();
  placing_ = nullptr;
  surface_->update();
}

void FormView::SetGridSize(int size) {
  // At least 1: SnapValue divides by the grid and the grid painting steps by it.
  grid_ = std::max(1, size);
  surface_->update();
}

void FormView::Rebuild() {
  // The old widgets go before new ones are made in the same host. A root that is no window control
  // gets no widgets, and the view then shows just the marks.
  widgets_.reset();
  if (auto* window = dynamic_cast<vcl::TWinControl*>(&document_.Root())) {
    widgets_ = std::make_unique<vcl::TQtForm>(*window, *host_);
    if (QWidget* shown = widgets_->Window()) {
      shown->setFocusPolicy(Qt::NoFocus);
      shown->show();  // the widget only: the form's Visible is the file's
    }
  }
  Layout();
  surface_->update();
}

void FormView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(128, 128, 128));
  // A title bar over the form, as the window will have one.
  const QRect title(kMargin, kMargin, host_->width(), kTitle);
  painter.fillRect(title, palette().color(QPalette::Highlight));
  painter.setPen(palette().color(QPalette::HighlightedText));
  // The name stands in when the class has no Caption property of string kind.
  QString caption = QString::fromStdString(document_.Root().GetName());
  if (const vcl::TPropInfo* p = document_.Root().ClassType().FindProperty("Caption");
      p != nullptr && p->Kind() == vcl::TPropKind::String)
    caption = QString::fromStdString(std::get<std::string>(p->Get(document_.Root())));
  painter.drawText(title.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
}

// Sizes everything after the form. The size is kept to at least 60 by 40 on screen, so that a tiny
// form can still be grabbed; the model keeps its own value. A root that is no control is shown as
// 400 by 300.
void FormView::Layout() {
  int width = 400, height = 300;
  if (auto* control = dynamic_cast<vcl::TControl*>(&document_.Root())) {
    width = std::max(60, OnCanvas(control->GetWidth()));
    height = std::max(40, OnCanvas(control->GetHeight()));
  }
  host_->setGeometry(kMargin, kMargin + kTitle, width, height);
  // Must follow the host's new geometry: IconPlace keeps icons inside the form as RectOf reports
  // it, which is the host's size.
  PlaceUnplacedIcons();
  // Over the margin at the right and bottom too, for the form's handles.
  surface_->setGeometry(kMargin, kMargin + kTitle, width + kMargin, height + kMargin);
  setMinimumSize(width + 2 * kMargin, height + 2 * kMargin + kTitle);
  resize(width + 2 * kMargin, height + 2 * kMargin + kTitle);
  update();
}

QRect FormView::RectOf(const vcl::TComponent& component) const {
  if (&component == &document_.Root()) return QRect(QPoint(0, 0), host_->size());
  if (auto* control = dynamic_cast<const vcl::TControl*>(&component);
      control != nullptr && ShowsAsIcon(component))
    return QRect(FormOrigin(*control, document_.Root()), QSize(kIconSize, kIconSize));
  if (auto* control = dynamic_cast<const vcl::TControl*>(&component))
    return QRect(FormOrigin(*control, document_.Root()), SizeOnCanvas(*control));
  if (auto it = unplaced_.find(&component); it != unplaced_.end())
    return QRect(it->second, QSize(kIconSize, kIconSize));
  return QRect(component.GetDesignLeft(), component.GetDesignTop(), kIconSize, kIconSize);
}

namespace {

// The deepest visible control inside `parent` at `point` (in the form's
// coordinates), later children first as they lie above; nullptr for none.
vcl::TControl* ControlAt(const vcl::TWinControl& parent, const vcl::TComponent& root, QPoint point,
                         const std::vector<const vcl::TControl*>& ignored = {}) {
  // A child is searched only when the point lies in its own rectangle, so a part sticking out of
  // its parent is not hit. An ignored control is skipped together with what lies inside it.
  for (int i = parent.GetControlCount() - 1; i >= 0; --i) {
    vcl::TControl* child = parent.GetControl(i);
    if (std::find(ignored.begin(), ignored.end(), child) != ignored.end()) continue;
    const QRect r(FormOrigin(*child, root), SizeOnCanvas(*child));
    if (!r.contains(point)) continue;
    if (auto* window = dynamic_cast<vcl::TWinControl*>(child))
      if (vcl::TControl* inner = ControlAt(*window, root, point, ignored)) return inner;
    return child;
  }
  return nullptr;
}

}  // namespace

// A place for the icon of a component that is no control, centred on
// `centre`, inside the form; placed by a click, it keeps off the
// captions of the controls there (moving down, then right, in steps).
QPoint FormView::IconPlace(QPoint centre, Avoid avoid) const {
  // The height includes the label, so the text under the icon stays inside the form too.
  const QRect form = RectOf(document_.Root());
  const int w = kIconSize, h = kIconSize + kLabelHeight;
  // A little off the edges: (0, 0) would read as never placed.
  constexpr int kEdge = 2;
  // The inner maximum keeps the upper limit from falling below the lower one in a form smaller
  // than an icon, which std::clamp does not allow.
  auto inside = [&](QPoint p) {
    return QPoint(std::clamp(p.x(), kEdge, std::max(kEdge, form.width() - w - kEdge)),
                  std::clamp(p.y(), kEdge, std::max(kEdge, form.height() - h - kEdge)));
  };
  QPoint at = inside(centre - QPoint(w / 2, kIconSize / 2));
  if (avoid == Avoid::Nothing) return at;
  // Free means that icon and label together overlap nothing. With Avoid::Captions a container
  // counts as its top 16 pixels only, so an icon may lie inside it; with Avoid::Controls the whole
  // container is taken.
  auto is_free = [&](QPoint p) {
    const QRect icon(p, QSize(w, h));
    vcl::TComponent& root = document_.Root();
    for (int i = 0; i < root.GetComponentCount(); ++i) {
      const vcl::TComponent* c = root.GetComponent(i);
      // Such a component still reports (0, 0) and would block the corner for the others.
      if (Unplaced(*c) && unplaced_.count(c) == 0) continue;  // not shown yet
      QRect taken = RectOf(*c);
      if (const auto* window = dynamic_cast<const vcl::TWinControl*>(c);
          window != nullptr && TakesControls(*window) && avoid == Avoid::Captions)
        taken.setHeight(std::min(taken.height(), 16));  // a container: its caption
      else if (dynamic_cast<const vcl::TControl*>(c) == nullptr)
        taken.setHeight(taken.height() + kLabelHeight);
      if (taken.intersects(icon)) return false;
    }
    return true;
  };
  // At least 4 pixels a step, so that a fine grid does not make the search long. The number of
  // rings reaches across the whole form: 400 pixels at a step of 8 give 51.
  const int step = std::max(4, grid_);
  const int rings = std::max(form.width(), form.height()) / step + 1;
  for (int ring = 0; ring <= rings; ++ring)
    for (int dy = -ring; dy <= ring; ++dy)
      for (int dx = -ring; dx <= ring; ++dx) {
        // Only the border of the square is new in each ring: ring 0 is the wished place, ring 1
        // the eight places around it. The first free place is thus one from the nearest ring.
        if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
        const QPoint p = inside(at + QPoint(dx * step, dy * step));
        if (is_free(p)) return p;
      }
  // With no free place the icon goes where it was wished, overlapping or not.
  return at;
}

// A stored position of (0, 0) counts as never placed, which is why IconPlace keeps 2 pixels off
// the edges.
bool FormView::Unplaced(const vcl::TComponent& c) const {
  return &c != &document_.Root() && dynamic_cast<const vcl::TControl*>(&c) == nullptr &&
         c.GetDesignLeft() == 0 && c.GetDesignTop() == 0;
}

// Finds places for showing only: they are kept in the map and not written to the components, so
// looking at a form does not modify it. The map is built again at each layout, and each icon
// avoids those placed before it.
void FormView::PlaceUnplacedIcons() {
  unplaced_.clear();
  vcl::TComponent& root = document_.Root();
  for (int i = 0; i < root.GetComponentCount(); ++i) {
    const vcl::TComponent* c = root.GetComponent(i);
    if (!Unplaced(*c)) continue;
    // Off every control where there is room, else off their captions.
    const QPoint corner(kIconSize / 2, kIconSize / 2);
    QPoint at = IconPlace(corner, Avoid::Controls);
    // Getting the wished place back means either that it was free or that no room was found. The
    // second search is right for both, since a place free of whole controls is free of their
    // captions too.
    if (at == IconPlace(corner, Avoid::Nothing)) at = IconPlace(corner, Avoid::Captions);
    unplaced_[c] = at;
  }
}

// Icons are tested first, the last one before the others, because they are painted above the
// controls; a click on the label counts as well. The result is never null: where nothing is hit,
// it is the form.
vcl::TComponent* FormView::ComponentAt(QPoint point) const {
  vcl::TComponent& root = document_.Root();
  for (int i = root.GetComponentCount() - 1; i >= 0; --i) {
    vcl::TComponent* c = root.GetComponent(i);
    if (!ShowsAsIcon(*c)) continue;
    if (RectOf(*c).adjusted(0, 0, 0, kLabelHeight).contains(point)) return c;
  }
  if (auto* window = dynamic_cast<vcl::TWinControl*>(&root))
    if (vcl::TControl* control = ControlAt(*window, root, point)) return control;
  return &root;
}

// Null only when the form is no window control. Otherwise a point over nothing, or over controls
// that take none inside them, gives the form.
vcl::TWinControl* FormView::ContainerAt(QPoint point,
                                        const std::vector<const vcl::TControl*>& ignored) const {
  auto* root = dynamic_cast<vcl::TWinControl*>(&document_.Root());
  if (root == nullptr) return nullptr;
  vcl::TControl* control = ControlAt(*root, *root, point, ignored);
  // The control hit, or the nearest of its parents, that takes controls.
  for (vcl::TControl* c = control; c != nullptr && c != root; c = c->GetParent())
    if (auto* window = dynamic_cast<vcl::TWinControl*>(c); window && TakesControls(*window))
      return window;
  return root;
}

}  // namespace inicontrols::designer
