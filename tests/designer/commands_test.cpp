// The editing commands as people know them from other designers: cut,
// copy, paste, duplicate, delete, select all, the order commands, the keys
// that walk the selection, the form's own edges, dragging into a container;
// each change one named step that undo takes back.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <vcl/controls.h>
#include <vcl/typinfo.h>

#include <functional>

#include "fixture.h"

namespace designer_test {
namespace {

// Gives null for a missing component and for one that is not a control, so callers can test both
// in one go.
vcl::TControl* Control(vcl::TComponent* c) { return dynamic_cast<vcl::TControl*>(c); }

// Two edits on the form and a panel beside them.
class CommandsTest : public DesignerTest {
 protected:
  // The tests lean on this layout and on its order: IniEdit1 at (10, 10), Panel1 from (200, 10) to
  // (380, 150), then IniEdit2 at (10, 60). It also leaves three steps on the undo stack.
  void SetUp() override {
    Open();
    Place("TIniEdit", QPoint(10, 10));
    PlaceByDrag("TPanel", QPoint(200, 10), QPoint(380, 150));
    Place("TIniEdit", QPoint(10, 60));
    ASSERT_NE(Find("IniEdit2"), nullptr);
  }
  // A missing control gives an empty rectangle, so a wrong name shows up as a failed comparison
  // and not as a crash. The position is relative to the control's parent.
  QRect Bounds(const std::string& name) {
    vcl::TControl* c = Control(Find(name));
    return c == nullptr ? QRect() : QRect(c->GetLeft(), c->GetTop(), c->GetWidth(), c->GetHeight());
  }
  std::string ParentOf(const std::string& name) {
    vcl::TControl* c = Control(Find(name));
    return c == nullptr || c->GetParent() == nullptr ? "" : c->GetParent()->GetName();
  }
};

// The cases run one after the other on the same form. Each is undone before the next starts, so
// the expected names and positions hold for the layout of SetUp.
TEST_F(CommandsTest, EachCommandIsOneNamedStepThatUndoTakesBack) {
  struct Case {
    const char* step;
    std::vector<std::string> selected;
    std::function<void(designer::DesignerWindow&)> run;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"Cut",
       {"IniEdit1"},
       [](auto& w) { w.CutSelection(); },
       [&] {
         EXPECT_EQ(Find("IniEdit1"), nullptr);
         // The clipboard holds the component as form text, the same form in which it would stand
         // in the file.
         EXPECT_TRUE(QApplication::clipboard()->text().startsWith("object IniEdit1: TIniEdit\n"));
       }},
      {"Duplicate",
       {"IniEdit1"},
       [](auto& w) { w.DuplicateSelection(); },
       [&] {
         // The copy lies 8 to the right and 8 below the original, 10 + 8 = 18 both ways, with the
         // size unchanged. IniEdit3 is the next free name, as SetUp used two.
         EXPECT_EQ(Bounds("IniEdit3"),
                   QRect(18, 18, Bounds("IniEdit1").width(), Bounds("IniEdit1").height()));
         EXPECT_EQ(ParentOf("IniEdit3"), "Form1");
         EXPECT_EQ(window().Doc().Selection(), std::vector<vcl::TComponent*>{Find("IniEdit3")});
       }},
      {"Delete 2 components",
       {"IniEdit1", "Panel1"},
       [](auto& w) { w.Doc().DeleteSelection(); },
       [&] {
         EXPECT_EQ(Find("Panel1"), nullptr);
         // The edit that was not selected has to survive, which shows that the command kept to the
         // selection.
         EXPECT_NE(Find("IniEdit2"), nullptr);
       }},
      {"Bring to front",
       {"IniEdit1"},
       [](auto& w) { w.Doc().Reorder(true); },
       [&] {
         auto& form = dynamic_cast<vcl::TWinControl&>(window().Doc().Root());
         // The last index is the front. IniEdit1, Panel1, IniEdit2 becomes Panel1, IniEdit2,
         // IniEdit1, so the two others move down and keep their order.
         EXPECT_EQ(form.GetControl(form.GetControlCount() - 1), Find("IniEdit1"));
         EXPECT_EQ(form.GetControl(0), Find("Panel1"));
       }},
      {"Send to back",
       {"IniEdit2", "Panel1"},
       [](auto& w) { w.Doc().Reorder(false); },
       [&] {
         auto& form = dynamic_cast<vcl::TWinControl&>(window().Doc().Root());
         // Both at the back, in the order they had.
         EXPECT_EQ(form.GetControl(0), Find("Panel1"));
         // The case names IniEdit2 before Panel1, yet Panel1 ends up first: the order on the form
         // counts, not the order of selecting.
         EXPECT_EQ(form.GetControl(1), Find("IniEdit2"));
         EXPECT_EQ(form.GetControl(2), Find("IniEdit1"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    SelectNamed(c.selected);
    const std::string before = window().Doc().Text();
    // The index and not the count is compared. After an undo the undone step still counts until a
    // new one replaces it, so from the second case on the count would not grow.
    const int steps = window().Doc().Undo().index();
    c.run(window());
    Settle();
    c.check();
    EXPECT_EQ(window().Doc().Undo().index(), steps + 1);
    EXPECT_EQ(window().Doc().Undo().undoText(), c.step);
    window().Doc().Undo().undo();
    Settle();
    // Comparing the whole form text catches anything the undo left behind, including order and
    // parents, without a check for each property.
    EXPECT_EQ(window().Doc().Text(), before);
  }
}

TEST_F(CommandsTest, PasteGoesBesideTheOriginalOrIntoTheSelectedContainer) {
  SelectNamed({"IniEdit1"});
  window().CopySelection();
  window().PasteClipboard();  // the copy is selected, and the next goes beside it
  window().PasteClipboard();
  Settle();
  // The offset adds up because the second paste goes by the first copy, which is selected by then:
  // 10, 18, 26.
  EXPECT_EQ(Bounds("IniEdit3").topLeft(), QPoint(18, 18));
  EXPECT_EQ(Bounds("IniEdit4").topLeft(), QPoint(26, 26));
  EXPECT_EQ(ParentOf("IniEdit4"), "Form1");

  SelectNamed({"Panel1"});
  window().PasteClipboard();
  Settle();
  // With a container selected the copy goes inside it, whereas a selected edit put the copies next
  // to itself on the form.
  EXPECT_EQ(ParentOf("IniEdit5"), "Panel1");
  EXPECT_EQ(Bounds("IniEdit5").topLeft(), QPoint(10, 10));  // as copied: nothing lies there
  EXPECT_EQ(window().Doc().Undo().undoText(), "Paste");
}

TEST_F(CommandsTest, SelectAllTakesEveryComponentButTheForm) {
  window().SelectAll();
  Settle();
  // The list comes in the order the components were placed, and the vectors are compared in order.
  EXPECT_EQ(window().Doc().Selection(),
            (std::vector<vcl::TComponent*>{Find("IniEdit1"), Find("Panel1"), Find("IniEdit2")}));
  // The title gives a count alone here, since the classes differ. Two edits would add the class
  // name after it.
  EXPECT_EQ(window().PropertyInspector().Title(), "3 components");
}

TEST_F(CommandsTest, EscapeSelectsTheParentAndTabWalksTheComponents) {
  Place("TIniCheckbox", QPoint(210, 20));  // into the panel
  ASSERT_EQ(ParentOf("IniCheckbox1"), "Panel1");
  // Nothing is selected by hand first: the checkbox just placed is the selection, so the first
  // Escape leads to the panel that holds it.
  Key(Qt::Key_Escape);
  EXPECT_EQ(window().Doc().Selection(), std::vector<vcl::TComponent*>{Find("Panel1")});
  Key(Qt::Key_Escape);
  EXPECT_EQ(window().Doc().Selection(), std::vector<vcl::TComponent*>{Find("Form1")});
  Key(Qt::Key_Escape);  // the form has no parent to go to
  EXPECT_EQ(window().Doc().Selection(), std::vector<vcl::TComponent*>{Find("Form1")});

  // Tab follows the order of placing, not of nesting, so the checkbox inside the panel comes after
  // IniEdit2. The form takes its turn last, and then the walk starts over.
  const char* const order[] = {"IniEdit1",     "Panel1", "IniEdit2",
                               "IniCheckbox1", "Form1",  "IniEdit1"};
  for (const char* name : order) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(window().Doc().Selection(), std::vector<vcl::TComponent*>{Find(name)}) << name;
  }
  // From IniEdit1, the first in the walk, going back wraps round to the form.
  Key(Qt::Key_Backtab);
  EXPECT_EQ(window().Doc().Selection(), std::vector<vcl::TComponent*>{Find("Form1")});
  // Three steps come from SetUp and one from placing the checkbox.
  EXPECT_EQ(window().Doc().Undo().count(), 4);  // selecting is no step
}

TEST_F(CommandsTest, TheFormResizesByItsEdgesAndCorner) {
  // The form starts at 400 by 300, so x = 400 is its right edge. Pulling it 60 to the right gives
  // 460 and must leave the height alone.
  DragOnForm(QPoint(400, 150), QPoint(460, 150));  // the right edge
  auto* form = Control(&window().Doc().Root());
  EXPECT_EQ(form->GetWidth(), 460);
  EXPECT_EQ(form->GetHeight(), 300);
  EXPECT_EQ(window().Doc().Undo().undoText(), "Resize the form");
  // The surface has to grow with the form and keep its margin, or the new edge could not be
  // reached with the mouse.
  EXPECT_EQ(window().View().SurfaceWidget()->width(), 460 + designer::FormView::kMargin);
  // The corner changes both sizes at once: 460 - 40 = 420 and 300 + 40 = 340.
  DragOnForm(QPoint(460, 300), QPoint(420, 340));  // the corner
  EXPECT_EQ(form->GetWidth(), 420);
  EXPECT_EQ(form->GetHeight(), 340);
  DragOnForm(QPoint(200, 340), QPoint(200, 280));  // the bottom edge
  EXPECT_EQ(form->GetWidth(), 420);
  EXPECT_EQ(form->GetHeight(), 280);
  window().Doc().Undo().undo();
  window().Doc().Undo().undo();
  window().Doc().Undo().undo();
  Settle();
  // The root is fetched again here and not kept from before the three undos.
  form = Control(&window().Doc().Root());
  EXPECT_EQ(QRect(form->GetLeft(), form->GetTop(), form->GetWidth(), form->GetHeight()),
            QRect(200, 120, 400, 300));
}

TEST_F(CommandsTest, DraggingIntoAContainerReparentsAndOutAgain) {
  DragOnForm(QPoint(20, 20), QPoint(230, 60));  // IniEdit1 by (210, 40) onto the panel
  EXPECT_EQ(ParentOf("IniEdit1"), "Panel1");
  EXPECT_EQ(Bounds("IniEdit1").topLeft(), QPoint(20, 40));  // (220, 50) in the panel's place
  EXPECT_EQ(window().Doc().Undo().undoText(), "Move into Panel1");
  // The file nests it in the panel now.
  EXPECT_NE(window().Doc().Text().find("  object Panel1: TPanel\n"), std::string::npos);
  // The indentation proves the nesting: two spaces for the panel in the form, four for the edit in
  // the panel. Left is 20, counted from the panel.
  EXPECT_NE(window().Doc().Text().find("    object IniEdit1: TIniEdit\n      Left = 20\n"),
            std::string::npos)
      << window().Doc().Text();

  DragOnForm(QPoint(230, 60), QPoint(30, 230));  // and back onto the form
  EXPECT_EQ(ParentOf("IniEdit1"), "Form1");
  // The mouse went 200 to the left and 170 down, so the edit at (220, 50) on the form lands at
  // (20, 220), again counted from the form.
  EXPECT_EQ(Bounds("IniEdit1").topLeft(), QPoint(20, 220));
  EXPECT_EQ(window().Doc().Undo().undoText(), "Move into Form1");

  // A container dragged onto itself stays where it is dragged.
  DragOnForm(QPoint(300, 100), QPoint(310, 110));
  EXPECT_EQ(ParentOf("Panel1"), "Form1");
  // The drop point (310, 110) lies on the panel itself, which cannot become its own parent, so the
  // step is a plain move and names no container.
  EXPECT_EQ(window().Doc().Undo().undoText(), "Move");

  window().Doc().Undo().undo();
  window().Doc().Undo().undo();
  window().Doc().Undo().undo();
  Settle();
  EXPECT_EQ(ParentOf("IniEdit1"), "Form1");
  EXPECT_EQ(Bounds("IniEdit1").topLeft(), QPoint(10, 10));
}

TEST_F(CommandsTest, AContainerMovedWithWhatIsInsideTakesItAlongOnce) {
  Place("TIniCheckbox", QPoint(210, 20));  // (10, 10) in the panel
  // Both the container and its child are selected, so a move applied to each of them would shift
  // the child twice.
  SelectNamed({"Panel1", "IniCheckbox1"});
  DragOnForm(QPoint(300, 100), QPoint(290, 110));
  EXPECT_EQ(Bounds("Panel1").topLeft(), QPoint(190, 20));
  // The checkbox keeps (10, 10) because its position is counted from the panel. Had it been moved
  // as well, it would stand at (0, 20).
  EXPECT_EQ(Bounds("IniCheckbox1").topLeft(), QPoint(10, 10));
  EXPECT_EQ(ParentOf("IniCheckbox1"), "Panel1");
  // The arrow key has to keep the same rule as the mouse: the panel goes from 190 to 189 and the
  // checkbox stays.
  Key(Qt::Key_Left);
  EXPECT_EQ(Bounds("Panel1").topLeft(), QPoint(189, 20));
  EXPECT_EQ(Bounds("IniCheckbox1").topLeft(), QPoint(10, 10));
}

TEST_F(CommandsTest, TheContextMenuSelectsWhatIsUnderTheMouseAndOffersTheCommands) {
  QPoint asked;
  window().View().OnContextMenu([&](QPoint global) { asked = global; });
  QWidget* surface = window().View().SurfaceWidget();
  // The event is sent straight to the surface with a point on IniEdit2, which lies at (10, 60).
  // The global point goes along because the callback is given that one.
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 70),
                          surface->mapToGlobal(QPoint(20, 70)));
  QApplication::sendEvent(surface, &event);
  EXPECT_EQ(window().Doc().Selection(), std::vector<vcl::TComponent*>{Find("IniEdit2")});
  EXPECT_EQ(asked, surface->mapToGlobal(QPoint(20, 70)));

  // Entries are found by their text including the & of the shortcut. A missing entry fails the
  // test by itself, so the false returned for it cannot pass for a disabled one.
  auto enabled = [&](const QString& text) {
    for (QAction* a : window().ContextMenu().actions())
      if (a->text() == text) return a->isEnabled();
    ADD_FAILURE() << "no entry " << text.toStdString();
    return false;
  };
  for (const char* entry : {"Cu&t", "&Copy", "D&uplicate", "&Delete", "Bring to &front",
                            "Send to &back", "Select &all"})
    EXPECT_TRUE(enabled(entry)) << entry;
  EXPECT_FALSE(enabled("&Align"));  // one control: nothing to line up with
  SelectNamed({"IniEdit1", "IniEdit2"});
  EXPECT_TRUE(enabled("&Align"));
  SelectNamed({"Form1"});
  // The form can be selected like a component but neither cut nor deleted, so both entries are
  // off.
  EXPECT_FALSE(enabled("Cu&t"));
  EXPECT_FALSE(enabled("&Delete"));
}

TEST_F(CommandsTest, SeveralSelectedShowWhatTheyShareAndTakeAValueAsOneStep) {
  SelectNamed({"IniEdit1"});
  // Gives the two edits different values, "Mine" and the empty default, so that there is something
  // mixed to show.
  Inspect("Section", "Mine");
  ClickForm(QPoint(20, 70), /*add=*/true);
  designer::Inspector& inspector = window().PropertyInspector();
  EXPECT_EQ(inspector.Title(), "2 components: TIniEdit");
  EXPECT_FALSE(inspector.Rows().contains("Name"));  // each keeps its own
  EXPECT_TRUE(inspector.Rows().contains("Section"));
  auto* section = qobject_cast<QLineEdit*>(inspector.EditorOf("Section"));
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->text(), "");                                                 // mixed
  EXPECT_EQ(qobject_cast<QLineEdit*>(inspector.EditorOf("Left"))->text(), "10");  // shared

