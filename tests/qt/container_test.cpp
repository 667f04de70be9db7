// A form's widgets inside a container, as a designer shows the form it
// edits.
#include <QWidget>

#include <gtest/gtest.h>

#include "fixture.h"

namespace qt_test {
namespace {

TEST_F(QtFormTest, InAContainerTheFormStaysAtItsCornerAndHiddenControlsShow) {
  form_.SetBounds(200, 120, 300, 200);
  auto* edit = Add<vcl::TEdit>();
  edit->SetVisible(false);
  QWidget container;
  container.resize(400, 300);
  vcl::TQtForm qt(form_, container);
  QWidget* window = qt.Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parentWidget(), &container);
  EXPECT_FALSE(window->isWindow());
  container.show();
  window->show();
  EXPECT_EQ(window->geometry(), QRect(0, 0, 300, 200));
  EXPECT_TRUE(qt.WidgetOf(*edit)->isVisible());

  form_.SetBounds(50, 60, 320, 210);  // resizes, never moves
  EXPECT_EQ(window->geometry(), QRect(0, 0, 320, 210));
  container.move(30, 30);  // the container's moves are no user's moves of the form
  EXPECT_EQ(form_.GetLeft(), 50);
  window->close();
  EXPECT_TRUE(form_.GetVisible());
}

}  // namespace
}  // namespace qt_test
