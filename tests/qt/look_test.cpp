// What a form looks like in its widgets: stand-ins drawn as frames, the
// places Align and Anchors give, and geometry beyond what a window can be
// cut to the bound.
#include <gmock/gmock.h>

#include <QBuffer>
#include <QByteArray>
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
  QRect PlaceInWindow(const std::string& name) const { return qt_->PlaceOf(Control(name.c_str())); }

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

// An options dialog as real applications have one: header and button
// panels aligned to the top and bottom, group boxes, a framed preview in
// another font, labels in colours, buttons anchored to the right, and a Help
// button of a class this program does not have.
class OptionsDialogTest : public FormTextTest {
 protected:
  OptionsDialogTest() {
    vcl::TFormReadOptions options;
    options.placeholders = true;
    form_ = vcl::ReadFormFile(
        std::string(INICONTROLS_SOURCE_DIR) + "/tests/qt/forms/options_dialog.form", options);
    as_loaded_ = vcl::WriteFormText(*form_);
    qt_ = std::make_unique<vcl::TQtForm>(dynamic_cast<vcl::TWinControl&>(*form_));
  }

  std::string as_loaded_;  // the form's text before it was shown
};

TEST_F(OptionsDialogTest, EachVisibleControlPaintsInsideItsBounds) {
  const QImage image = qt_->Grab();
  EXPECT_EQ(image.size(), QSize(456, 344));  // ClientWidth x ClientHeight
  int checked = 0;
  for (int i = 0; i < form_->GetComponentCount(); ++i) {
    auto* control = dynamic_cast<vcl::TControl*>(form_->GetComponent(i));
    if (control == nullptr || !control->GetVisible()) continue;
    SCOPED_TRACE(control->GetName());
    const QRgb background = vcl::ColorToRGB(control->GetParent()->GetColor());
    const QRgb as_qt = qRgb(qBlue(background), qGreen(background), qRed(background));
    EXPECT_GT(PaintedPixels(image, PlaceInWindow(control->GetName()), as_qt), 20);
    ++checked;
  }
  EXPECT_EQ(checked, 21);  // every control of the file
  // The layout moved widgets only: the form writes what it wrote before.
  EXPECT_EQ(vcl::WriteFormText(*form_), as_loaded_);
}

TEST_F(OptionsDialogTest, TheDialogIsLaidOutAsDesigned) {
  EXPECT_EQ(PlaceInWindow("HeaderPanel"), QRect(0, 0, 456, 49));
  EXPECT_EQ(PlaceInWindow("ButtonPanel"), QRect(0, 303, 456, 41));
  EXPECT_EQ(PlaceInWindow("HelpButton"), QRect(368, 311, 75, 25));
  EXPECT_DOUBLE_EQ(Widget("TitleLabel")->font().pointSizeF(), 12.0);  // -16 at 96 per inch
  EXPECT_TRUE(Widget("TitleLabel")->font().bold());
  EXPECT_DOUBLE_EQ(Widget("HintLabel")->font().pointSizeF(), 8.25);  // the form's -11
  EXPECT_EQ(Widget("PreviewPanel")->font().family(), "Courier New");
  EXPECT_EQ(Widget("WarningLabel")->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));

  // Made wider, as a kept window would be: the buttons stay in the corner.
  dynamic_cast<vcl::TForm&>(*form_).SetClientWidth(556);
  EXPECT_EQ(PlaceInWindow("ButtonPanel"), QRect(0, 303, 556, 41));
  EXPECT_EQ(PlaceInWindow("OkButton"), QRect(306, 311, 75, 25));
  EXPECT_EQ(PlaceInWindow("HelpButton"), QRect(468, 311, 75, 25));
  EXPECT_EQ(PlaceInWindow("GeneralBox"), QRect(8, 57, 217, 148));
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
  EXPECT_EQ(PlaceInWindow("Inner"), QRect(0, -32767, 32767, 32767));

  EXPECT_THAT([&] { (void)qt_->Grab(); },
              ThrowsMessage<vcl::EQtError>(AllOf(HasSubstr("Huge"), HasSubstr("32767 x 32767"),
                                                 HasSubstr("at most 16384 on a side"))));
  // Code that moves the form as far as it goes changes nothing of that.
  auto& form = dynamic_cast<vcl::TForm&>(*form_);
  form.SetBounds(INT_MIN, INT_MAX, INT_MIN, INT_MAX);
  EXPECT_EQ(window->pos(), QPoint(-32767, 32767));
  EXPECT_EQ(window->size(), QSize(32767, 32767));  // no size of 0 or less is taken
}

