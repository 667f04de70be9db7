// The events page: the On... properties of a class, the name of the form's
// method that handles each, typed as text and kept in the file.
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <vcl/classes.h>
#include <vcl/stdctrls.h>
#include <vcl/typinfo.h>

#include "fixture.h"

namespace designer_test {

// A button with two events of its own (named so that none of the
// framework's own events is declared again).
class TClicker : public vcl::TButton {
  VCL_CLASS(TClicker)
 public:
  using vcl::TButton::TButton;
};

const vcl::TClassInfo& TClicker::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TClicker>("TClicker", &vcl::TButton::StaticClass())
          .Event("OnPress")
          .Event("OnLetGo")
          .Build();
  return info;
}

namespace {

class EventsTest : public DesignerTest {
 protected:
  void SetUp() override { vcl::RegisterClass<TClicker>(); }
  void TearDown() override {
    window_.reset();
    Settle();
    vcl::UnRegisterClass<TClicker>();
  }
};

TEST_F(EventsTest, EventsHaveAPageOfTheirOwnAndKeepTheirMethodsInTheFile) {
  Open();
  window().Doc().Place(TClicker::StaticClass(), nullptr, 10, 10, 75, 25);
  Settle();
  designer::Inspector& inspector = window().PropertyInspector();
  const QStringList events = inspector.Rows(/*events=*/true);
  EXPECT_TRUE(events.contains("OnPress") && events.contains("OnLetGo"))
      << events.join(' ').toStdString();
  EXPECT_FALSE(inspector.Rows().contains("OnPress"));
  EXPECT_TRUE(inspector.Rows().contains("Caption"));

  inspector.ShowEvents(true);
  Inspect("OnPress", "Clicker1Click");
  vcl::TComponent* clicker = Find("Clicker1");
  EXPECT_EQ(clicker->GetEventMethod("OnPress"), "Clicker1Click");
  EXPECT_EQ(window().Doc().Undo().undoText(), "Set Clicker1.OnPress");
  const std::string file = (dir_ / "events.form").string();
  ASSERT_TRUE(window().SaveFormAs(QString::fromStdString(file)));
  EXPECT_NE(testing_support::ReadFile(file).find("    OnPress = Clicker1Click\n"),
            std::string::npos)
      << testing_support::ReadFile(file);

  // Kept through a move, a reopening, and shown again.
  DragOnForm(QPoint(20, 20), QPoint(40, 40));
  EXPECT_EQ(Find("Clicker1")->GetEventMethod("OnPress"), "Clicker1Click");
  answer_ = QMessageBox::Discard;
  ASSERT_TRUE(window().OpenForm(QString::fromStdString(file)));
  SelectNamed({"Clicker1"});
  auto* edit = qobject_cast<QLineEdit*>(window().PropertyInspector().EditorOf("OnPress"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "Clicker1Click");

  // Emptied, the form names no handler.
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClick(edit, Qt::Key_Return);
  Settle();
  EXPECT_EQ(window().Doc().Text().find("OnPress"), std::string::npos);
  window().Doc().Undo().undo();
  EXPECT_EQ(Find("Clicker1")->GetEventMethod("OnPress"), "Clicker1Click");

  // The framework's own classes have theirs on the page too.
  Place("TButton", QPoint(200, 200));
  EXPECT_TRUE(window().PropertyInspector().Rows(true).contains("OnClick"));
  EXPECT_FALSE(window().PropertyInspector().Rows().contains("OnClick"));
}

}  // namespace
}  // namespace designer_test
