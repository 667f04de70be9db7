// The widgets of the further standard controls: each shows the model's
// state, hands the user's choice to the model, and a form of them paints
// something inside every visible control.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "fixture.h"

namespace qt_test {
namespace {

TEST_F(QtFormTest, ListsAndTextsShowTheModelAndTakeTheUsersChoice) {
  auto* combo = Add<vcl::TComboBox>(nullptr, 0);
  combo->GetItems().Add("Red");
  combo->GetItems().Add("Green");
  combo->SetItemIndex(1);
  auto* list = Add<vcl::TListBox>(nullptr, 30);
  list->GetItems().Add("Ada");
  list->GetItems().Add("Grace");
  list->SetItemIndex(1);
  auto* memo = Add<vcl::TMemo>(nullptr, 60);
  memo->SetText("one\r\ntwo");
  memo->SetReadOnly(true);
  auto* text = Add<vcl::TStaticText>(nullptr, 90);
  text->SetCaption("&Name");
  text->SetBorderStyle(vcl::sbsSunken);
  auto* ok = Add<vcl::TBitBtn>(nullptr, 120);
  ok->SetKind(vcl::bkOK);
  auto* bar = Add<vcl::TProgressBar>(nullptr, 150);
  bar->SetMax(50);
  bar->SetPosition(20);
  Bind();

  auto* qcombo = Widget<QComboBox>(*combo);
  ASSERT_NE(qcombo, nullptr);
  EXPECT_EQ(qcombo->count(), 2);
  EXPECT_EQ(qcombo->currentText(), "Green");
  auto* qlist = Widget<QListWidget>(*list);
  ASSERT_NE(qlist, nullptr);
  EXPECT_EQ(qlist->currentRow(), 1);
  auto* qmemo = Widget<QPlainTextEdit>(*memo);
  ASSERT_NE(qmemo, nullptr);
  EXPECT_EQ(qmemo->toPlainText(), "one\ntwo");
  EXPECT_TRUE(qmemo->isReadOnly());
  auto* qtext = Widget<QLabel>(*text);
  ASSERT_NE(qtext, nullptr);
  EXPECT_EQ(qtext->text(), "Name");
  EXPECT_EQ(qtext->frameShadow(), QFrame::Sunken);
  auto* qok = Widget<QPushButton>(*ok);
  ASSERT_NE(qok, nullptr);
  EXPECT_EQ(qok->text(), "OK");
  auto* qbar = Widget<QProgressBar>(*bar);
  ASSERT_NE(qbar, nullptr);
  EXPECT_EQ(qbar->maximum(), 50);
  EXPECT_EQ(qbar->value(), 20);

  // Code changes show at once.
  combo->GetItems().Insert(0, "Blue");
  EXPECT_EQ(qcombo->count(), 3);
  EXPECT_EQ(qcombo->currentIndex(), 2);
  memo->GetLines().Add("three");
  EXPECT_EQ(qmemo->toPlainText(), "one\ntwo\nthree");
  bar->SetPosition(45);
  EXPECT_EQ(qbar->value(), 45);

  // The user's choice goes to the model.
  qcombo->activated(0);  // as the widget says a choice of the first item
  EXPECT_EQ(combo->GetItemIndex(), 0);
  EXPECT_EQ(combo->GetText(), "Blue");
  qmemo->setReadOnly(false);
  memo->SetReadOnly(false);
  qmemo->moveCursor(QTextCursor::End);
  QTest::keyClicks(qmemo, "!");
  EXPECT_EQ(memo->GetLines().Get(2), "three!");
}

TEST_F(QtFormTest, APageControlShowsItsSheetsAsTabsAndAClickedTabBecomesActive) {
  form_.SetBounds(0, 0, 400, 300);
  auto* pages = Add<vcl::TPageControl>(nullptr, 0);
  pages->SetBounds(8, 8, 300, 200);
  auto* first = Add<vcl::TTabSheet>(pages);
  first->SetCaption("&General");
  auto* second = Add<vcl::TTabSheet>(pages);
  second->SetCaption("Advanced");
  auto* hidden = Add<vcl::TTabSheet>(pages);
  hidden->SetTabVisible(false);
  auto* inside = Add<vcl::TEdit>(second, 10);
  pages->SetActivePage(second);
  Bind();

  auto* tabs = Widget<QTabWidget>(*pages);
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0), "General");
  EXPECT_FALSE(tabs->isTabVisible(2));
  EXPECT_EQ(tabs->currentWidget(), qt_->WidgetOf(*second));
  EXPECT_TRUE(qt_->WidgetOf(*second)->isAncestorOf(qt_->WidgetOf(*inside)));

  pages->SetActivePage(first);
  EXPECT_EQ(tabs->currentIndex(), 0);
  const QRect tab = tabs->tabBar()->tabRect(1);
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tab.center());
  EXPECT_EQ(pages->GetActivePage(), second);
  EXPECT_EQ(tabs->currentIndex(), 1);

  second->SetCaption("More");
  EXPECT_EQ(tabs->tabText(1), "More");
  delete first;
  EXPECT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->widget(0), qt_->WidgetOf(*second));
}

