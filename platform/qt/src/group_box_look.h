// The look of group boxes and radio groups.
#pragma once

#include "control_binding.h"

class QGroupBox;

namespace vcl::qt {

// The client area of a group box (or radio group) whose whole area is
// `area`: aligned children share what lies below the title line and inside
// the frame, as the component framework has it (the title's text height
// and a pixel of frame, and another for the 3-D look, on each side).
ControlBinding::ClientArea GroupBoxClient(ControlBinding::ClientArea area, const QGroupBox& box);

// Puts the title on the frame's top line, as controls inside a group box
// expect: their Top counts from the box's top edge, and the frame starts
// half a title line below it.
void SetGroupBoxLook(QGroupBox& box);

}  // namespace vcl::qt
