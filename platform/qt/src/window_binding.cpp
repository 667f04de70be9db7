#include "window_binding.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <functional>

#include "bindings.h"
#include "form_binding.h"
#include "layout.h"
#include "menu_bar.h"
#include "text.h"
#include "vcl/forms.h"
#include "vcl/menus.h"

namespace vcl::qt {

// A top-level widget that tells about a user's close, move and resize.
class FormWindow : public QWidget {
 public:
  // A window of its own without a container; a plain child of it with one.
  explicit FormWindow(QWidget* container) : QWidget(container) {}

  std::function<void()> on_close;
  // The window's new place (frame included, as move() takes it) and size.
  std::function<void(QPoint, QSize)> on_user_geometry;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (on_close) on_close();
    QWidget::closeEvent(event);
  }
  // Only what the window system did (the user dragging the window or a
  // border) is told: a move or resize by code came from the model already.
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    if (event->spontaneous() && on_user_geometry) on_user_geometry(pos(), size());
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (event->spontaneous() && on_user_geometry) on_user_geometry(pos(), size());
  }
};

WindowBinding::WindowBinding(FormBinding& form, vcl::TWinControl& root)
    : TypedBinding(form, root, form.Container()) {
  if (form.Container() != nullptr) return;  // the container's owner moves and closes it
  View()->on_close = [this] {
    // The window hides itself; the model only learns of it.
    (void)FromUser([this] { Model().SetVisible(false); }, /*refresh=*/false);
  };
  View()->on_user_geometry = [this](QPoint place, QSize size) {
    (void)FromUser([this, place, size] {
      Model().SetBounds(place.x(), place.y(), size.width(), size.height() - MenuBarHeight());
    });
  };
}

void WindowBinding::Show() {
  shown_ = true;
  Model().SetVisible(true);
  Apply(vcl::TControlChange::Visible);  // also when Visible was true already
}

void WindowBinding::Apply(vcl::TControlChange change) {
  switch (change) {
    case vcl::TControlChange::Bounds: {
      // Inside a container the root's Left and Top place the window at run
      // time, not the widget in its container.
      if (Form().Container() == nullptr)
        View()->move(ClampCoordinate(Model().GetLeft()), ClampCoordinate(Model().GetTop()));
      const QSize size = DesignedSize();
      if (size.width() > 0 && size.height() > 0)
        View()->resize(size.width(), size.height() + MenuBarHeight());
      if (menu_bar_ != nullptr) menu_bar_->setGeometry(0, 0, View()->width(), MenuBarHeight());
      MarkPlaced();
      Form().LayOutChildren(*this);  // a window not shown yet has no resize event
      break;
    }
    case vcl::TControlChange::Caption:
      if (auto* form = dynamic_cast<vcl::TForm*>(&Model()))
        View()->setWindowTitle(ToQString(form->GetCaption()));
      else
        View()->setWindowTitle(ToQString(Model().GetName()));
      break;
    case vcl::TControlChange::Visible:
      if (shown_) View()->setVisible(Model().GetVisible());
      break;
    case vcl::TControlChange::Look:
      ShowMenu();
      ControlBinding::Apply(change);
      break;
    default:
      ControlBinding::Apply(change);
  }
}

QSize WindowBinding::DesignedSize() const {
  // A form's window is its client area: ClientWidth x ClientHeight.
  if (const auto* form = dynamic_cast<const vcl::TForm*>(&Model()))
    return {ClampExtent(form->GetClientWidth()), ClampExtent(form->GetClientHeight())};
  return {ClampExtent(Model().GetWidth()), ClampExtent(Model().GetHeight())};
}

ControlBinding::ClientArea WindowBinding::Client() const {
  ClientArea area = ControlBinding::Client();
  const QSize designed = DesignedSize();
  area.designed_width = designed.width();
  area.designed_height = designed.height();
  const int menu = MenuBarHeight();
  area.origin_y = menu;
  area.height = std::max<std::int64_t>(0, area.height - menu);
  area.align_area = {0, 0, area.width, area.height};
  return area;
}

void WindowBinding::ShowMenu() {
  const auto* form = dynamic_cast<const vcl::TForm*>(&Model());
  const vcl::TMainMenu* menu = form != nullptr ? form->GetMenu() : nullptr;
  const bool had = menu_bar_ != nullptr;
  QWidget* old = menu_bar_;
  menu_bar_ = nullptr;
  Form().DisposeWidget(old);  // not under its own signal: an item's Click may remove the menu
  if (menu != nullptr) menu_bar_ = MakeMenuBar(Form(), *View(), *menu);
  if (had || menu_bar_ != nullptr) Apply(vcl::TControlChange::Bounds);
}

int WindowBinding::MenuBarHeight() const {
  return menu_bar_ != nullptr ? menu_bar_->sizeHint().height() : 0;
}

std::unique_ptr<WindowBinding> BindWindow(FormBinding& form, vcl::TWinControl& root) {
  return std::make_unique<WindowBinding>(form, root);
}

}  // namespace vcl::qt
