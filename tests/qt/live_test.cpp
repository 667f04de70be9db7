// A shown form follows the store while other processes change it (the
// writes come from the tool as a child process), and a window remembers
// where it was.
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRect>
#include <QScreen>
#include <QtTest/QTest>

#include <Regctrls.h>
#include <Regctrls/inspect.h>

#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "live_sources.h"
#include "support/temp_dir.h"
#include "tools/tool_runner.h"

namespace qt_test {
namespace {

constexpr const char* kStore = "Software\\inicontrols\\Example";

// The example form, its controls read and shown, following the store.
class LiveFormTest : public ::testing::Test {
 protected:
  LiveFormTest() {
    runner_.Set("INICONTROLS_HIVE", hive_.file());
    // The hive's folder exists (the watcher watches it); the store is
    // created as the form loads.
    form_ = vcl::ReadFormFile((tools_test::SourceDir() / "examples" / "settings.form").string());
    store_ = dynamic_cast<Regctrls::TIniSource*>(form_->FindComponent("Store"));
  }

  void Follow() {
    std::size_t count = 0;
    const Regctrls::TControlKindInfo* kinds = Regctrls_ControlKinds(&count);
    live_ = std::make_unique<inicontrols::LiveSources>(
        std::vector<vcl::TComponent*>{store_}, inicontrols::BoundKinds(std::span(kinds, count)),
        [](vcl::TComponent& source) {
          return Regctrls::InspectValues(dynamic_cast<Regctrls::TIniSource&>(source));
        },
        [this](const std::string& message) { errors_.push_back(message); });
    qt_ = std::make_unique<vcl::TQtForm>(dynamic_cast<vcl::TForm&>(*form_));
    qt_->Show();
  }

  // Another process's change, all lines of registry text in one commit.
  void Import(const std::string& section, const std::string& values) {
    const std::string text = std::string("REGEDIT4\n\n[HKEY_CURRENT_USER\\") + kStore + "\\" +
                             section + "]\n" + values + "\n";
    tools_test::ToolResult r = runner_.Run({"reg", "import", "-"}, text);
    ASSERT_EQ(r.status, 0) << r.err;
  }

  template <class C>
  C& Control(const char* name) {
    auto* control = dynamic_cast<C*>(form_->FindComponent(name));
    EXPECT_NE(control, nullptr) << name;
    return *control;
  }

  // Runs the event loop until `done` holds or 5 s have passed.
  template <class F>
  static bool Eventually(F done) {
    return QTest::qWaitFor(done, 5000);
  }

