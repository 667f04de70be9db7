// Layout aids: the align and size tools, the grid with its snapping, the
// guides to other controls' edges, and where the icons of components that
// are no controls go; stand-ins shown as the class they stand for.
#include <QImage>
#include <QMessageBox>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <vcl/controls.h>

#include "fixture.h"

namespace designer_test {
namespace {

vcl::TControl* Control(vcl::TComponent* c) { return dynamic_cast<vcl::TControl*>(c); }

QRect Bounds(vcl::TComponent* c) {
  vcl::TControl* control = Control(c);
  return QRect(control->GetLeft(), control->GetTop(), control->GetWidth(), control->GetHeight());
}

using Alignment = designer::Document::Alignment;

TEST_F(DesignerTest, AlignAndSizeToolsFollowTheFirstSelectedAsOneStep) {
  Open();
  PlaceByDrag("TIniEdit", QPoint(10, 10), QPoint(110, 30));     // 100 x 20
  PlaceByDrag("TIniEdit", QPoint(150, 60), QPoint(310, 90));    // 160 x 30
  PlaceByDrag("TIniEdit", QPoint(330, 150), QPoint(390, 200));  // 60 x 50
  struct Case {
    Alignment how;
    const char* step;
    QRect second, third;
  };
  const Case cases[] = {
      {Alignment::Lefts, "Align lefts", {10, 60, 160, 30}, {10, 150, 60, 50}},
      {Alignment::Rights, "Align rights", {-50, 60, 160, 30}, {50, 150, 60, 50}},
      {Alignment::Tops, "Align tops", {150, 10, 160, 30}, {330, 10, 60, 50}},
      {Alignment::Bottoms, "Align bottoms", {150, 0, 160, 30}, {330, -20, 60, 50}},
      {Alignment::HorizontalCentres, "Align centres across", {-20, 60, 160, 30}, {30, 150, 60, 50}},
      {Alignment::VerticalCentres, "Align centres down", {150, 5, 160, 30}, {330, -5, 60, 50}},
      {Alignment::SameWidth, "Same width", {150, 60, 100, 30}, {330, 150, 100, 50}},
      {Alignment::SameHeight, "Same height", {150, 60, 160, 20}, {330, 150, 60, 20}},
      // Equal gaps between the outermost two: 30 across, 45 down.
      {Alignment::SpaceAcross, "Space evenly across", {140, 60, 160, 30}, {330, 150, 60, 50}},
      {Alignment::SpaceDown, "Space evenly down", {150, 75, 160, 30}, {330, 150, 60, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    SelectNamed({"IniEdit1", "IniEdit2", "IniEdit3"});
    const std::string before = window().Doc().Text();
    window().Doc().Align(c.how);
    EXPECT_EQ(Bounds(Find("IniEdit1")), QRect(10, 10, 100, 20));  // the first stays
    EXPECT_EQ(Bounds(Find("IniEdit2")), c.second);
    EXPECT_EQ(Bounds(Find("IniEdit3")), c.third);
    EXPECT_EQ(window().Doc().Undo().undoText(), c.step);
    window().Doc().Undo().undo();
    EXPECT_EQ(window().Doc().Text(), before);
  }
  // Controls of different parents line up as they show.
  PlaceByDrag("TPanel", QPoint(20, 220), QPoint(220, 290));
  Place("TIniCheckbox", QPoint(70, 230));  // at (50, 10) in the panel
  SelectNamed({"IniEdit1", "IniCheckbox1"});
  window().Doc().Align(Alignment::Lefts);
  EXPECT_EQ(Bounds(Find("IniCheckbox1")).left(), -10);  // 10 on the form
  // One control: nothing to line up with.
  SelectNamed({"IniEdit2"});
  const int steps = window().Doc().Undo().count();
  window().Doc().Align(Alignment::Lefts);
  EXPECT_EQ(window().Doc().Undo().count(), steps);
}

TEST_F(DesignerTest, TheGridSnapsPlacesMovesAndSizesUnlessAltIsHeld) {
  Open();
  designer::FormView& view = window().View();
  view.SetSnapping(true);
  ASSERT_EQ(view.GridSize(), designer::FormView::kGridDefault);
  Place("TIniEdit", QPoint(13, 13));
  EXPECT_EQ(Bounds(Find("IniEdit1")).topLeft(), QPoint(16, 16));
  PlaceByDrag("TPanel", QPoint(150, 101), QPoint(297, 187));  // (152, 104)-(296, 184)
  EXPECT_EQ(Bounds(Find("Panel1")), QRect(152, 104, 144, 80));

  DragOnForm(QPoint(20, 20), QPoint(25, 23));  // (21, 19) lands on (24, 16)
  EXPECT_EQ(Bounds(Find("IniEdit1")).topLeft(), QPoint(24, 16));
  DragOnForm(QPoint(30, 20), QPoint(35, 23), Qt::AltModifier);  // free
  EXPECT_EQ(Bounds(Find("IniEdit1")).topLeft(), QPoint(29, 19));

  view.SetGridSize(10);
  const QRect edit = Bounds(Find("IniEdit1"));
  const QPoint corner(edit.left() + edit.width(), edit.top() + edit.height());  // a handle
  DragOnForm(corner, corner + QPoint(12, 3));
  const QRect resized = Bounds(Find("IniEdit1"));
  EXPECT_EQ((resized.left() + resized.width()) % 10, 0);
  EXPECT_EQ((resized.top() + resized.height()) % 10, 0);
  EXPECT_EQ(resized.topLeft(), edit.topLeft());
}

TEST_F(DesignerTest, TheGridShowsAsDotsThatTheViewMenuTurnsOff) {
  Open();
  designer::FormView& view = window().View();
  const int x0 = designer::FormView::kMargin,
            y0 = designer::FormView::kMargin + designer::FormView::kTitle;
  auto pixel = [&](int x, int y) { return view.grab().toImage().pixelColor(x0 + x, y0 + y); };
  const QColor between = pixel(203, 203);
  EXPECT_NE(pixel(200, 200), between);  // a dot every 8 pixels
  EXPECT_NE(pixel(208, 200), between);
  view.ShowGrid(false);
  EXPECT_EQ(pixel(200, 200), between);
  view.ShowGrid(true);
  view.SetGridSize(10);
  EXPECT_NE(pixel(210, 200), between);
  EXPECT_EQ(pixel(208, 200), between);
}

TEST_F(DesignerTest, ADraggedControlSnapsToTheEdgesOfOthersAndShowsTheGuide) {
  Open();
  Place("TIniEdit", QPoint(10, 10));
  Place("TIniEdit", QPoint(100, 100));
  // IniEdit2 dragged to (13, 101): its left is 3 from IniEdit1's.
  PressAndMove(QPoint(110, 110), QPoint(23, 111));
  ASSERT_EQ(window().View().Guides().size(), 1U);
  const QLine guide = window().View().Guides()[0];
  EXPECT_EQ(guide.x1(), 10);
  EXPECT_EQ(guide.x2(), 10);
  QTest::mouseRelease(window().View().SurfaceWidget(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(23, 111));
  Settle();
  EXPECT_EQ(Bounds(Find("IniEdit2")).topLeft(), QPoint(10, 101));
  EXPECT_TRUE(window().View().Guides().empty());
  // Far from every edge: no guide, the place the drag gives.
  DragOnForm(QPoint(20, 110), QPoint(70, 170));
  EXPECT_EQ(Bounds(Find("IniEdit2")).topLeft(), QPoint(60, 161));
}

// An icon is placed centred on the click, inside the form, off the
// captions of the controls there.
TEST_F(DesignerTest, IconsArePlacedByTheirCentreInsideTheFormAndOffCaptions) {
  Open();
  Place("TIniCheckbox", QPoint(10, 100));
  const QRect box = window().View().RectOf(*Find("IniCheckbox1"));
  struct Case {
    QPoint click;
    const char* name;
  };
  const Case cases[] = {
      {{200, 40}, "IniSource1"},  // in the open: centred there
      {{2, 2}, "IniSource2"},     // the corner: inside the form
      {{399, 299}, "IniSource3"},
      {{40, 110}, "IniSource4"},  // on the check box's caption
  };
  for (const Case& c : cases) Place("TIniSource", c.click);
  const int size = designer::FormView::kIconSize;
  EXPECT_EQ(window().View().RectOf(*Find("IniSource1")),
            QRect(200 - size / 2, 40 - size / 2, size, size));
  EXPECT_EQ(window().View().RectOf(*Find("IniSource2")).topLeft(), QPoint(2, 2));
  const QRect corner = window().View().RectOf(*Find("IniSource3"));
  EXPECT_EQ(corner.left() + corner.width(), 398);
  EXPECT_EQ(corner.top() + corner.height() + 14, 298);  // the name below too
  const QRect off = window().View().RectOf(*Find("IniSource4"));
  EXPECT_FALSE(off.adjusted(0, 0, 0, 14).intersects(box)) << off.x() << "," << off.y();
  EXPECT_LT((off.center() - QPoint(40, 110)).manhattanLength(), 80);  // still near the click
}

TEST_F(DesignerTest, StandInsShowTheClassTheyStandFor) {
  const std::string file = (dir_ / "foreign.form").string();
  testing_support::WriteFile(file,
                             "object Fm: TForm\n"
                             "  Width = 300\n"
                             "  Height = 200\n"
                             "  object Tree: TTreeView\n"
                             "    Left = 8\n"
                             "    Top = 8\n"
                             "    Width = 150\n"
                             "    Height = 120\n"
                             "  end\n"
                             "  object Ticker: TNetPoller\n"
                             "    Interval = 500\n"
                             "    Left = 200\n"
                             "    Top = 20\n"
                             "  end\n"
                             "end\n");
  Open(file);
  QStringList classes;
  for (QTreeWidgetItemIterator it(&window().Structure()); *it; ++it) classes << (*it)->text(1);
  EXPECT_EQ(classes, QStringList({"TForm", "TTreeView", "TNetPoller"}));
  SelectNamed({"Tree"});
  EXPECT_EQ(window().PropertyInspector().Title(), "Tree: TTreeView");
  // Without a size of its own, a stand-in shows as an icon.
  EXPECT_EQ(window().View().RectOf(*Find("Ticker")),
            QRect(200, 20, designer::FormView::kIconSize, designer::FormView::kIconSize));
  EXPECT_EQ(window().View().ComponentAt(QPoint(210, 30)), Find("Ticker"));
}

}  // namespace
}  // namespace designer_test

namespace designer_test {
namespace {

// Tab-order mode: the controls clicked in turn take places 0, 1, 2 among
// their siblings, the numbers show on them, and the form keeps them as
// TabOrder lines.
TEST_F(DesignerTest, TabOrderModeNumbersTheControlsInTheOrderClickedAndSavesIt) {
  Open();
  Place("TIniEdit", QPoint(10, 10));
  Place("TIniEdit", QPoint(10, 50));
  Place("TIniEdit", QPoint(10, 90));
  PlaceByDrag("TPanel", QPoint(200, 10), QPoint(380, 150));
  Place("TIniCheckbox", QPoint(210, 20));  // in the panel: an order of its own
  auto order = [&](const char* name) {
    return dynamic_cast<vcl::TWinControl*>(Find(name))->GetTabOrder();
  };
  EXPECT_EQ(order("IniEdit1"), 0);  // creation order until someone says
  EXPECT_EQ(order("IniEdit3"), 2);

  designer::FormView& view = window().View();
  const QImage before = view.grab().toImage();
  view.SetTabOrderMode(true);
  EXPECT_NE(view.grab().toImage(), before);  // the numbers show
  // IniEdit3, IniEdit1, the panel, IniEdit2, the check box in the panel.
  for (QPoint at :
       {QPoint(20, 100), QPoint(20, 20), QPoint(350, 130), QPoint(20, 60), QPoint(220, 25)})
    ClickForm(at);
  EXPECT_EQ(order("IniEdit3"), 0);
  EXPECT_EQ(order("IniEdit1"), 1);
  EXPECT_EQ(order("Panel1"), 2);
  EXPECT_EQ(order("IniEdit2"), 3);
  EXPECT_EQ(order("IniCheckbox1"), 0);
  // A step for each click that changed an order: IniEdit2 and the check
  // box stood where they were clicked to already.
  EXPECT_EQ(window().Doc().Undo().undoText(), "Tab order of Panel1: 2");
  // Nothing moved or was placed meanwhile.
  EXPECT_EQ(Control(Find("IniEdit1"))->GetTop(), 10);
  Key(Qt::Key_Escape);  // ends the mode
  EXPECT_FALSE(view.TabOrderMode());

  const std::string file = (dir_ / "tabs.form").string();
  ASSERT_TRUE(window().SaveFormAs(QString::fromStdString(file)));
  const std::string text = testing_support::ReadFile(file);
  EXPECT_NE(text.find("object IniEdit3: TIniEdit\n    Left = 10\n    Top = 90\n"),
            std::string::npos);
  EXPECT_NE(text.find("    TabOrder = 0\n"), std::string::npos) << text;
  answer_ = QMessageBox::Discard;
  ASSERT_TRUE(window().OpenForm(QString::fromStdString(file)));
  EXPECT_EQ(order("IniEdit3"), 0);
  EXPECT_EQ(order("IniEdit2"), 3);
  // The inspector shows it and sets it too.
  SelectNamed({"IniEdit2"});
  Inspect("TabOrder", "0");
  EXPECT_EQ(order("IniEdit2"), 0);
  EXPECT_EQ(order("IniEdit3"), 1);
  window().Doc().Undo().undo();
  EXPECT_EQ(order("IniEdit2"), 3);
}

}  // namespace
}  // namespace designer_test
