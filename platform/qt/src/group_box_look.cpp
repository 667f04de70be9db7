#include "group_box_look.h"

#include <QGroupBox>

namespace vcl::qt {

void SetGroupBoxLook(QGroupBox& box) {
  box.setStyleSheet(
      "QGroupBox { border: 1px solid palette(mid); border-radius: 3px; margin-top: 0.5em; }"
      "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
      " left: 8px; padding: 0 3px; }");
}

}  // namespace vcl::qt
