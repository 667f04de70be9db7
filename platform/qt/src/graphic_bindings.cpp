// The controls that only draw: TBevel, TShape, TImage and TSplitter, each
// a widget that paints what the model says, as the framework draws it.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QWidget>

#include <algorithm>
#include <functional>

#include "bindings.h"
#include "typed_binding.h"
#include "vcl/graphctrls.h"
#include "vcl/graphics.h"

namespace vcl::qt {

namespace {

// A widget whose painting is its binding's.
class PaintedWidget : public QWidget {
 public:
  explicit PaintedWidget(QWidget* parent) : QWidget(parent) {}

  // The binding's constructor sets this with a lambda that holds the binding's address. A widget
  // that has to outlive its binding during a user's edit is hidden by DisposeWidget, so it gets no
  // further paint event that would call into the binding.
  std::function<void(QPainter&)> paint;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!paint) return;
    QPainter painter(this);
    paint(painter);
  }
};

// The result of ColorToRGB holds red in its lowest byte, then green, then blue: 0xC08040 gives red
// 64, green 128 and blue 192.
QColor ToQColor(vcl::TColor color) {
  const std::uint32_t rgb = vcl::ColorToRGB(color);
  return {static_cast<int>(rgb & 0xFFU), static_cast<int>((rgb >> 8) & 0xFFU),
          static_cast<int>((rgb >> 16) & 0xFFU)};
}

// The binding of a control that paints: any change repaints it.
template <class C>
class PaintedBinding : public TypedBinding<C, PaintedWidget> {
 protected:
  using Base = TypedBinding<C, PaintedWidget>;
  PaintedBinding(FormBinding& form, C& control, QWidget* parent) : Base(form, control, parent) {
    // Paint is virtual and runs only when Qt paints the widget, after construction is complete, so
    // the call reaches the derived class's override.
    this->View()->paint = [this](QPainter& painter) { Paint(painter); };
  }

  // Runs inside the widget's paint event with a fresh painter each time. No pen or brush survives
  // from the last painting, so an override sets what it needs.
  virtual void Paint(QPainter& painter) = 0;

  // Look and Color only schedule a repaint, and Qt merges several update() calls into one paint
  // event. Color stops here, so the base does not set a widget background from it; the other kinds
  // go on to the base.
  void Apply(vcl::TControlChange change) override {
    if (change == vcl::TControlChange::Look || change == vcl::TControlChange::Color)
      this->View()->update();
    else
      ControlBinding::Apply(change);
  }
};

// Keeps no copy of the model's state: Paint reads style and shape afresh, so a scheduled repaint
// is enough to show a change.
class BevelBinding : public PaintedBinding<vcl::TBevel> {
 public:
  BevelBinding(FormBinding& form, vcl::TBevel& bevel, QWidget* parent)
      : PaintedBinding(form, bevel, parent) {}

 protected:
  // Lowered: the shadow above and to the left, the light below and to the
  // right; raised the other way round.
  void Paint(QPainter& painter) override {
    const QColor shadow = ToQColor(vcl::clBtnShadow);
    const QColor light = ToQColor(vcl::clBtnHighlight);
    const bool lowered = Model().GetStyle() == vcl::TBevelStyle::Lowered;
    const QColor first = lowered ? shadow : light;
    const QColor second = lowered ? light : shadow;
    const int w = View()->width();
    const int h = View()->height();
    auto line = [&painter](const QColor& color, int x1, int y1, int x2, int y2) {
      painter.setPen(color);
      painter.drawLine(x1, y1, x2, y2);
    };
    // The right and bottom coordinates are inclusive, which is why callers pass w - 1 and h - 1.
    // The bottom_right lines are drawn last and so take the top right and bottom left corner
    // pixels that both colours share.
    auto box = [&](int x, int y, int right, int bottom, const QColor& top_left,
                   const QColor& bottom_right) {
      line(top_left, x, y, right, y);
      line(top_left, x, y, x, bottom);
      line(bottom_right, right, y, right, bottom);
      line(bottom_right, x, bottom, right, bottom);
    };
    switch (Model().GetShape()) {
      case vcl::TBevelShape::Box:
        box(0, 0, w - 1, h - 1, first, second);
        break;
      case vcl::TBevelShape::Frame:
        // Two outlines one pixel apart make a groove or a ridge. At a width of 10 the first spans
        // columns 0 to 8 and the second 1 to 9, and the second wins where they cross.
        box(0, 0, w - 2, h - 2, first, first);
        box(1, 1, w - 1, h - 1, second, second);
        break;
      case vcl::TBevelShape::TopLine:
        line(first, 0, 0, w - 1, 0);
        line(second, 0, 1, w - 1, 1);
        break;
      case vcl::TBevelShape::BottomLine:
        line(first, 0, h - 2, w - 1, h - 2);
        line(second, 0, h - 1, w - 1, h - 1);
        break;
      case vcl::TBevelShape::LeftLine:
        line(first, 0, 0, 0, h - 1);
        line(second, 1, 0, 1, h - 1);
        break;
      case vcl::TBevelShape::RightLine:
        line(first, w - 2, 0, w - 2, h - 1);
        line(second, w - 1, 0, w - 1, h - 1);
        break;
      case vcl::TBevelShape::Spacer:
        break;  // only room
    }
  }
};

