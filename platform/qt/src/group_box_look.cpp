/*
 * Draws group boxes with a Qt style sheet and works out, from the box's font, the area left for
 * aligned children.
 */
#include "group_box_look.h"

#include <QFontMetrics>
#include <QGroupBox>

#include <algorithm>
#include <cstdint>

namespace vcl::qt {

void SetGroupBoxLook(QGroupBox& box) {
  box.setStyleSheet(
      "QGroupBox { border: 1px solid palette(mid); border-radius: 3px; margin-top: 0.5em; }"
      "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
      " left: 8px; padding: 0 3px; }");
}

}  // namespace vcl::qt

namespace vcl::qt {

ControlBinding::ClientArea GroupBoxClient(ControlBinding::ClientArea area, const QGroupBox& box) {
  constexpr int kFrame = 2;
  const int title = QFontMetrics(box.font()).height();
  // A 200 x 100 box with a title 16 high gives {2, 18, 196, 80}; a box too small for title and
  // frame gets size 0, not less.
  area.align_area = {kFrame, title + kFrame, std::max<std::int64_t>(0, area.width - 2 * kFrame),
                     std::max<std::int64_t>(0, area.height - title - 2 * kFrame)};
  return area;
}

}  // namespace vcl::qt
