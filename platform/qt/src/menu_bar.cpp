#include "menu_bar.h"

#include <QAction>
#include <QFont>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <exception>
#include <stdexcept>

#include "form_binding.h"
#include "text.h"
#include "vcl/menus.h"

namespace vcl::qt {

namespace {

// The framework's short cut: a virtual key in the low byte, Shift, Ctrl and
// Alt in the bits above. The keys whose codes Qt names differently are
// mapped; letters and digits are the same codes.
QKeySequence ToKeySequence(std::int32_t short_cut) {
  if (short_cut == 0) return {};
  const int key = short_cut & 0xFF;
  int qt_key = 0;
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    qt_key = key;
  else if (key >= 0x70 && key <= 0x87)
    qt_key = Qt::Key_F1 + (key - 0x70);
  else
    switch (key) {
      case 0x08:
        qt_key = Qt::Key_Backspace;
        break;
      case 0x09:
        qt_key = Qt::Key_Tab;
        break;
      case 0x0D:
        qt_key = Qt::Key_Return;
        break;
      case 0x1B:
        qt_key = Qt::Key_Escape;
        break;
      case 0x20:
        qt_key = Qt::Key_Space;
        break;
      case 0x21:
        qt_key = Qt::Key_PageUp;
        break;
      case 0x22:
        qt_key = Qt::Key_PageDown;
        break;
      case 0x23:
        qt_key = Qt::Key_End;
        break;
      case 0x24:
        qt_key = Qt::Key_Home;
        break;
      case 0x25:
        qt_key = Qt::Key_Left;
        break;
      case 0x26:
        qt_key = Qt::Key_Up;
        break;
      case 0x27:
        qt_key = Qt::Key_Right;
        break;
      case 0x28:
        qt_key = Qt::Key_Down;
        break;
      case 0x2D:
        qt_key = Qt::Key_Insert;
        break;
      case 0x2E:
        qt_key = Qt::Key_Delete;
        break;
      default:
        return {};
    }
  int modifiers = 0;
  if ((short_cut & 0x2000) != 0) modifiers |= Qt::SHIFT;
  if ((short_cut & 0x4000) != 0) modifiers |= Qt::CTRL;
  if ((short_cut & 0x8000) != 0) modifiers |= Qt::ALT;
  return QKeySequence(qt_key | modifiers);
}

// Captions keep their '&': Qt marks the accelerator the same way.
void Describe(QAction& action, const vcl::TMenuItem& item) {
  action.setEnabled(item.GetEnabled());
  action.setCheckable(item.GetChecked() || item.GetRadioItem());
  action.setChecked(item.GetChecked());
  action.setShortcut(ToKeySequence(item.GetShortCut()));
  action.setStatusTip(ToQString(item.GetHint()));
  if (item.GetDefault()) {
    QFont bold = action.font();
    bold.setBold(true);
    action.setFont(bold);
  }
}

void Fill(FormBinding& form, QMenu& menu, const vcl::TMenuItem& parent);

// The action of `item` in `menu`: a separator, a submenu for an item that
// holds items, or a command whose choice runs the item's Click.
void AddItem(FormBinding& form, QWidget& menu, vcl::TMenuItem& item) {
  if (!item.GetVisible()) return;
  if (item.IsLine()) {
    if (auto* list = qobject_cast<QMenu*>(&menu)) list->addSeparator();
    return;
  }
  if (item.GetCount() > 0) {
    auto* sub = new QMenu(ToQString(item.GetCaption()), &menu);  // owned by the menu
    Describe(*sub->menuAction(), item);
    sub->menuAction()->setCheckable(false);
    Fill(form, *sub, item);
    menu.addAction(sub->menuAction());
    return;
  }
  auto* action = new QAction(ToQString(item.GetCaption()), &menu);  // owned by the menu
  Describe(*action, item);
  vcl::TWeakRef<vcl::TMenuItem> target(&item);
  QObject::connect(action, &QAction::triggered, action, [&form, target] {
    vcl::TMenuItem* chosen = target.Get();
    if (chosen == nullptr) return;
    const FormBinding::InputScope input(form);  // widgets that go meanwhile wait for the loop
    try {
      chosen->Click();
    } catch (const std::exception& e) {
      form.ReportError(e);
    } catch (...) {
      form.ReportError(std::runtime_error("a menu item raised an error that is no std::exception"));
    }
  });
  menu.addAction(action);
}

void Fill(FormBinding& form, QMenu& menu, const vcl::TMenuItem& parent) {
  for (int i = 0; i < parent.GetCount(); ++i) AddItem(form, menu, *parent.GetItem(i));
}

}  // namespace

QMenuBar* MakeMenuBar(FormBinding& form, QWidget& window, const vcl::TMainMenu& menu) {
  auto* bar = new QMenuBar(&window);  // owned by the window
  for (int i = 0; i < menu.GetCount(); ++i) AddItem(form, *bar, *menu.GetItem(i));
  bar->setGeometry(0, 0, window.width(), bar->sizeHint().height());
  bar->show();
  return bar;
}

}  // namespace vcl::qt