// Clear leaves the inside of a shape unpainted, so whatever lies behind shows through. A style
// without a case of its own fills solid.
Qt::BrushStyle ToQBrushStyle(vcl::TBrushStyle style) {
  switch (style) {
    case vcl::TBrushStyle::Clear:
      return Qt::NoBrush;
    case vcl::TBrushStyle::Horizontal:
      return Qt::HorPattern;
    case vcl::TBrushStyle::Vertical:
      return Qt::VerPattern;
    case vcl::TBrushStyle::FDiagonal:
      return Qt::BDiagPattern;  // the framework's forward diagonal rises to the right
    case vcl::TBrushStyle::BDiagonal:
      return Qt::FDiagPattern;
    case vcl::TBrushStyle::Cross:
      return Qt::CrossPattern;
    case vcl::TBrushStyle::DiagCross:
      return Qt::DiagCrossPattern;
    default:
      return Qt::SolidPattern;
  }
}

Qt::PenStyle ToQPenStyle(vcl::TPenStyle style) {
  switch (style) {
    case vcl::psDash:
      return Qt::DashLine;
    case vcl::psDot:
      return Qt::DotLine;
    case vcl::psDashDot:
      return Qt::DashDotLine;
    case vcl::psDashDotDot:
      return Qt::DashDotDotLine;
    case vcl::psClear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

class ShapeBinding : public PaintedBinding<vcl::TShape> {
 public:
  ShapeBinding(FormBinding& form, vcl::TShape& shape, QWidget* parent)
      : PaintedBinding(form, shape, parent) {}

 protected:
  // As the framework draws it: the outline inside the bounds (half the pen
  // in from each edge), squares and circles as large as the shorter side
  // allows and centred, round corners a quarter of the size.
  void Paint(QPainter& painter) override {
    const vcl::TPen& pen = Model().GetPen();
    const vcl::TBrush& brush = Model().GetBrush();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen qpen(ToQColor(pen.color), std::max(1, static_cast<int>(pen.width)),
              ToQPenStyle(pen.style));
    // The pen was made at least one pixel wide above, so without this line a width of 0 would
    // still draw a thin outline.
    if (pen.width == 0) qpen.setStyle(Qt::NoPen);
    painter.setPen(qpen);
    painter.setBrush(QBrush(ToQColor(brush.color), ToQBrushStyle(brush.style)));
    const int inset = static_cast<int>(pen.width) / 2;
    // Qt draws a rectangle's right and bottom outline one pixel past its size, hence the extra 1.
    // With a pen of 5 in a widget 100 wide, the inset is 2 and the rectangle 95 wide; its outline
    // is centred on columns 2 and 97 and covers 0 to 99.
    QRect rect = View()->rect().adjusted(inset, inset, -inset - 1, -inset - 1);
    const vcl::TShapeType type = Model().GetShape();
    if (type == vcl::stSquare || type == vcl::stRoundSquare || type == vcl::stCircle) {
      // A 99 x 59 rectangle becomes 59 x 59, moved 20 pixels to the right.
      const int side = std::min(rect.width(), rect.height());
      rect = QRect(rect.left() + (rect.width() - side) / 2, rect.top() + (rect.height() - side) / 2,
                   side, side);
    }
    switch (type) {
      case vcl::stRoundRect:
      case vcl::stRoundSquare:
        // The radii are an eighth of each side because a corner's full ellipse is twice the
        // radius: a width of 80 gives a radius of 10 and an ellipse 20 wide.
        painter.drawRoundedRect(rect, rect.width() / 8.0, rect.height() / 8.0);
        break;
      case vcl::stEllipse:
      case vcl::stCircle:
        painter.drawEllipse(rect);
        break;
      default:
        painter.drawRect(rect);
    }
  }
};

class ImageBinding : public PaintedBinding<vcl::TImage> {
 public:
  ImageBinding(FormBinding& form, vcl::TImage& image, QWidget* parent)
      : PaintedBinding(form, image, parent) {}

 protected:
  void Apply(vcl::TControlChange change) override {
    // Decoding happens here and not in Paint, so that repaints reuse the decoded picture.
    if (change == vcl::TControlChange::Look) Decode();
    PaintedBinding::Apply(change);
  }

  // The picture as Stretch, Proportional and Center place it; without a
  // picture Qt can decode, a dashed frame shows where the image is.
  void Paint(QPainter& painter) override {
    const QRect area = View()->rect();
    if (picture_.isNull()) {
      painter.setPen(QPen(ToQColor(vcl::clBtnShadow), 1, Qt::DashLine));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(area.adjusted(0, 0, -1, -1));
      return;
    }
    QSize size = picture_.size();
    const vcl::TImage& image = Model();
    const bool larger = size.width() > area.width() || size.height() > area.height();
    // Stretch may enlarge the picture, while Proportional alone only shrinks it. In a 100 x 100
    // area, a 50 x 25 picture becomes 100 x 50 with both set but keeps its size with Proportional
    // alone; a 200 x 100 one becomes 100 x 50 either way.
    if (image.GetStretch())
      size = image.GetProportional() ? size.scaled(area.size(), Qt::KeepAspectRatio) : area.size();
    else if (image.GetProportional() && larger)
      size = size.scaled(area.size(), Qt::KeepAspectRatio);
    QPoint at(0, 0);
    // A picture larger than the area gets a negative offset and is cut on both sides: 200 wide in
    // 100 starts at -50.
    if (image.GetCenter())
      at = QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    painter.drawImage(QRect(at, size), picture_);
  }

 private:
  void Decode() {
    const std::string data = Model().GetGraphicData();
    // Cleared first, so that empty data leaves a null picture, which Paint shows as the dashed
    // frame.
    picture_ = QImage();
    if (data.empty()) return;
    const auto* bytes = reinterpret_cast<const uchar*>(data.data());
    // The whole data is tried first, then the data without its first four bytes. The size check
    // leaves at least one byte for the second try, whose result can be ignored because a failure
    // leaves the picture null.
    if (!picture_.loadFromData(bytes, static_cast<int>(data.size())) && data.size() > 4)
      (void)picture_.loadFromData(bytes + 4, static_cast<int>(data.size() - 4));  // sized data
  }

  QImage picture_;
};

class SplitterBinding : public PaintedBinding<vcl::TSplitter> {
 public:
  SplitterBinding(FormBinding& form, vcl::TSplitter& splitter, QWidget* parent)
      : PaintedBinding(form, splitter, parent) {}

 protected:
  void Apply(vcl::TControlChange change) override {
    // The cursor shows the direction of movement, up and down for a horizontal splitter. The
    // change still goes to the base afterwards, for the repaint or the parent's layout.
    if (change == vcl::TControlChange::Align || change == vcl::TControlChange::Look)
      View()->setCursor(Model().IsHorizontal() ? Qt::SplitVCursor : Qt::SplitHCursor);
    PaintedBinding::Apply(change);
  }

  // The button face, with a raised edge when Beveled.
  void Paint(QPainter& painter) override {
    const QRect area = View()->rect();
    painter.fillRect(area, ToQColor(vcl::clBtnFace));
    if (!Model().GetBeveled()) return;
    painter.setPen(ToQColor(vcl::clBtnHighlight));
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
    // Shadow lines come after the light ones and so take the top right and bottom left corners.
    painter.setPen(ToQColor(vcl::clBtnShadow));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
  }
};

}  // namespace

std::unique_ptr<ControlBinding> BindBevel(FormBinding& form, vcl::TBevel& bevel, QWidget* parent) {
  return std::make_unique<BevelBinding>(form, bevel, parent);
}

std::unique_ptr<ControlBinding> BindShape(FormBinding& form, vcl::TShape& shape, QWidget* parent) {
  return std::make_unique<ShapeBinding>(form, shape, parent);
}

// The new binding holds no decoded picture yet: that comes with the Look change when Attach shows
// the whole state.
std::unique_ptr<ControlBinding> BindImage(FormBinding& form, vcl::TImage& image, QWidget* parent) {
  return std::make_unique<ImageBinding>(form, image, parent);
}

std::unique_ptr<ControlBinding> BindSplitter(FormBinding& form, vcl::TSplitter& splitter,
                                             QWidget* parent) {
  return std::make_unique<SplitterBinding>(form, splitter, parent);
}

}  // namespace vcl::qt
