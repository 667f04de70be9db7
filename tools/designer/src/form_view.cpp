#include "form_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <vcl/controls.h>
#include <vcl/typinfo.h>

#include <algorithm>
#include <array>
#include <vector>

namespace inicontrols::designer {

namespace {

constexpr int kHandle = 5;        // side of a resize handle
constexpr int kClickSlack = 4;    // a drag shorter than this is a click
constexpr int kLabelHeight = 14;  // below an icon

// The control's place in the form's client coordinates.
QPoint FormOrigin(const vcl::TControl& control, const vcl::TComponent& root) {
  QPoint origin(control.GetLeft(), control.GetTop());
  for (const vcl::TWinControl* p = control.GetParent(); p != nullptr && p != &root;
       p = p->GetParent())
    origin += QPoint(p->GetLeft(), p->GetTop());
  return origin;
}

std::array<QPoint, 8> HandlePoints(const QRect& r) {
  const int cx = r.left() + r.width() / 2, cy = r.top() + r.height() / 2;
  const int right = r.left() + r.width(), bottom = r.top() + r.height();
  return {QPoint(r.left(), r.top()), QPoint(cx, r.top()),       QPoint(right, r.top()),
          QPoint(right, cy),         QPoint(right, bottom),     QPoint(cx, bottom),
          QPoint(r.left(), bottom),  QPoint(r.left(), cy)};
}

QRect HandleRect(QPoint p) { return QRect(p.x() - kHandle / 2, p.y() - kHandle / 2, kHandle, kHandle); }

// The new bounds when handle `handle` (0 top left, clockwise) moves by `d`.
QRect Resized(QRect r, int handle, QPoint d) {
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
  explicit Surface(FormView& view) : QWidget(&view), view_(view) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
  }

