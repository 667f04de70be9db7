#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "form_binding.h"
#include "layout.h"
#include "text.h"
#include "vcl/hive.h"
#include "vcl/message.h"
#include "vcl/qtform.h"
#include "window_binding.h"

namespace vcl {

namespace qt {

namespace {

const std::array<const char*, 4> kGeometryItems = {"Left", "Top", "Width", "Height"};

// The kept place and size, when all four are integers and the size is not
// empty; anything else is taken as nothing kept.
std::optional<QRect> ReadGeometry(const THive& hive, const std::string& key,
                                  const std::string& section) {
  std::array<int, 4> numbers{};
  for (std::size_t i = 0; i < kGeometryItems.size(); ++i) {
    std::optional<TRegValue> value = hive.ReadValue(key, section, kGeometryItems[i]);
    if (!value || value->type != rdInteger) return std::nullopt;
    numbers[i] = value->number;
  }
  if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
  // Within the bound of every place the backend gives Qt, so that no edge
  // of the rectangle overflows.
  return QRect(ClampCoordinate(numbers[0]), ClampCoordinate(numbers[1]), ClampExtent(numbers[2]),
               ClampExtent(numbers[3]));
}

// `kept` moved and cut down to lie on one screen's available area: the
// screen it overlaps most, the primary one when it overlaps none.
QRect OnAScreen(const QRect& kept) {
  QScreen* best = QGuiApplication::primaryScreen();
  long long most = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect common = kept.intersected(screen->availableGeometry());
    const long long area = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
    if (area > most) {
      most = area;
      best = screen;
    }
  }
  if (best == nullptr) return kept;  // no screen at all: nothing to fit
  const QRect area = best->availableGeometry();
  const int width = std::min(kept.width(), area.width());
  const int height = std::min(kept.height(), area.height());
  const int left = std::clamp(kept.left(), area.left(), area.left() + area.width() - width);
  const int top = std::clamp(kept.top(), area.top(), area.top() + area.height() - height);
  return {left, top, width, height};
}

}  // namespace

// Writes the root's bounds to the hive each time its window is closed.
class GeometryKeeper : public QObject {
 public:
  GeometryKeeper(FormBinding& form, std::string key) : form_(form), key_(std::move(key)) {}

