// A form's main menu as the menu bar of its window.
#pragma once

class QMenuBar;
class QWidget;

namespace vcl {
class TMainMenu;
}

namespace vcl::qt {

class FormBinding;

// A menu bar along the top of `window` with `menu`'s items as they are now:
// a QMenu for each item that holds items, a QAction for each other one,
// separators for "-" captions, hidden items left out, disabled and checked
// as the items say, short cuts as Qt keys. Choosing an action runs its
// item's Click (errors go to the form's error handler). The window owns the
// bar; a change of the menu later is not followed.
QMenuBar* MakeMenuBar(FormBinding& form, QWidget& window, const vcl::TMainMenu& menu);

}  // namespace vcl::qt