// The layout in the widgets: aligned panels take their edges of the form
// and of each other, a panel's aligned child stays inside its bevels, and
// a control anchored right keeps its distance to the right edge when the
// form is larger than designed. The model's bounds stay as they were.
TEST_F(QtFormTest, AlignAndAnchorsPlaceTheWidgetsNotTheModel) {
  form_.SetBounds(0, 0, 400, 300);
  // Bounds as a form file has them, saved after the alignment; the bottom
  // panel is created first and placed second.
  auto* bottom = Add<vcl::TPanel>();
  bottom->SetBounds(0, 270, 400, 30);
  bottom->SetAlign(vcl::alBottom);
  auto* top = Add<vcl::TPanel>();
  top->SetBounds(0, 0, 10, 40);
  top->SetAlign(vcl::alTop);
  auto* client = Add<vcl::TPanel>();
  client->SetAlign(vcl::alClient);
  client->SetBevelInner(vcl::bvLowered);
  client->SetBevelWidth(2);
  client->SetBorderWidth(3);
  auto* inner = Add<vcl::TEdit>(client);
  inner->SetAlign(vcl::alClient);
  auto* ok = Add<vcl::TButton>(bottom);
  ok->SetBounds(300, 4, 75, 22);
  ok->SetAnchors(vcl::TAnchors{vcl::akTop, vcl::akRight});
  Bind();

  EXPECT_EQ(qt_->WidgetOf(*top)->geometry(), QRect(0, 0, 400, 40));
  EXPECT_EQ(qt_->WidgetOf(*bottom)->geometry(), QRect(0, 270, 400, 30));
  EXPECT_EQ(qt_->WidgetOf(*client)->geometry(), QRect(0, 40, 400, 230));
  // 2 + 3 + 2 pixels of outer bevel, border and inner bevel on each side.
  EXPECT_EQ(qt_->WidgetOf(*inner)->geometry(), QRect(7, 7, 386, 216));
  EXPECT_EQ(qt_->WidgetOf(*ok)->geometry(), QRect(300, 4, 75, 22));

  form_.SetBounds(0, 0, 500, 350);  // as a kept window size would
  EXPECT_EQ(qt_->WidgetOf(*bottom)->geometry(), QRect(0, 320, 500, 30));
  EXPECT_EQ(qt_->WidgetOf(*inner)->geometry(), QRect(7, 7, 486, 266));
  EXPECT_EQ(qt_->WidgetOf(*ok)->geometry(), QRect(400, 4, 75, 22));
  EXPECT_EQ(ok->GetLeft(), 300);
  EXPECT_EQ(inner->GetWidth(), 120);

  // A place set by code counts from the parent as it is now.
  ok->SetLeft(100);
  EXPECT_EQ(qt_->WidgetOf(*ok)->geometry(), QRect(100, 4, 75, 22));
  // Hidden, an aligned panel leaves its room to the others.
  top->SetVisible(false);
  EXPECT_EQ(qt_->WidgetOf(*client)->geometry(), QRect(0, 0, 500, 320));
  top->SetVisible(true);
  bottom->SetAlign(vcl::alNone);
  EXPECT_EQ(qt_->WidgetOf(*bottom)->geometry(), QRect(0, 270, 400, 30));
  EXPECT_EQ(qt_->WidgetOf(*client)->geometry(), QRect(0, 40, 500, 310));
}

