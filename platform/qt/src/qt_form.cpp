#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>
#include <QWidget>

#include "form_binding.h"
#include "text.h"
#include "vcl/qtform.h"
#include "window_binding.h"

namespace vcl {

EQtError::~EQtError() = default;

TQtForm::TQtForm(TWinControl& form) : binding_(std::make_unique<qt::FormBinding>(form)) {}

TQtForm::TQtForm(TWinControl& form, QWidget& container)
    : binding_(std::make_unique<qt::FormBinding>(form, &container)) {}

TQtForm::~TQtForm() = default;

QWidget* TQtForm::Window() const {
  qt::WindowBinding* root = binding_->Root();
  return root != nullptr ? root->widget() : nullptr;
}

QWidget* TQtForm::WidgetOf(const TControl& control) const {
  qt::ControlBinding* binding = binding_->Find(control);
  return binding != nullptr ? binding->widget() : nullptr;
}

void TQtForm::Show() {
  if (qt::WindowBinding* root = binding_->Root()) root->Show();
}

QImage TQtForm::Grab() const {
  QWidget* window = Window();
  if (window == nullptr)
    throw EQtError("Cannot take a screenshot: the form shown in this window was destroyed");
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
    throw EQtError("Cannot save the screenshot of " + qt::Describe(binding_->Root()->control()) +
                   " to " + path + ": " + qt::FromQString(writer.errorString()) +
                   " (check that the folder exists and can be written)");
}

void TQtForm::SetOnError(TErrorHandler handler) { binding_->SetOnError(std::move(handler)); }

}  // namespace vcl