// The widgets go with their controls, and a menu item that is gone runs
// nothing when its action is chosen.
TEST_F(QtFormTest, ControlsAndMenusMayGoWhileTheWindowIsShown) {
  auto* menu = new vcl::TMainMenu(&form_);
  auto* item = new vcl::TMenuItem(&form_);
  item->SetCaption("Run");
  int clicks = 0;
  item->SetOnClick([&](vcl::TObject*) { ++clicks; });
  menu->Add(item);
  form_.SetMenu(menu);
  auto* box = Add<vcl::TScrollBox>();
  auto* inner = Add<vcl::TButton>(box);
  auto* pages = Add<vcl::TPageControl>(nullptr, 100);
  Add<vcl::TTabSheet>(pages);
  Bind();
  auto* bar = qt_->Window()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* run = bar->actions().at(0);
  run->trigger();
  EXPECT_EQ(clicks, 1);
  delete item;
  run->trigger();
  EXPECT_EQ(clicks, 1);
  // An item whose Click takes the menu away: the bar goes after the click.
  auto* other = new vcl::TMenuItem(&form_);
  menu->Add(other);
  other->SetOnClick([&](vcl::TObject*) { form_.SetMenu(nullptr); });
  form_.SetMenu(nullptr);
  form_.SetMenu(menu);
  bar = qt_->Window()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  bar->actions().at(0)->trigger();
  RunDeferredDeletes();
  EXPECT_EQ(qt_->Window()->findChild<QMenuBar*>(), nullptr);
  form_.SetMenu(menu);
  delete menu;  // the bar goes with it
  EXPECT_EQ(form_.GetMenu(), nullptr);
  EXPECT_EQ(qt_->Window()->findChild<QMenuBar*>(), nullptr);
  delete box;  // and the button inside it
  EXPECT_EQ(qt_->WidgetOf(*inner), nullptr);
  delete pages;
}

// Picture.Data as the framework keeps a bitmap: the class name after its
// length, the bitmap file's size in 4 bytes, the file.
std::string BitmapPictureData(const QImage& image) {
  QByteArray file;
  QBuffer buffer(&file);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  std::string data = "\x07TBitmap";
  const auto size = static_cast<std::uint32_t>(file.size());
  for (int i = 0; i < 4; ++i) data += static_cast<char>((size >> (8 * i)) & 0xFFU);
  data.append(file.constData(), static_cast<std::size_t>(file.size()));
  return data;
}

TEST_F(QtFormTest, AnImageShowsTheBitmapOfItsPictureStretchedOrAsItIs) {
  auto* image = Add<vcl::TImage>(nullptr, 0);
  image->SetBounds(0, 0, 40, 40);
  QImage green(10, 10, QImage::Format_RGB32);
  green.fill(QColor(0, 200, 0));
  image->SetPictureData(BitmapPictureData(green));
  EXPECT_EQ(image->GetGraphicClassName(), "TBitmap");
  Bind();
  QImage shot = qt_->Grab();
  EXPECT_EQ(shot.pixelColor(5, 5), QColor(0, 200, 0));
  EXPECT_NE(shot.pixelColor(30, 30), QColor(0, 200, 0));
  image->SetStretch(true);
  shot = qt_->Grab();
  EXPECT_EQ(shot.pixelColor(30, 30), QColor(0, 200, 0));
  image->SetPictureData("");  // nothing to show: a dashed frame marks the place
  shot = qt_->Grab();
  EXPECT_NE(shot.pixelColor(30, 30), QColor(0, 200, 0));
}

// The pixels inside `rect` of `image` that differ from `background`.
int Painted(const QImage& image, const QRect& rect, QRgb background) {
  int painted = 0;
  const QRect inside = rect.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) ++painted;
  return painted;
}

TEST(MoreControlsQtTest, AMainWindowShowsItsMenuBarAndPaintsInsideEveryVisibleControl) {
  // A main window as a designer writes it: a menu, a page control with a
  // sheet of controls, drawn ones beside it (also the picture in docs/qt.md).
  std::unique_ptr<vcl::TComponent> root =
      vcl::ReadFormFile(INICONTROLS_SOURCE_DIR "/tests/qt/main_window.form");
  auto& form = dynamic_cast<vcl::TForm&>(*root);
  vcl::TQtForm qt(form);
  qt.Show();

  auto* bar = qt.Window()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(bar->actions()[0]->text(), "&File");
  QMenu* file = bar->actions()[0]->menu();
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->actions().size(), 3);
  EXPECT_EQ(file->actions()[0]->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_TRUE(file->actions()[1]->isSeparator());
  EXPECT_FALSE(file->actions()[2]->isEnabled());
  EXPECT_TRUE(bar->actions()[1]->menu()->actions()[0]->isChecked());

  const QImage image = qt.Grab();
  const QRgb background = image.pixel(470, 300);
  for (int i = 0; i < root->GetComponentCount(); ++i) {
    auto* control = dynamic_cast<vcl::TControl*>(root->GetComponent(i));
    if (control == nullptr) continue;
    QWidget* widget = qt.WidgetOf(*control);
    ASSERT_NE(widget, nullptr) << control->GetName();
    if (!widget->isVisibleTo(qt.Window())) continue;  // a sheet not chosen
    const QRect place(widget->mapTo(qt.Window(), QPoint(0, 0)), widget->size());
    EXPECT_GT(Painted(image, place, background), 0) << control->GetName();
    // The client area lies below the menu bar.
    EXPECT_GE(place.top(), bar->height()) << control->GetName();
  }
}

}  // namespace
}  // namespace qt_test
