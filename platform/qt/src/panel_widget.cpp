/*
 * Keeps a panel's caption and look and paints them from the outside in. The setters store a
 * changed value and ask for a repaint. Painting passes one rectangle through each set of rings,
 * which shrinks it, so the order of the calls decides where each part lies; what is left takes the
 * fill and the caption.
 */
#include "panel_widget.h"

#include <QPainter>

#include <algorithm>

#include "layout.h"

namespace vcl::qt {

namespace {

// The framework's Frame3D: `width` rings, each with its top and left lines
// in `top` and its bottom and right lines in `bottom`; `rect` shrinks by
// the rings drawn.
void Frame3D(QPainter& painter, QRect& rect, const QColor& top, const QColor& bottom, int width) {
  // The size test ends the loop once the rectangle is used up, however large `width` is: a 10 x 6
  // one is gone after 3 rings.
  for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), top);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), top);
    // Drawn after the top and left lines, so the top right and bottom left corners take `bottom`.
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottom);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottom);
    rect.adjust(1, 1, -1, -1);
  }
}

}  // namespace

PanelWidget::PanelWidget(QWidget* parent) : QWidget(parent) {}

void PanelWidget::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  update();
}

void PanelWidget::SetLook(const Look& look) {
  if (look == look_) return;
  look_ = look;
  update();
}

// The single border is not counted: an outer bevel of 2, a border of 3 and no inner bevel give 5
// with or without it.
int PanelWidget::Insets() const {
  // Each part within the bound, so that the sum stays far from overflow.
  int insets = ClampExtent(look_.border_width);
  if (look_.outer != Bevel::None) insets += ClampExtent(look_.bevel_width);
  if (look_.inner != Bevel::None) insets += ClampExtent(look_.bevel_width);
  return insets;
}

void PanelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect rect = this->rect();
  // Two rings of one pixel, as kSingleBorder says.
  if (look_.single_border) {
    Frame3D(painter, rect, look_.shadow, look_.highlight, 1);
    Frame3D(painter, rect, look_.dark_shadow, look_.light, 1);
  }
  const auto bevel = [&](Bevel kind) {
    const int width = std::max(0, look_.bevel_width);
    switch (kind) {
      case Bevel::None:
        break;
      case Bevel::Lowered:
        Frame3D(painter, rect, look_.shadow, look_.highlight, width);
        break;
      case Bevel::Raised:
        Frame3D(painter, rect, look_.highlight, look_.shadow, width);
        break;
      case Bevel::Space:
        Frame3D(painter, rect, look_.color, look_.color, width);
        break;
    }
  };
  bevel(look_.outer);
  Frame3D(painter, rect, look_.color, look_.color, std::max(0, look_.border_width));
  bevel(look_.inner);
  if (rect.width() <= 0 || rect.height() <= 0) return;
  painter.fillRect(rect, look_.color);
  if (caption_.isEmpty()) return;
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect, static_cast<int>(look_.alignment) | Qt::TextSingleLine, caption_);
}

}  // namespace vcl::qt
