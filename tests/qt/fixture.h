// A form made in code, bound to widgets, and helpers to reach the widgets
// and act on them as a person would.
#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <vcl/qtform.h>
#include <vcl/vcl.h>

#include <memory>
#include <ostream>

// Rectangles in failures as places and sizes, not bytes (found by argument
// lookup, so in Qt's namespace, the global one).
inline void PrintTo(const QRect& rect, std::ostream* out) {
  *out << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height()
       << ")";
}

namespace qt_test {

class QtFormTest : public ::testing::Test {
 protected:
  QtFormTest() { form_.SetBounds(0, 0, 400, 300); }

  // A control owned by the form, placed in `parent` (the form by default).
  template <class C>
  C* Add(vcl::TWinControl* parent = nullptr, int top = 0) {
    auto* control = new C(&form_);  // owned by the form
    control->SetBounds(4, top, 120, 24);
    control->SetParent(parent != nullptr ? parent : &form_);
    return control;
  }

  // Binds the form as it is now and shows the window (off screen).
  vcl::TQtForm& Bind() {
    qt_ = std::make_unique<vcl::TQtForm>(form_);
    qt_->Show();
    return *qt_;
  }

  // The control's widget as a W; fails the test when it has none of that kind.
  template <class W>
  W* Widget(const vcl::TControl& control) {
    auto* widget = dynamic_cast<W*>(qt_->WidgetOf(control));
    EXPECT_NE(widget, nullptr) << "no widget of the expected class for " << control.GetName();
    return widget;
  }

  vcl::TForm form_{nullptr};
  std::unique_ptr<vcl::TQtForm> qt_;  // goes before the form
};

// A left click where a button reacts to it: on its indicator for check boxes
// and radio buttons, which take clicks on the indicator and the text only.
inline void Click(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
}

// Runs the deletions that widgets dropped during a user's edit waited for.
inline void RunDeferredDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace qt_test