// A form designed at 120 pixels per inch with fonts of 15 and 24 pixels:
// 9 and 14.4 points, which the offscreen screen of 96 dots per inch draws
// 12 and about 19 pixels high.
TEST_F(QtFormTest, LabelsShowTheirFontsAtTheFormsResolution) {
  form_.SetPixelsPerInch(120);
  form_.GetFont().SetName("DejaVu Sans");
  form_.GetFont().SetHeight(-15);
  auto* plain = Add<vcl::TLabel>();
  auto* title = Add<vcl::TLabel>(nullptr, 40);
  title->GetFont().SetHeight(-24);
  title->GetFont().SetStyle(vcl::TFontStyles{vcl::fsBold, vcl::fsItalic});
  title->GetFont().SetColor(vcl::clNavy);
  auto* mono = Add<vcl::TLabel>(nullptr, 80);
  mono->GetFont().SetName("DejaVu Sans Mono");
  mono->GetFont().SetPitch(vcl::fpFixed);
  mono->GetFont().SetStyle(vcl::TFontStyles{vcl::fsUnderline, vcl::fsStrikeOut});
  Bind();

  const QFont plain_font = qt_->WidgetOf(*plain)->font();
  EXPECT_DOUBLE_EQ(plain_font.pointSizeF(), 9.0);
  EXPECT_EQ(plain_font.family(), "DejaVu Sans");
  EXPECT_FALSE(plain_font.bold());
  EXPECT_EQ(QFontInfo(plain_font).pixelSize(), 12);
  const QFont title_font = qt_->WidgetOf(*title)->font();
  EXPECT_DOUBLE_EQ(title_font.pointSizeF(), 14.4);
  EXPECT_TRUE(title_font.bold());
  EXPECT_TRUE(title_font.italic());
  EXPECT_EQ(qt_->WidgetOf(*title)->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
  const QFont mono_font = qt_->WidgetOf(*mono)->font();
  EXPECT_TRUE(mono_font.fixedPitch());
  EXPECT_TRUE(mono_font.underline());
  EXPECT_TRUE(mono_font.strikeOut());

  // The form's font changes: the label that takes it follows, the others
  // keep their own.
  form_.GetFont().SetHeight(-20);
  EXPECT_DOUBLE_EQ(qt_->WidgetOf(*plain)->font().pointSizeF(), 12.0);
  EXPECT_DOUBLE_EQ(qt_->WidgetOf(*title)->font().pointSizeF(), 14.4);
  // A positive height is the whole line's: the characters are smaller.
  title->GetFont().SetHeight(24);
  EXPECT_LT(qt_->WidgetOf(*title)->font().pointSizeF(), 14.4);
  EXPECT_NEAR(QFontMetricsF(qt_->WidgetOf(*title)->font()).height(), 24 * 96 / 120.0, 1.0);
}

// Each look property shows in the widget, as loaded and when code changes
// it.
TEST_F(QtFormTest, LookPropertiesShowInTheirWidgets) {
  auto* label = Add<vcl::TLabel>();
  label->SetAlignment(vcl::taRightJustify);
  label->SetLayout(vcl::tlCenter);
  label->SetColor(vcl::clAqua);
  auto* edit = Add<vcl::TEdit>(nullptr, 30);
  edit->SetReadOnly(true);
  edit->SetColor(vcl::clYellow);
  auto* box = Add<vcl::TCheckBox>(nullptr, 60);
  box->SetAlignment(vcl::taLeftJustify);
  auto* button = Add<vcl::TButton>(nullptr, 90);
  button->SetDefault(true);
  Bind();

  auto* shown_label = Widget<QLabel>(*label);
  EXPECT_EQ(shown_label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_FALSE(shown_label->wordWrap());
  EXPECT_TRUE(shown_label->autoFillBackground());  // a Color of its own
  EXPECT_EQ(shown_label->palette().color(QPalette::Window), QColor(Qt::cyan));
  auto* shown_edit = Widget<QLineEdit>(*edit);
  EXPECT_TRUE(shown_edit->isReadOnly());
  EXPECT_TRUE(shown_edit->hasFrame());
  EXPECT_EQ(shown_edit->palette().color(QPalette::Base), QColor(Qt::yellow));
  EXPECT_EQ(Widget<QCheckBox>(*box)->layoutDirection(), Qt::RightToLeft);
  EXPECT_TRUE(Widget<QPushButton>(*button)->isDefault());

  label->SetAlignment(vcl::taCenter);
  label->SetLayout(vcl::tlBottom);
  label->SetWordWrap(true);
  label->SetTransparent(true);
  EXPECT_EQ(shown_label->alignment(), Qt::AlignHCenter | Qt::AlignBottom);
  EXPECT_TRUE(shown_label->wordWrap());
  EXPECT_FALSE(shown_label->autoFillBackground());
  edit->SetReadOnly(false);
  edit->SetBorderStyle(vcl::bsNone);
  edit->SetPasswordChar("*");
  EXPECT_FALSE(shown_edit->isReadOnly());
  EXPECT_FALSE(shown_edit->hasFrame());
  EXPECT_EQ(shown_edit->echoMode(), QLineEdit::Password);
  box->SetAlignment(vcl::taRightJustify);
  EXPECT_EQ(Widget<QCheckBox>(*box)->layoutDirection(), Qt::LeftToRight);
  button->SetDefault(false);
  EXPECT_FALSE(Widget<QPushButton>(*button)->isDefault());
}

// A page of a tab widget is placed by the tab widget; the controls on it
// are laid out in the room the page has, and again when it has more.
TEST_F(QtFormTest, ThePagesOfAPageControlLayOutTheirOwnChildren) {
  auto* pages = Add<vcl::TPageControl>();
  pages->SetBounds(0, 0, 300, 200);
  auto* sheet = new vcl::TTabSheet(&form_);  // owned by the form
  sheet->SetParent(pages);
  sheet->SetCaption("General");
  auto* filler = Add<vcl::TPanel>(sheet);
  filler->SetAlign(vcl::alClient);
  Bind();
  (void)qt_->Grab();  // shown once: the tab widget lays out its pages
  QWidget* page = qt_->WidgetOf(*sheet);
  ASSERT_GT(page->width(), 200);
  EXPECT_EQ(qt_->WidgetOf(*filler)->geometry(), page->rect());

  pages->SetBounds(0, 0, 380, 260);
  (void)qt_->Grab();
  EXPECT_GT(page->width(), 280);
  EXPECT_EQ(qt_->WidgetOf(*filler)->geometry(), page->rect());
}

// A label that sizes itself shows all of its text in the font shown, which
// may be wider than the form's own: it grows from the edge its Alignment
// keeps. One without AutoSize, or wrapping, keeps its bounds.
TEST_F(QtFormTest, AnAutoSizeLabelGrowsToItsText) {
  struct Case {
    vcl::TAlignment alignment;
    bool auto_size;
    bool word_wrap;
    int left;  // -1: moved left by how much it grew, -2: by half of it
  };
  const Case cases[] = {
      {vcl::taLeftJustify, true, false, 100}, {vcl::taRightJustify, true, false, -1},
      {vcl::taCenter, true, false, -2},       {vcl::taLeftJustify, false, false, 100},
      {vcl::taLeftJustify, true, true, 100},
  };
  std::vector<vcl::TLabel*> labels;
  for (const Case& c : cases) {
    auto* label = Add<vcl::TLabel>(nullptr, static_cast<int>(labels.size()) * 30);
    label->SetBounds(100, label->GetTop(), 10, 5);
    label->SetCaption("A caption far wider than ten pixels");
    label->SetAlignment(c.alignment);
    label->SetAutoSize(c.auto_size);
    label->SetWordWrap(c.word_wrap);
    labels.push_back(label);
  }
  Bind();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(i);
    const QRect shown = qt_->WidgetOf(*labels[i])->geometry();
    const bool grows = cases[i].auto_size && !cases[i].word_wrap;
    if (!grows) {
      EXPECT_EQ(shown, QRect(100, labels[i]->GetTop(), 10, 5));
      continue;
    }
    const int grown = shown.width() - 10;
    EXPECT_GT(grown, 100);
    EXPECT_GE(shown.height(), QFontMetrics(qt_->WidgetOf(*labels[i])->font()).height());
    const int left = cases[i].left == -1   ? 100 - grown
                     : cases[i].left == -2 ? 100 - grown / 2
                                           : 100;
    EXPECT_EQ(shown.left(), left);
    EXPECT_EQ(labels[i]->GetWidth(), 10);  // the model keeps its bounds
  }
  // Its text grows: so does the label.
  const int before = qt_->WidgetOf(*labels[0])->width();
  labels[0]->SetCaption("A caption far wider than ten pixels, and longer still");
  EXPECT_GT(qt_->WidgetOf(*labels[0])->width(), before);
}

// Glyph.Data as a form keeps it: the bitmap file's length in 4 bytes, then
// the file. Two glyphs side by side, the left one green on magenta.
std::string GlyphData() {
  QImage image(32, 16, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  for (int y = 2; y < 14; ++y)
    for (int x = 2; x < 14; ++x) image.setPixel(x, y, qRgb(0, 160, 0));
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  const auto length = static_cast<std::uint32_t>(bmp.size());
  std::string data;
  for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
  return data + bmp.toStdString();
}

// A bit button shows its glyph, or the icon of its kind; a speed button its
// glyph beside its caption. The bottom left pixel's colour is transparent.
TEST_F(QtFormTest, ButtonsShowTheirKindsAndGlyphs) {
  auto* ok = Add<vcl::TBitBtn>();
  ok->SetKind(vcl::bkOK);
  auto* custom = Add<vcl::TBitBtn>(nullptr, 30);
  auto* glyphed = Add<vcl::TBitBtn>(nullptr, 60);
  glyphed->SetGlyphData(GlyphData());
  glyphed->SetNumGlyphs(2);
  auto* speed = Add<vcl::TSpeedButton>(nullptr, 90);
  Bind();
  EXPECT_FALSE(Widget<QPushButton>(*ok)->icon().isNull());
  EXPECT_EQ(Widget<QPushButton>(*ok)->text(), "OK");
  EXPECT_TRUE(Widget<QPushButton>(*custom)->icon().isNull());
  const QImage glyph = Widget<QPushButton>(*glyphed)->icon().pixmap(QSize(16, 16)).toImage();
  EXPECT_EQ(glyph.size(), QSize(16, 16));  // the first of two
  EXPECT_EQ(qAlpha(glyph.pixel(0, 15)), 0);
  EXPECT_EQ(glyph.pixel(8, 8), qRgb(0, 160, 0));
  EXPECT_EQ(Widget<QToolButton>(*speed)->toolButtonStyle(), Qt::ToolButtonTextOnly);

  custom->SetKind(vcl::bkHelp);
  EXPECT_FALSE(Widget<QPushButton>(*custom)->icon().isNull());
  speed->SetGlyphData(GlyphData());
  EXPECT_EQ(Widget<QToolButton>(*speed)->toolButtonStyle(), Qt::ToolButtonIconOnly);
  speed->SetCaption("Bold");
  EXPECT_EQ(Widget<QToolButton>(*speed)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

TEST_F(QtFormTest, TheWindowIsTheClientSize) {
  form_.SetClientWidth(456);
  form_.SetClientHeight(344);
  Bind();
  EXPECT_EQ(qt_->Window()->size(), QSize(456, 344));
  EXPECT_EQ(qt_->Grab().size(), QSize(456, 344));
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