  testing_support::ScopedHive hive_;  // before the form: its store opens as it loads
  tools_test::ToolRunner runner_;
  std::unique_ptr<vcl::TComponent> form_;
  Regctrls::TIniSource* store_ = nullptr;
  std::vector<std::string> errors_;
  std::unique_ptr<inicontrols::LiveSources> live_;
  std::unique_ptr<vcl::TQtForm> qt_;  // goes before the form
};

TEST_F(LiveFormTest, AnOutsideChangeShowsInEachKindOfControl) {
  Follow();
  auto& name = Control<vcl::TEdit>("UserName");
  auto& minimized = Control<vcl::TCheckBox>("StartMinimized");
  auto& updates = Control<vcl::TCheckBox>("CheckUpdates");
  auto& theme = Control<vcl::TRadioGroup>("Theme");
  auto& bold = Control<vcl::TSpeedButton>("BoldButton");
  ASSERT_EQ(name.GetText(), "Ada Lovelace");
  ASSERT_TRUE(updates.GetChecked());

  Import("User", "\"Name\"=\"Grace\"");
  Import("Options", "\"StartMinimized\"=\"True\"\n\"CheckUpdates\"=\"yes\"");  // unreadable: off
  Import("Appearance", "\"Theme\"=dword:00000001");
  Import("Editor", "\"Bold\"=\"Down\"");
  EXPECT_TRUE(Eventually([&] { return bold.GetDown(); }));
  EXPECT_EQ(name.GetText(), "Grace");
  EXPECT_EQ(dynamic_cast<QLineEdit*>(qt_->WidgetOf(name))->text(), "Grace");
  EXPECT_TRUE(minimized.GetChecked());
  EXPECT_TRUE(dynamic_cast<QCheckBox*>(qt_->WidgetOf(minimized))->isChecked());
  EXPECT_FALSE(updates.GetChecked());
  EXPECT_EQ(theme.GetItemIndex(), 1);

  // A deleted item gives the default again.
  ASSERT_EQ(runner_.Run({"reg", "delete", kStore, "User", "Name"}).status, 0);
  EXPECT_TRUE(Eventually([&] { return name.GetText() == "Ada Lovelace"; }));
  EXPECT_EQ(errors_, std::vector<std::string>{});
}

// The radio buttons of one parent clear each other as the model does; that
// is no edit of the person's, so the next outside change shows as well.
TEST_F(LiveFormTest, RadioButtonsFollowBothWays) {
  Follow();
  auto& metric = Control<vcl::TRadioButton>("Metric");
  auto& imperial = Control<vcl::TRadioButton>("Imperial");
  ASSERT_TRUE(metric.GetChecked());
  Import("Units", "\"Metric\"=\"False\"\n\"Imperial\"=\"True\"");
  EXPECT_TRUE(Eventually([&] { return imperial.GetChecked(); }));
  EXPECT_FALSE(metric.GetChecked());
  Import("Units", "\"Metric\"=\"True\"\n\"Imperial\"=\"False\"");
  EXPECT_TRUE(Eventually([&] { return metric.GetChecked(); }));
  EXPECT_FALSE(imperial.GetChecked());
}

// What the person changed stays, also when its item changes outside, and is
// what the write on close stores; the controls they left alone store the
// outside values.
TEST_F(LiveFormTest, ThePersonsEditIsKeptAndWritten) {
  Follow();
  auto& name = Control<vcl::TEdit>("UserName");
  auto& sounds = Control<vcl::TCheckBox>("SoundOn");
  auto* line = dynamic_cast<QLineEdit*>(qt_->WidgetOf(name));
  line->selectAll();
  QTest::keyClicks(line, "Mine");
  ASSERT_EQ(name.GetText(), "Mine");

  Import("User", "\"Name\"=\"Theirs\"");
  Import("Options", "\"Sounds\"=\"False\"");  // after the name: seen, so was the name
  ASSERT_TRUE(Eventually([&] { return !sounds.GetChecked(); }));
  EXPECT_EQ(name.GetText(), "Mine");
  EXPECT_EQ(line->text(), "Mine");

  live_->Stop();
  store_->WriteValues();  // as show does when the window closes
  vcl::TRegIniFile store(kStore);
  EXPECT_EQ(store.ReadString("User", "Name", "?"), "Mine");
  EXPECT_EQ(store.ReadString("Options", "Sounds", "?"), "False");
}

TEST_F(LiveFormTest, NothingChangesOnceStopped) {
  Follow();
  live_->Stop();
  Import("User", "\"Name\"=\"Grace\"");
  QTest::qWait(300);  // longer than the watcher takes to see a commit
  EXPECT_EQ(Control<vcl::TEdit>("UserName").GetText(), "Ada Lovelace");
}

// A window closed in one place opens there the next time, moved and cut
// down to fit when the kept place lies off the screens there are now.
TEST_F(LiveFormTest, AWindowComesBackWhereItWasOnAScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    QRect closed;
    QRect opened;
  };
  const Case cases[] = {
      {{area.x() + 40, area.y() + 30, 300, 200}, {area.x() + 40, area.y() + 30, 300, 200}},
      {{area.right() + 500, area.bottom() + 500, 300, 200},
       {area.right() + 1 - 300, area.bottom() + 1 - 200, 300, 200}},
      {{area.x() - 900, area.y() - 900, 300, 200}, {area.x(), area.y(), 300, 200}},
      {{area.x() + 10, area.y() + 10, area.width() * 3, area.height() * 2},
       {area.x(), area.y(), area.width(), area.height()}},
  };
  auto& root = dynamic_cast<vcl::TForm&>(*form_);
  for (const Case& c : cases) {
    {
      vcl::TQtForm window(root);
      window.RememberGeometry(kStore);
      window.Show();
      root.SetBounds(c.closed.x(), c.closed.y(), c.closed.width(), c.closed.height());
      window.Window()->close();
    }
    root.SetBounds(0, 0, 100, 100);
    vcl::TQtForm window(root);
    window.RememberGeometry(kStore);
    EXPECT_EQ(QRect(root.GetLeft(), root.GetTop(), root.GetWidth(), root.GetHeight()), c.opened)
        << "closed at " << c.closed.x() << "," << c.closed.y();
  }
  vcl::TRegIniFile store(kStore);
  EXPECT_EQ(store.ReadSections(".inicontrols\\windows"), std::vector<std::string>{"SettingsForm"});
}

TEST_F(LiveFormTest, NothingKeptLeavesTheFormsOwnBounds) {
  auto& root = dynamic_cast<vcl::TForm&>(*form_);
  const QRect own(root.GetLeft(), root.GetTop(), root.GetWidth(), root.GetHeight());
  vcl::THive().WriteValue(kStore, ".inicontrols\\windows\\SettingsForm", "Width",
                          vcl::TRegValue::String("wide"));
  vcl::TQtForm window(root);
  window.RememberGeometry(kStore);
  EXPECT_EQ(QRect(root.GetLeft(), root.GetTop(), root.GetWidth(), root.GetHeight()), own);
}

}  // namespace
}  // namespace qt_test
