// Changing a form: moves, properties, deletions, copy and paste, each one
// step that undo takes back and redo puts again.
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <vcl/controls.h>
#include <vcl/typinfo.h>

#include "fixture.h"

namespace designer_test {
namespace {

vcl::TControl* Control(vcl::TComponent* c) { return dynamic_cast<vcl::TControl*>(c); }

TEST_F(DesignerTest, UndoAndRedoOfAMoveAndAPropertyChange) {
  Open();
  Place("TIniEdit", QPoint(10, 10));
  const std::string placed = window().Doc().Text();
  // The drag covers (50, 25), so the edit goes from (10, 10) to (60, 35). The point inside the
  // edit where it was grabbed does not matter.
  DragOnForm(QPoint(20, 20), QPoint(70, 45));  // grabs the edit and moves it
  EXPECT_EQ(Control(Find("IniEdit1"))->GetLeft(), 60);
  EXPECT_EQ(Control(Find("IniEdit1"))->GetTop(), 35);
  Inspect("Section", "Moved");
  const std::string changed = window().Doc().Text();
  ASSERT_EQ(window().Doc().Undo().count(), 3);  // place, move, property

  window().Doc().Undo().undo();
  Settle();
  EXPECT_EQ(vcl::GetPropValue(*Find("IniEdit1"), "Section"), vcl::TValue(std::string()));
  // The first undo takes back the property alone, and the move before it must still stand.
  EXPECT_EQ(Control(Find("IniEdit1"))->GetLeft(), 60);
  window().Doc().Undo().undo();
  Settle();
  EXPECT_EQ(window().Doc().Text(), placed);
  EXPECT_EQ(Control(Find("IniEdit1"))->GetLeft(), 10);
  // The inspector shows the component that is there now.
  EXPECT_NE(window().PropertyInspector().EditorOf("Section"), nullptr);

  // Both undone steps are put back, the move first and then the property, and the text must match
  // the one saved before the undos.
  window().Doc().Undo().redo();
  window().Doc().Undo().redo();
  Settle();
  EXPECT_EQ(window().Doc().Text(), changed);
  // The [*] is Qt's placeholder for the modified mark. windowTitle returns it as it was set, so
  // the mark itself is checked through isWindowModified.
  EXPECT_EQ(window().windowTitle(), "Untitled[*] - inicontrols designer");
  EXPECT_TRUE(window().isWindowModified());
}

TEST_F(DesignerTest, ArrowKeysMoveAndResizeTheSelectionOneStepEach) {
  Open();
  Place("TIniEdit", QPoint(10, 10));
  Place("TIniSource", QPoint(300, 10));
  ClickForm(QPoint(20, 20));
  // Adds the source to the selection, so that the keys below act on a control and on a component
  // without a size together.
  ClickForm(QPoint(310, 20), /*add=*/true);
  Key(Qt::Key_Right);
  Key(Qt::Key_Down, Qt::ControlModifier);  // by eight
  Key(Qt::Key_Right, Qt::ShiftModifier);   // wider; the source has no size
  auto* edit = Control(Find("IniEdit1"));
  // Right moves by 1, 10 + 1 = 11, and Ctrl with Down by 8, 10 + 8 = 18. The source makes the same
  // moves through its design position.
  EXPECT_EQ(edit->GetLeft(), 11);
  EXPECT_EQ(edit->GetTop(), 18);
  EXPECT_EQ(edit->GetWidth(), 122);
  EXPECT_EQ(Find("IniSource1")->GetDesignLeft(), 301);
  EXPECT_EQ(Find("IniSource1")->GetDesignTop(), 18);
  const int steps = window().Doc().Undo().count();
  window().Doc().Undo().undo();
  // Each key press was a step of its own, so one undo takes back the width alone, from 122 to 121.
  EXPECT_EQ(Control(Find("IniEdit1"))->GetWidth(), 121);
  // Undoing moves the stack's index and drops nothing, so the count stays and the step can be
  // redone.
  EXPECT_EQ(window().Doc().Undo().count(), steps);
}

TEST_F(DesignerTest, DeletingASourceEmptiesTheReferencesToIt) {
  Open();
  Place("TIniSource", QPoint(300, 10));
  Place("TIniEdit", QPoint(10, 10));
  // The edit placed last is still selected, so this sets its reference to the source.
  Inspect("IniSource", "IniSource1");
  ClickForm(QPoint(305, 15));
  Key(Qt::Key_Delete);
  EXPECT_EQ(Find("IniSource1"), nullptr);
  EXPECT_EQ(window().Doc().Text().find("IniSource ="), std::string::npos);
  ClickForm(QPoint(20, 20));
  // The list of choices is made from the sources now on the form. With none left, the empty choice
  // remains.
  EXPECT_EQ(Choices("IniSource"), QStringList({""}));

  window().Doc().Undo().undo();  // the source and the reference come back
  Settle();
  ASSERT_NE(Find("IniSource1"), nullptr);
  // One undo has to restore both. The reference is compared with the source found after the undo,
  // so it may not point to an earlier object.
  EXPECT_EQ(vcl::GetPropValue(*Find("IniEdit1"), "IniSource"), vcl::TValue(Find("IniSource1")));
}

TEST_F(DesignerTest, DeletingAContainerTakesWhatLiesInside) {
  Open();
  PlaceByDrag("TPanel", QPoint(10, 10), QPoint(210, 110));
  Place("TIniCheckbox", QPoint(20, 20));
  ASSERT_EQ(Control(Find("IniCheckbox1"))->GetParent(), Find("Panel1"));
  // A point in the panel away from its upper left, where the checkbox was placed, so that the
  // container is what gets selected.
  ClickForm(QPoint(150, 90));  // the panel
  Key(Qt::Key_Delete);
  // Both components are gone although only the panel was selected.
  EXPECT_EQ(window().Doc().Root().GetComponentCount(), 0);
  Key(Qt::Key_Delete);  // the form itself is never deleted
  EXPECT_EQ(window().Doc().Root().GetName(), "Form1");
}

TEST_F(DesignerTest, RefusedValuesShowTheComponentsErrorAndKeepTheOldValue) {
  Open();
  Place("TIniEdit", QPoint(10, 10));
  Place("TIniEdit", QPoint(10, 50));
  struct Case {
    const char* property;
    const char* text;
    const char* error;  // key words of the message
  };
  const Case cases[] = {
      {"Name", "IniEdit1", "IniEdit1"},    // taken by the other edit
      {"Name", "2nd", "2nd"},              // no identifier
      {"Width", "wide", "no integer"},     // no number at all
  };
  for (const Case& c : cases) {
    // The text is saved before each attempt, so a refused value that still changed something on
    // the form would show.
    const std::string before = window().Doc().Text();
    Inspect(c.property, c.text);
    EXPECT_EQ(window().Doc().Text(), before) << c.property << " = " << c.text;
    const QString error = window().PropertyInspector().Error();
    EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
  }
  // The second edit is the one inspected, as it was placed last. Its own name has survived both
  // refused names.
  EXPECT_EQ(Find("IniEdit2")->GetName(), "IniEdit2");
  Inspect("Name", "Second");  // a good name is taken and clears the message
  EXPECT_NE(Find("Second"), nullptr);
  EXPECT_TRUE(window().PropertyInspector().Error().isEmpty());
}

TEST_F(DesignerTest, StringListsEditInADialogAndEnumerationsByTheirNames) {
  Open();
  Place("TIniRadioGroup", QPoint(10, 10));
  QStringList shown;
  // Replaces the dialog by a function that is given the present lines, changes them in place and
  // returns true to accept. The test can so run without a window waiting for input.
  window().PropertyInspector().SetLinesDialog([&](const QString& title, QStringList& lines) {
    EXPECT_EQ(title, "IniRadioGroup1.Items");
    shown = lines;
    lines = QStringList({"Light", "Dark"});
    return true;
  });
  auto* items = qobject_cast<QToolButton*>(window().PropertyInspector().EditorOf("Items"));
  ASSERT_NE(items, nullptr);
  QTest::mouseClick(items, Qt::LeftButton);
  Settle();
  EXPECT_TRUE(shown.isEmpty());
  // The list is written in the form's own syntax, one quoted string to a line, indented under the
  // property.
  EXPECT_NE(window().Doc().Text().find("    Items.Strings = (\n      'Light'\n      'Dark')\n"),
            std::string::npos)
      << window().Doc().Text();
  Inspect("ItemIndex", "1");
  EXPECT_EQ(vcl::GetPropValue(*Find("IniRadioGroup1"), "ItemIndex"), vcl::TValue(1));

  Place("TCheckBox", QPoint(10, 150));
  EXPECT_EQ(Choices("State"), QStringList({"cbUnchecked", "cbChecked", "cbGrayed"}));
  Inspect("State", "cbGrayed");
  // The inspector takes the name, but the property holds the position in the list: cbGrayed is the
  // third, so 2, and cbUnchecked is 0.
  EXPECT_EQ(vcl::GetPropValue(*Find("CheckBox1"), "State"), vcl::TValue(2));
  window().Doc().Undo().undo();
  EXPECT_EQ(vcl::GetPropValue(*Find("CheckBox1"), "State"), vcl::TValue(0));
}

// The lint of the component unit, on the form as it is now.
TEST_F(DesignerTest, FindingsFollowTheFormAndAClickSelectsTheirComponent) {
  Open();
  EXPECT_EQ(window().Findings().count(), 0);
  Place("TIniSource", QPoint(300, 10));
  Place("TIniEdit", QPoint(10, 10));
  Settle();
  QStringList lines;
  // The findings are gathered into one list first, so a wrong count prints them all.
  for (int i = 0; i < window().Findings().count(); ++i) lines << window().Findings().item(i)->text();
  ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].startsWith("<form>:15:3: TIniSource IniSource1: ")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith("<form>:19:3: TIniEdit IniEdit1: ")) << lines[1].toStdString();

