// The look of group boxes and radio groups.
#pragma once

class QGroupBox;

namespace vcl::qt {

// Puts the title on the frame's top line, as controls inside a group box
// expect: their Top counts from the box's top edge, and the frame starts
// half a title line below it.
void SetGroupBoxLook(QGroupBox& box);

}  // namespace vcl::qt
