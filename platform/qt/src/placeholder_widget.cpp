#include "placeholder_widget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace vcl::qt {

namespace {

// Colours of their own, so that a stand-in is told apart from a real
// control on any background.
const QColor kFill(255, 250, 225, 200);
const QColor kFrame(150, 120, 60);
const QColor kClassText(120, 90, 30);

}  // namespace

PlaceholderWidget::PlaceholderWidget(QWidget* parent) : QWidget(parent) {}

void PlaceholderWidget::SetText(const QString& class_name, const QString& caption) {
  if (class_name == class_name_ && caption == caption_) return;
  class_name_ = class_name;
  caption_ = caption;
  update();
}

void PlaceholderWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(rect(), kFill);
  painter.setPen(QPen(kFrame, 1, Qt::DashLine));
  painter.drawRect(frame);

  // The class name in a smaller font, the caption in the control's own
  // font: on two lines when there is room for both, else side by side, the
  // class name first; both cut off at the frame.
  const QRect inside = rect().adjusted(3, 1, -3, -1);
  painter.setClipRect(inside);
  QFont small = font();
  small.setPointSizeF(std::max(6.0, font().pointSizeF() * 0.8));
  const QFontMetrics small_metrics(small);
  const QFontMetrics metrics(font());
  const bool two_lines =
      caption_.isEmpty() || inside.height() >= small_metrics.height() + metrics.height();
  painter.setFont(small);
  painter.setPen(kClassText);
  const QString shown_class = small_metrics.elidedText(class_name_, Qt::ElideRight, inside.width());
  painter.drawText(inside, Qt::AlignLeft | (two_lines ? Qt::AlignTop : Qt::AlignVCenter),
                   shown_class);
  if (caption_.isEmpty()) return;
  QRect room = inside;
  if (two_lines)
    room.setTop(inside.top() + small_metrics.height());
  else
    room.setLeft(inside.left() + small_metrics.horizontalAdvance(shown_class) + 4);
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(room, Qt::AlignCenter,
                   metrics.elidedText(caption_, Qt::ElideRight, room.width()));
}

}  // namespace vcl::qt