  QListWidgetItem* first = window().Findings().item(0);
  // Calls the signal directly, which runs what is connected to it just as a click on the row
  // would.
  window().Findings().itemClicked(first);
  EXPECT_EQ(window().Doc().Selection(), std::vector<vcl::TComponent*>{Find("IniSource1")});
  // The values set from here on answer the findings: a file for the source, then a source and an
  // item for the edit. The list must then be empty without any command to refresh it.
  Inspect("INIFile", "Software\\Linted");
  ClickForm(QPoint(20, 20));
  Inspect("IniSource", "IniSource1");
  Inspect("Item", "Name");
  EXPECT_EQ(window().Findings().count(), 0);
}

TEST_F(DesignerTest, CopyAndPasteAsFormTextWithFreshNames) {
  Open();
  Place("TIniSource", QPoint(300, 10));
  PlaceByDrag("TGroupBox", QPoint(10, 10), QPoint(200, 120));
  Place("TIniEdit", QPoint(20, 40));
  Inspect("IniSource", "IniSource1");
  // The edit starts at x = 20 inside the box and is narrower than 160, so x = 180 hits the box and
  // not the edit.
  ClickForm(QPoint(180, 100));  // the box, with the edit inside
  window().CopySelection();
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith("object GroupBox1: TGroupBox\n")) << copied.toStdString();
  EXPECT_TRUE(copied.contains("  object IniEdit1: TIniEdit\n"));

  // Selects the form, so that the paste goes there. With the box still selected, the copy would go
  // into that box.
  ClickForm(QPoint(250, 200));  // the form
  window().PasteClipboard();
  Settle();
  ASSERT_NE(Find("GroupBox2"), nullptr);
  ASSERT_NE(Find("IniEdit2"), nullptr);
  EXPECT_EQ(Control(Find("IniEdit2"))->GetParent(), Find("GroupBox2"));
  // The source was not part of the copy, so the pasted edit refers to the same one as the
  // original.
  EXPECT_EQ(vcl::GetPropValue(*Find("IniEdit2"), "IniSource"), vcl::TValue(Find("IniSource1")));
  // Only the outermost pasted component is selected, not the edit inside it.
  EXPECT_EQ(window().Doc().Selection(), std::vector<vcl::TComponent*>{Find("GroupBox2")});
  window().Doc().Undo().undo();
  EXPECT_EQ(Find("GroupBox2"), nullptr);

  // Text with an unknown class and a property without a value has to end in a message that names
  // the clipboard as the place of the error.
  QApplication::clipboard()->setText("object X: TNoSuchClassAtAll\n  Junk = \nend\n");
  window().PasteClipboard();
  ASSERT_FALSE(errors_.empty());
  EXPECT_TRUE(errors_.back().startsWith("Cannot paste the clipboard: <clipboard>:"))
      << errors_.back().toStdString();
}

}  // namespace
}  // namespace designer_test
