// What a form looks like in its widgets: stand-ins drawn as frames, the
// places Align and Anchors give, and geometry beyond what a window can be
// cut to the bound.
#include <gmock/gmock.h>

#include <QImage>
#include <QWidget>

#include <climits>
#include <memory>
#include <string>

#include "fixture.h"

namespace qt_test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// The pixels inside `rect` of `image` that differ from `background`.
int PaintedPixels(const QImage& image, const QRect& rect, QRgb background) {
  int painted = 0;
  const QRect inside = rect.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) ++painted;
  return painted;
}

// A form read from text as `show` reads it: classes this program does not
// have become stand-ins.
class FormTextTest : public ::testing::Test {
 protected:
  void Load(const std::string& text) {
    vcl::TFormReadOptions options;
    options.placeholders = true;
    form_ = vcl::ReadFormText(text, options);
    qt_ = std::make_unique<vcl::TQtForm>(dynamic_cast<vcl::TWinControl&>(*form_));
  }

  vcl::TControl& Control(const char* name) const {
    auto* control = dynamic_cast<vcl::TControl*>(form_->FindComponent(name));
    EXPECT_NE(control, nullptr) << name;
    return *control;
  }
  QWidget* Widget(const char* name) const { return qt_->WidgetOf(Control(name)); }

  // The control's place in the window's coordinates.
  QRect PlaceInWindow(const char* name) const {
    QWidget* widget = Widget(name);
    return {widget->mapTo(qt_->Window(), QPoint(0, 0)), widget->size()};
  }

  std::unique_ptr<vcl::TComponent> form_;
  std::unique_ptr<vcl::TQtForm> qt_;  // goes before the form
};

TEST_F(FormTextTest, AStandInIsAFrameWhereTheFormPutsIt) {
  Load(R"(object Dialog: TForm
  Left = 0
  Top = 0
  Width = 300
  Height = 120
  object OkButton: TFancyButton
    Left = 130
    Top = 80
    Width = 75
    Height = 25
    Caption = 'OK'
    Glyph.Data = {0A000000}
  end
  object Grid: TDataGrid
    Left = 8
    Top = 8
    Width = 284
    Height = 64
  end
end
)");
  EXPECT_EQ(PlaceInWindow("OkButton"), QRect(130, 80, 75, 25));
  const QImage image = qt_->Grab();
  const QRgb background = image.pixel(2, 100);
  for (const char* name : {"OkButton", "Grid"})
    EXPECT_GT(PaintedPixels(image, PlaceInWindow(name), background), 50) << name;
  // The frame runs all round.
  EXPECT_NE(image.pixel(130, 92) & 0xFFFFFF, background & 0xFFFFFF);
  EXPECT_NE(image.pixel(204, 92) & 0xFFFFFF, background & 0xFFFFFF);
}

// Left = 2147483647 with Width = 2147483647 passes the loader; each edge of
// such a rectangle is beyond int. Shown, every place and size lies within
// the backend's bound, and a screenshot that large is refused before it is
// drawn.
TEST_F(FormTextTest, HugeGeometryIsCutToTheBound) {
  Load(R"(object Huge: TForm
  Left = 2147483647
  Top = -2147483648
  Width = 2147483647
  Height = 2147483647
  object Far: TEdit
    Left = 2147483647
    Top = 2147483647
    Width = 2147483647
    Height = 2147483647
  end
  object Before: TPanel
    Left = -2147483648
    Top = -2147483648
    Width = 2147483647
    Height = -2147483648
    object Inner: TButton
      Left = 2147483647
      Top = -2147483648
      Width = 2147483647
      Height = 2147483647
    end
  end
  object Odd: TFancyButton
    Left = -2147483648
    Top = 2147483647
    Width = -2147483648
    Height = 2147483647
  end
end
)");
  QWidget* window = qt_->Window();
  EXPECT_EQ(window->size(), QSize(32767, 32767));
  EXPECT_EQ(window->pos(), QPoint(32767, -32767));
  EXPECT_EQ(Widget("Far")->geometry(), QRect(32767, 32767, 32767, 32767));
  EXPECT_EQ(Widget("Before")->geometry(), QRect(-32767, -32767, 32767, 0));
  EXPECT_EQ(Widget("Inner")->geometry(), QRect(32767, -32767, 32767, 32767));
  EXPECT_EQ(Widget("Odd")->geometry(), QRect(-32767, 32767, 0, 32767));

  EXPECT_THAT([&] { (void)qt_->Grab(); },
              ThrowsMessage<vcl::EQtError>(AllOf(HasSubstr("Huge"), HasSubstr("32767 x 32767"),
                                                 HasSubstr("at most 16384 on a side"))));
  // Code that moves the form as far as it goes changes nothing of that.
  auto& form = dynamic_cast<vcl::TForm&>(*form_);
  form.SetBounds(INT_MIN, INT_MAX, INT_MIN, INT_MAX);
  EXPECT_EQ(window->pos(), QPoint(-32767, 32767));
  EXPECT_EQ(window->size(), QSize(32767, 32767));  // no size of 0 or less is taken
}

// Below the side's bound, the pixel count still counts: 16,384 x 8,193
// would be 512 MiB.
TEST_F(QtFormTest, AScreenshotOfTooManyPixelsIsRefused) {
  form_.SetBounds(0, 0, 16384, 4097);
  qt_ = std::make_unique<vcl::TQtForm>(form_);
  EXPECT_THAT([&] { (void)qt_->Grab(); },
              ThrowsMessage<vcl::EQtError>(HasSubstr("67108864 in all (256 MiB")));
}

}  // namespace
}  // namespace qt_test