 protected:
  bool focusNextPrevChild(bool) override { return false; }  // Tab stays here

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    vcl::TComponent& root = view_.document_.Root();
    // Components that are no controls: a labelled icon each.
    for (int i = 0; i < root.GetComponentCount(); ++i) {
      const vcl::TComponent& c = *root.GetComponent(i);
      if (dynamic_cast<const vcl::TControl*>(&c) != nullptr) continue;
      const QRect icon(c.GetDesignLeft(), c.GetDesignTop(), FormView::kIconSize,
                       FormView::kIconSize);
      painter.setPen(QColor(90, 90, 90));
      painter.setBrush(QColor(250, 246, 224));
      painter.drawRoundedRect(icon.adjusted(0, 0, -1, -1), 3, 3);
      painter.setBrush(QColor(70, 120, 190));
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(icon.adjusted(7, 5, -7, -13));
      painter.drawRect(icon.adjusted(7, 14, -7, -6));
      painter.setPen(Qt::black);
      QFont small = font();
      small.setPointSizeF(small.pointSizeF() * 0.8);
      painter.setFont(small);
      const QString name = QString::fromStdString(c.GetName().empty() ? c.ClassName() : c.GetName());
      painter.drawText(QRect(icon.left() - 30, icon.bottom() + 1, icon.width() + 60, kLabelHeight),
                       Qt::AlignHCenter | Qt::AlignTop, name);
      painter.setFont(font());
    }
    // Selection marks.
    std::vector<vcl::TComponent*> selected = view_.document_.Selection();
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
    if (mode_ == Mode::Place || mode_ == Mode::Band) {
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
      painter.drawRect(Band(start_, now_));
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    start_ = now_ = at;
    Document& document = view_.document_;
    if (view_.placing_ != nullptr) {
      mode_ = Mode::Place;
      return;
    }
    std::vector<vcl::TComponent*> selected = document.Selection();
    if (selected.size() == 1 && selected[0] != &document.Root()) {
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
    vcl::TComponent* hit = view_.ComponentAt(at);
    if (event->modifiers() & Qt::ControlModifier) {
      if (hit != &document.Root()) document.ToggleSelected(hit);
      mode_ = Mode::None;
      return;
    }
    if (!document.IsSelected(hit)) document.Select({hit});
    if (hit == &document.Root()) {
      mode_ = Mode::Band;
      return;
    }
    mode_ = Mode::Move;
    StartChange(document.Selection());
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    now_ = event->position().toPoint();
    const QPoint d = now_ - start_;
    switch (mode_) {
      case Mode::Move:
        for (std::size_t i = 0; i < moving_.size(); ++i) {
          vcl::TComponent* c = moving_[i].Get();
          if (c == nullptr) continue;
          const QPoint to = starts_[i].topLeft() + d;
          if (auto* control = dynamic_cast<vcl::TControl*>(c))
            control->SetBounds(to.x(), to.y(), control->GetWidth(), control->GetHeight());
          else
            c->SetDesignPosition(to.x(), to.y());
        }
        view_.document_.Touch();
        break;
      case Mode::Resize:
        if (auto* control = dynamic_cast<vcl::TControl*>(moving_.empty() ? nullptr : moving_[0].Get())) {
          QRect r = Resized(starts_[0], handle_, d);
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

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    now_ = event->position().toPoint();
    const Mode mode = mode_;
    mode_ = Mode::None;
    Document& document = view_.document_;
    switch (mode) {
      case Mode::Move:
        document.EndChange("Move");
        break;
      case Mode::Resize:
        document.EndChange("Resize");
        break;
      case Mode::Place:
        Place();
        break;
      case Mode::Band: {
        const QRect band = Band(start_, now_);
        if (band.width() < kClickSlack && band.height() < kClickSlack) break;
        std::vector<vcl::TComponent*> inside;
        vcl::TComponent& root = document.Root();
        for (int i = 0; i < root.GetComponentCount(); ++i) {
          vcl::TComponent* c = root.GetComponent(i);
          if (c->GetParentComponent() != nullptr && c->GetParentComponent() != &root) continue;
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

  void keyPressEvent(QKeyEvent* event) override {
    Document& document = view_.document_;
    int dx = 0, dy = 0;
    switch (event->key()) {
      case Qt::Key_Left: dx = -1; break;
      case Qt::Key_Right: dx = 1; break;
      case Qt::Key_Up: dy = -1; break;
      case Qt::Key_Down: dy = 1; break;
      case Qt::Key_Delete:
        document.DeleteSelection();
        return;
      default:
        QWidget::keyPressEvent(event);
        return;
    }
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    if (event->modifiers() & Qt::ControlModifier) {
      dx *= 8;
      dy *= 8;
    }
    document.Change(resize ? "Resize" : "Move", [&] {
      for (vcl::TComponent* c : document.Selection()) {
        if (c == &document.Root()) continue;
        if (auto* control = dynamic_cast<vcl::TControl*>(c)) {
          if (resize)
            control->SetBounds(control->GetLeft(), control->GetTop(),
                               std::max(1, control->GetWidth() + dx),
                               std::max(1, control->GetHeight() + dy));
          else
            control->SetBounds(control->GetLeft() + dx, control->GetTop() + dy,
                               control->GetWidth(), control->GetHeight());
        } else if (!resize) {
          c->SetDesignPosition(c->GetDesignLeft() + dx, c->GetDesignTop() + dy);
        }
      }
    });
  }

 private:
  enum class Mode { None, Move, Resize, Place, Band };

  void StartChange(const std::vector<vcl::TComponent*>& components) {
    moving_.clear();
    starts_.clear();
    for (vcl::TComponent* c : components) {
      if (c == &view_.document_.Root()) continue;
      moving_.emplace_back(c);
      if (auto* control = dynamic_cast<vcl::TControl*>(c))
        starts_.emplace_back(control->GetLeft(), control->GetTop(), control->GetWidth(),
                             control->GetHeight());
      else
        starts_.emplace_back(c->GetDesignLeft(), c->GetDesignTop(), 0, 0);
    }
    view_.document_.BeginChange();
  }

  void Place() {
    const vcl::TClassInfo* cls = view_.placing_;
    QRect band = Band(start_, now_);
    const bool click = band.width() < kClickSlack && band.height() < kClickSlack;
    vcl::TWinControl* parent = view_.ContainerAt(start_);
    const bool control = cls->InheritsFrom(vcl::TControl::StaticClass());
    QPoint origin;
    if (control && parent != nullptr && parent != &view_.document_.Root())
      origin = FormOrigin(*parent, view_.document_.Root());
    const QPoint at = band.topLeft() - origin;
    try {
      view_.document_.Place(*cls, control ? parent : nullptr, at.x(), at.y(),
                            click ? 0 : band.width(), click ? 0 : band.height());
    } catch (const std::exception& error) {
      view_.document_.Touch();
      if (view_.error_) view_.error_(error.what());
    }
    if (view_.placed_) view_.placed_();
  }

  FormView& view_;
  Mode mode_ = Mode::None;
  QPoint start_, now_;
  int handle_ = 0;
  std::vector<vcl::TWeakRef<vcl::TComponent>> moving_;
  std::vector<QRect> starts_;
};

FormView::FormView(Document& document, QWidget* parent)
    : QWidget(parent), document_(document), host_(new QWidget(this)), surface_(new designer::Surface(*this)) {
  host_->setAttribute(Qt::WA_TransparentForMouseEvents);
  host_->setFocusPolicy(Qt::NoFocus);
  host_->setAutoFillBackground(true);
  host_->setBackgroundRole(QPalette::Window);
  QPalette form = host_->palette();
  form.setColor(QPalette::Window, QColor(240, 240, 240));
  host_->setPalette(form);
  surface_->raise();
  document_.OnReloaded([this] { Rebuild(); });
  document_.OnChanged([this] {
    Layout();
    surface_->update();
  });
  Rebuild();
}

FormView::~FormView() = default;

QWidget* FormView::SurfaceWidget() const { return surface_; }

void FormView::Rebuild() {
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
  QString caption = QString::fromStdString(document_.Root().GetName());
  if (const vcl::TPropInfo* p = document_.Root().ClassType().FindProperty("Caption");
      p != nullptr && p->Kind() == vcl::TPropKind::String)
    caption = QString::fromStdString(std::get<std::string>(p->Get(document_.Root())));
  painter.drawText(title.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
}

void FormView::Layout() {
  int width = 400, height = 300;
  if (auto* control = dynamic_cast<vcl::TControl*>(&document_.Root())) {
    width = std::max(60, control->GetWidth());
    height = std::max(40, control->GetHeight());
  }
  host_->setGeometry(kMargin, kMargin + kTitle, width, height);
  surface_->setGeometry(kMargin, kMargin + kTitle, width, height);
  setMinimumSize(width + 2 * kMargin, height + 2 * kMargin + kTitle);
  resize(width + 2 * kMargin, height + 2 * kMargin + kTitle);
  update();
}

QRect FormView::RectOf(const vcl::TComponent& component) const {
  if (&component == &document_.Root()) return QRect(QPoint(0, 0), host_->size());
  if (auto* control = dynamic_cast<const vcl::TControl*>(&component))
    return QRect(FormOrigin(*control, document_.Root()),
                 QSize(control->GetWidth(), control->GetHeight()));
  return QRect(component.GetDesignLeft(), component.GetDesignTop(), kIconSize, kIconSize);
}

namespace {

// The deepest visible control inside `parent` at `point` (in the form's
// coordinates), later children first as they lie above; nullptr for none.
vcl::TControl* ControlAt(const vcl::TWinControl& parent, const vcl::TComponent& root,
                         QPoint point) {
  for (int i = parent.GetControlCount() - 1; i >= 0; --i) {
    vcl::TControl* child = parent.GetControl(i);
    const QRect r(FormOrigin(*child, root), QSize(child->GetWidth(), child->GetHeight()));
    if (!r.contains(point)) continue;
    if (auto* window = dynamic_cast<vcl::TWinControl*>(child))
      if (vcl::TControl* inner = ControlAt(*window, root, point)) return inner;
    return child;
  }
  return nullptr;
}

}  // namespace

vcl::TComponent* FormView::ComponentAt(QPoint point) const {
  vcl::TComponent& root = document_.Root();
  for (int i = root.GetComponentCount() - 1; i >= 0; --i) {
    vcl::TComponent* c = root.GetComponent(i);
    if (dynamic_cast<vcl::TControl*>(c) != nullptr) continue;
    if (RectOf(*c).adjusted(0, 0, 0, kLabelHeight).contains(point)) return c;
  }
  if (auto* window = dynamic_cast<vcl::TWinControl*>(&root))
    if (vcl::TControl* control = ControlAt(*window, root, point)) return control;
  return &root;
}

vcl::TWinControl* FormView::ContainerAt(QPoint point) const {
  auto* root = dynamic_cast<vcl::TWinControl*>(&document_.Root());
  if (root == nullptr) return nullptr;
  vcl::TControl* control = ControlAt(*root, *root, point);
  // The control hit, or the nearest of its parents, that takes controls.
  for (vcl::TControl* c = control; c != nullptr && c != root; c = c->GetParent())
    if (auto* window = dynamic_cast<vcl::TWinControl*>(c); window && TakesControls(*window))
      return window;
  return root;
}

}  // namespace inicontrols::designer