  Inspect("Section", "Both");
  for (const char* name : {"IniEdit1", "IniEdit2"})
    EXPECT_EQ(vcl::GetPropValue(*Find(name), "Section"), vcl::TValue(std::string("Both")));
  // Setting the value on both edits is one step, so the single undo below must take it back from
  // both.
  EXPECT_EQ(window().Doc().Undo().undoText(), "Set Section of 2 components");
  window().Doc().Undo().undo();
  Settle();
  // The undo gives each edit its own former value back, not one common value for the two.
  EXPECT_EQ(vcl::GetPropValue(*Find("IniEdit1"), "Section"), vcl::TValue(std::string("Mine")));
  EXPECT_EQ(vcl::GetPropValue(*Find("IniEdit2"), "Section"), vcl::TValue(std::string()));

  // An edit and a panel share the control's properties, not the edit's.
  SelectNamed({"IniEdit1", "Panel1"});
  EXPECT_EQ(inspector.Title(), "2 components");
  EXPECT_TRUE(inspector.Rows().contains("Left"));
  EXPECT_FALSE(inspector.Rows().contains("Section"));
  Inspect("Top", "100");
  EXPECT_EQ(Bounds("IniEdit1").top(), 100);
  EXPECT_EQ(Bounds("Panel1").top(), 100);
}

TEST_F(CommandsTest, ARenameTakesTheCaptionThatShowedTheName) {
  Place("TIniCheckbox", QPoint(10, 120));
  // The checkbox has not been given a caption yet, so its caption still equals its name and
  // follows the rename.
  Inspect("Name", "Tips");
  EXPECT_EQ(vcl::GetPropValue(*Find("Tips"), "Caption"), vcl::TValue(std::string("Tips")));
  Inspect("Caption", "Show tips");
  Inspect("Name", "TipsBox");  // a caption of its own stays
  EXPECT_EQ(vcl::GetPropValue(*Find("TipsBox"), "Caption"), vcl::TValue(std::string("Show tips")));
}

TEST_F(CommandsTest, TheTreeFollowsTheSelectionAndFiltersByName) {
  QTreeWidget& tree = window().Structure();
  SelectNamed({"IniEdit2"});
  Settle();
  ASSERT_EQ(tree.selectedItems().size(), 1);
  EXPECT_EQ(tree.selectedItems()[0]->text(0), "IniEdit2");

  // The filter ignores case, as "edit" finds IniEdit1. Form1 does not match but stays visible as
  // the parent of what does, while Panel1 is hidden.
  window().StructureFilter().setText("edit");
  Settle();
  QStringList shown;
  for (QTreeWidgetItemIterator it(&tree); *it; ++it)
    if (!(*it)->isHidden()) shown << (*it)->text(0);
  EXPECT_EQ(shown, QStringList({"Form1", "IniEdit1", "IniEdit2"}));

  // Choosing in the tree selects on the form, several with Ctrl.
  tree.clearSelection();
  // Selecting the items in code stands in for clicks with Ctrl. The selection was cleared first,
  // so the expected pair comes from these two items alone.
  for (QTreeWidgetItemIterator it(&tree); *it; ++it)
    if ((*it)->text(0).startsWith("IniEdit")) (*it)->setSelected(true);
  EXPECT_EQ(window().Doc().Selection(),
            (std::vector<vcl::TComponent*>{Find("IniEdit1"), Find("IniEdit2")}));

  window().PropertyInspector().Filter().setText("sec");
  EXPECT_EQ(window().PropertyInspector().Rows(), QStringList({"Section"}));
}

}  // namespace
}  // namespace designer_test