  // Writes the bounds now; raises what the hive raises.
  void Save() const {
    WindowBinding* root = form_.Root();
    if (root == nullptr) return;
    const TWinControl& control = dynamic_cast<const TWinControl&>(root->Control());
    const std::array<int, 4> numbers = {control.GetLeft(), control.GetTop(), control.GetWidth(),
                                        control.GetHeight()};
    THive hive;
    const std::string section = TQtForm::GeometrySection(control);
    TStoreTransaction transaction(hive, TStoreTransaction::tmWrite);
    for (std::size_t i = 0; i < kGeometryItems.size(); ++i)
      hive.WriteValue(key_, section, kGeometryItems[i], TRegValue::Integer(numbers[i]));
    transaction.Commit();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      try {
        Save();
      } catch (const std::exception& error) {
        form_.ReportError(error);
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  FormBinding& form_;
  std::string key_;
};

}  // namespace qt

EQtError::~EQtError() = default;

TQtForm::TQtForm(TWinControl& form) : binding_(std::make_unique<qt::FormBinding>(form)) {}

TQtForm::TQtForm(TWinControl& form, QWidget& container)
    : binding_(std::make_unique<qt::FormBinding>(form, &container)) {}

TQtForm::~TQtForm() = default;

QWidget* TQtForm::Window() const {
  qt::WindowBinding* root = binding_->Root();
  return root != nullptr ? root->Widget() : nullptr;
}

QWidget* TQtForm::WidgetOf(const TControl& control) const {
  qt::ControlBinding* binding = binding_->Find(control);
  return binding != nullptr ? binding->Widget() : nullptr;
}

QRect TQtForm::PlaceOf(const TControl& control) const {
  QWidget* widget = WidgetOf(control);
  QWidget* window = Window();
  if (widget == nullptr || window == nullptr) return {};
  if (widget == window) return {QPoint(0, 0), window->size()};
  // Summed here, parent by parent, within the bound: mapTo() adds the
  // places in int and could pass it for widgets each at the bound.
  std::int64_t x = 0;
  std::int64_t y = 0;
  for (const QWidget* w = widget; w != nullptr && w != window; w = w->parentWidget()) {
    x += w->x();
    y += w->y();
  }
  return {qt::ClampCoordinate(x), qt::ClampCoordinate(y), widget->width(), widget->height()};
}

void TQtForm::Show() {
  if (qt::WindowBinding* root = binding_->Root()) root->Show();
}

QImage TQtForm::Grab() const {
  QWidget* window = Window();
  if (window == nullptr)
    throw EQtError("Cannot take a screenshot: the form shown in this window was destroyed");
  const QSize size = window->size();
  const long long pixels = 1LL * size.width() * size.height();
  if (size.width() > kMaxScreenshotSide || size.height() > kMaxScreenshotSide ||
      pixels > kMaxScreenshotPixels)
    throw EQtError(
        "Cannot take a screenshot of " + ComponentForMessage(binding_->Root()->Control()) +
        ": it is " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
        " pixels, and a screenshot may have at most " + std::to_string(kMaxScreenshotSide) +
        " on a side and " + std::to_string(kMaxScreenshotPixels) + " in all (" +
        std::to_string(kMaxScreenshotPixels / (1024 * 1024 / 4)) +
        " MiB as an image); make the form smaller");
  if (window->isVisible()) return window->grab().toImage();

  // Shown for the length of the grab without reaching the screen, so that
  // layouts and styles apply as they would on screen.
  window->setAttribute(Qt::WA_DontShowOnScreen, true);
  window->show();
  QCoreApplication::sendPostedEvents();
  QImage image = window->grab().toImage();
  window->hide();
  window->setAttribute(Qt::WA_DontShowOnScreen, false);
  return image;
}

void TQtForm::SaveScreenshot(const std::string& path) const {
  QImage image = Grab();  // raises once the form is gone, so Root() is there below
  QImageWriter writer(qt::ToQString(path), "png");
  if (!writer.write(image))
    throw EQtError("Cannot save the screenshot of " +
                   vcl::ComponentForMessage(binding_->Root()->Control()) + " to " + path + ": " +
                   qt::FromQString(writer.errorString()) +
                   " (check that the folder exists and can be written)");
}

void TQtForm::SetOnError(TErrorHandler handler) { binding_->SetOnError(std::move(handler)); }

std::string TQtForm::GeometrySection(const TWinControl& form) {
  return ".inicontrols\\windows\\" + (form.GetName().empty() ? "(unnamed)" : form.GetName());
}

void TQtForm::RememberGeometry(const std::string& store_key) {
  qt::WindowBinding* root = binding_->Root();
  if (root == nullptr)
    throw EQtError("Cannot remember the window's place: the form shown in it was destroyed");
  auto& form = dynamic_cast<TWinControl&>(root->Control());
  if (binding_->Container() != nullptr)
    throw EQtError("Cannot remember the window's place of " + ComponentForMessage(form) +
                   ": it is shown inside another widget, which places it");
  const std::optional<QRect> kept = qt::ReadGeometry(THive(), store_key, GeometrySection(form));
  geometry_.reset();  // its filter goes with it
  if (kept) {
    const QRect place = qt::OnAScreen(*kept);
    form.SetBounds(place.x(), place.y(), place.width(), place.height());
  }
  geometry_ = std::make_unique<qt::GeometryKeeper>(*binding_, store_key);
  root->Widget()->installEventFilter(geometry_.get());
}

}  // namespace vcl
