// The binding and the form's components may go in either order, and the
// widget tree follows controls that come, move and go while it is shown.
#include <QLineEdit>
#include <QPointer>

#include "fixture.h"

namespace qt_test {
namespace {

using LifetimeTest = QtFormTest;

TEST_F(LifetimeTest, TheBindingMayGoFirst) {
  auto* edit = Add<vcl::TEdit>();
  Bind();
  QPointer<QWidget> window = qt_->Window();
  qt_.reset();
  EXPECT_TRUE(window.isNull());
  edit->SetText("nobody listens");  // no subscription is left to call
  EXPECT_EQ(edit->GetText(), "nobody listens");
}

TEST_F(LifetimeTest, TheFormMayGoFirst) {
  // A form deleted on its own, and one whose owner deletes it: the two
  // orders in which components tell about their end.
  for (bool by_owner : {false, true}) {
    SCOPED_TRACE(by_owner ? "deleted by its owner" : "deleted on its own");
    auto owner = std::make_unique<vcl::TComponent>(nullptr);
    auto* form = new vcl::TForm(owner.get());  // owned by `owner`
    auto* box = new vcl::TGroupBox(form);
    box->SetParent(form);
    auto* edit = new vcl::TEdit(form);
    edit->SetParent(box);
    vcl::TQtForm qt(*form);
    QPointer<QWidget> window = qt.Window();
    QPointer<QWidget> line = qt.WidgetOf(*edit);
    ASSERT_FALSE(line.isNull());

    if (by_owner)
      owner.reset();
    else
      delete form;
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(line.isNull());
    EXPECT_EQ(qt.Window(), nullptr);
    EXPECT_THROW(qt.Grab(), vcl::EQtError);
  }
}

TEST_F(LifetimeTest, ControlsThatComeMoveAndGoGetAndLoseWidgets) {
  auto* left = Add<vcl::TGroupBox>();
  auto* right = Add<vcl::TGroupBox>();
  Bind();

  auto* edit = new vcl::TEdit(&form_);       // owned by the form
  EXPECT_EQ(qt_->WidgetOf(*edit), nullptr);  // in no parent yet
  edit->SetParent(left);
  edit->SetText("kept");
  ASSERT_NE(qt_->WidgetOf(*edit), nullptr);
  EXPECT_EQ(qt_->WidgetOf(*edit)->parentWidget(), qt_->WidgetOf(*left));

  edit->SetParent(right);
  QLineEdit* moved = Widget<QLineEdit>(*edit);
  EXPECT_EQ(moved->parentWidget(), qt_->WidgetOf(*right));
  EXPECT_EQ(moved->text(), "kept");  // the state comes from the model again
  EXPECT_TRUE(moved->isVisible());

  delete right;  // takes the edit out of the form: its parent is gone
  EXPECT_EQ(qt_->WidgetOf(*edit), nullptr);
  edit->SetParent(left);
  QPointer<QWidget> back = qt_->WidgetOf(*edit);
  EXPECT_FALSE(back.isNull());
  delete edit;
  EXPECT_TRUE(back.isNull());
}

TEST_F(LifetimeTest, WidgetsMayGoDuringTheirOwnClick) {
  auto* button = Add<vcl::TButton>();
  auto* edit = Add<vcl::TEdit>();
  auto* kept = Add<vcl::TEdit>();
  button->SetOnClick([&](vcl::TObject*) {
    button->SetParent(nullptr);  // the clicked button leaves the form
    delete edit;
  });
  Bind();
  QPointer<QWidget> clicked = qt_->WidgetOf(*button);
  QPointer<QWidget> deleted = qt_->WidgetOf(*edit);

  QTest::mouseClick(clicked, Qt::LeftButton);
  EXPECT_EQ(qt_->WidgetOf(*button), nullptr);
  EXPECT_FALSE(clicked->isVisible());  // gone from sight at once ...
  EXPECT_FALSE(deleted->isVisible());
  RunDeferredDeletes();
  EXPECT_TRUE(clicked.isNull());  // ... and deleted once Qt is back in its loop
  EXPECT_TRUE(deleted.isNull());
  kept->SetText("still bound");
  EXPECT_EQ(Widget<QLineEdit>(*kept)->text(), "still bound");
}

}  // namespace
}  // namespace qt_test
