// Writing components as form text, and reading back what was written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "forms/probe_components.h"
#include "support/temp_dir.h"
#include "vcl/vcl.h"

namespace {

using probes::TPlainProbe;
using probes::TProbe;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::ThrowsMessage;

// Runs after the test body has returned, so forms held in locals are already destroyed. The count
// is shared by the process: a leak in one test also fails the later tests of this fixture.
class Writer : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(probes::Live(), 0) << "probe components leaked"; }
};

// Form1 > Box > Inner, with Plain and Late directly in the form.
struct SmallForm {
  // Plain and Late have an owner but no parent, which also places them directly in the form, on
  // the same level as Box with its explicit parent.
  SmallForm() {
    root->SetName("Form1");
    root->SetCaption("Hello");
    box->SetName("Box");
    box->SetParentComponent(root.get());
    box->SetCount(3);
    box->SetShade(probes::shDark);
    box->SetFlags({probes::flA, probes::flC});
    inner->SetName("Inner");
    inner->SetParentComponent(box);
    inner->SetEnabled(false);
    inner->GetLines().Add("one");
    inner->GetLines().Add("it's");
    inner->SetPeer(box);
    plain->SetName("Plain");
    plain->SetTag("t");
    late->SetName("Late");
    late->SetLink(root.get());
  }
  // root is declared first because the others are constructed with it as owner. It deletes them,
  // so the raw pointers are valid only as long as it is.
  std::unique_ptr<TProbe> root = std::make_unique<TProbe>(nullptr);
  TProbe* box = new TProbe(root.get());
  TProbe* inner = new TProbe(root.get());
  TPlainProbe* plain = new TPlainProbe(root.get());
  TProbe* late = new TProbe(root.get());
};

// The four components below the root share one owner, so only the parent puts Inner inside Box.
// Properties come before child objects, and those at their default are left out: Box has no
// Enabled line, Inner no Count. References are written as names, even one to the form itself.
TEST_F(Writer, WritesStoredPropertiesAndNestsByParent) {
  SmallForm form;
  EXPECT_EQ(vcl::WriteFormText(*form.root),
            "object Form1: TProbe\n"
            "  Caption = 'Hello'\n"
            "  object Box: TProbe\n"
            "    Count = 3\n"
            "    Shade = shDark\n"
            "    Flags = [flA, flC]\n"
            "    object Inner: TProbe\n"
            "      Enabled = False\n"
            "      Lines.Strings = (\n"
            "        'one'\n"
            "        'it''s')\n"
            "      Peer = Box\n"
            "    end\n"
            "  end\n"
            "  object Plain: TPlainProbe\n"
            "    Tag = 't'\n"
            "  end\n"
            "  object Late: TProbe\n"
            "    Link = Form1\n"
            "  end\n"
            "end\n");
}

TEST_F(Writer, DefaultsAndUnnamedObjects) {
  TProbe root(nullptr);
  new TProbe(&root);
  EXPECT_EQ(vcl::WriteFormText(root), "object TProbe\n  object TProbe\n  end\nend\n");
}

TEST_F(Writer, ReadsBackEveryKind) {
  SmallForm form;
  form.late->SetLimit(12);
  // The smallest 32-bit value, written as a subtraction because the literal 2147483648 does not
  // fit a 32-bit int.
  form.late->SetCount(-2147483647 - 1);
  form.late->SetFlags({});
  std::string written = vcl::WriteFormText(*form.root);
  auto back = vcl::ReadFormText(written);
  // Every published property of every component reads back equal; references
  // land on the component of the same name.
  ASSERT_EQ(back->GetComponentCount(), form.root->GetComponentCount());
  // Index -1 stands for the root, which is not among its own components, so that it goes through
  // the same checks.
  for (int i = -1; i < back->GetComponentCount(); ++i) {
    const vcl::TComponent& was = i < 0 ? *form.root : *form.root->GetComponent(i);
    const vcl::TComponent& now = i < 0 ? *back : *back->GetComponent(i);
    EXPECT_EQ(now.GetName(), was.GetName());
    EXPECT_EQ(now.ClassName(), was.ClassName());
    for (const vcl::TPropInfo* p : was.ClassType().Properties()) {
      vcl::TValue a = p->Get(was), b = p->Get(now);
      // The two trees hold different objects, so equal pointers cannot be expected; names are
      // compared, with nil for no reference.
      if (p->Kind() == vcl::TPropKind::Component) {
        auto* x = std::get<vcl::TComponent*>(a);
        auto* y = std::get<vcl::TComponent*>(b);
        EXPECT_EQ(x ? x->GetName() : "nil", y ? y->GetName() : "nil") << p->Name();
      } else {
        EXPECT_EQ(a, b) << was.GetName() << "." << p->Name();
      }
    }
  }
  // Components keep their creation order, so 0 is Box and 1 is Inner. The parent is not a
  // published property, so the loop above does not cover it.
  EXPECT_EQ(back->GetComponent(1)->GetParentComponent(), back->GetComponent(0));
  EXPECT_EQ(vcl::WriteFormText(*back), written);
}

// An event names a method of the form's class: it loads as that name, is
// written back as it came, and an empty one is not written.
TEST_F(Writer, EventsKeepTheMethodTheyName) {
  const std::string text =
      "object Form1: TProbe\n"
      "  OnClick = Form1Click\n"
      "  object Other: TProbe\n"
      "  end\n"
      "end\n";
  auto form = vcl::ReadFormText(text);
  EXPECT_EQ(form->GetEventMethod("OnClick"), "Form1Click");
  EXPECT_EQ(form->GetComponent(0)->GetEventMethod("onclick"), "");
  EXPECT_EQ(vcl::WriteFormText(*form), text);
  // Empty text removes the entry instead of storing an empty name, hence the size of 0.
  vcl::SetPropertyFromText(*form, "OnClick", "");
  EXPECT_EQ(form->EventMethods().size(), 0U);
  EXPECT_THAT([&] { vcl::SetPropertyFromText(*form, "OnClick", "'two words'"); },
              ThrowsMessage<vcl::EPropertyError>(HasSubstr("expected event, found string")));
  // The text parser refuses a quoted string by its kind. This direct call has no parser before it,
  // so SetEventMethod has to check the name itself.
  EXPECT_THAT([&] { form->SetEventMethod("OnClick", "two words"); },
              ThrowsMessage<vcl::EPropertyError>(HasSubstr("must be an identifier")));
}

// An integer of a type that names some values (a colour, a character set)
// reads a name or a number and writes the name where there is one.
TEST_F(Writer, NamedIntegersReadEitherFormAndWriteTheName) {
  auto form = vcl::ReadFormText("object Form1: TProbe\n  Limit = lmSome\nend\n");
  EXPECT_EQ(static_cast<TProbe&>(*form).GetLimit(), 10);
  // 100 is given as a number but equals lmMany in kLimitNames, so the name is written. 12 matches
  // none of 0, 10 and 100 and stays a number.
  vcl::SetPropertyFromText(*form, "Limit", "100");
  EXPECT_EQ(vcl::WriteFormText(*form), "object Form1: TProbe\n  Limit = lmMany\nend\n");
  vcl::SetPropertyFromText(*form, "Limit", "12");
  EXPECT_EQ(vcl::WriteFormText(*form), "object Form1: TProbe\n  Limit = 12\nend\n");
  EXPECT_THAT([] { vcl::ReadFormText("object Form1: TProbe\n  Limit = lmAll\nend\n"); },
              ThrowsMessage<vcl::EReadError>(
                  HasSubstr("2:11: Cannot set Limit of TProbe Form1: \"lmAll\" is not a name of "
                            "TLimit; write an integer or one of its names")));
}

// A component that is no control keeps where a designer showed it as Left
// and Top after its own properties; a control's Left stays its own.
TEST_F(Writer, DesignPositionOfComponentsWithoutAPlace) {
  vcl::TForm form(nullptr);
  form.SetName("F");
  auto* plain = new TPlainProbe(&form);
  plain->SetName("Plain");
  plain->SetTag("t");
  // A negative position has to survive the round trip as well. Unplaced below is never given a
  // position and gets neither line.
  plain->SetDesignPosition(24, -8);
  auto* unplaced = new TPlainProbe(&form);
  unplaced->SetName("Unplaced");
  auto* label = new vcl::TLabel(&form);
  label->SetName("L");
  label->SetParent(&form);
  label->SetLeft(5);
  label->SetDesignPosition(70, 80);  // no meaning for a control
  const std::string text = vcl::WriteFormText(form);
  EXPECT_NE(text.find("  object Plain: TPlainProbe\n    Tag = 't'\n    Left = 24\n    Top = -8\n"
                      "  end\n  object Unplaced: TPlainProbe\n  end\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Left = 70"), std::string::npos) << text;

  auto back = vcl::ReadFormText(text);
  const vcl::TComponent* read = back->FindComponent("Plain");
  EXPECT_EQ(read->GetDesignLeft(), 24);
  EXPECT_EQ(read->GetDesignTop(), -8);
  EXPECT_EQ(vcl::WriteFormText(*back), text);
}

class NastyStrings : public ::testing::TestWithParam<std::string> {};

// The text goes in both as a property and as a list item, since the two are written differently.
// The item after it shows that a text with line breaks still comes back as one item. In the
// character check, bytes from 0x80 up fail whether char is signed or not: they are either negative
// or above the limit.
TEST_P(NastyStrings, SurviveWriteAndRead) {
  const std::string& text = GetParam();
  TProbe root(nullptr);
  root.SetName("Root");
  root.SetCaption(text);
  root.GetLines().Add(text);
  root.GetLines().Add("after");
  std::string written = vcl::WriteFormText(root);
  // Only printable ASCII and line breaks in the file.
  for (char c : written)
    EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << static_cast<int>(c) << "\n" << written;
  auto back = vcl::ReadFormText(written);
  auto& probe = dynamic_cast<TProbe&>(*back);
  EXPECT_EQ(probe.GetCaption(), text) << written;
  EXPECT_EQ(probe.GetLines().ToVector(), (std::vector<std::string>{text, "after"})) << written;
}

// Mixes quotes, line feeds and letters at uneven distances over 300 characters. Multiples of 7 are
// tested first, so 77 gives a quote although it is also a multiple of 11; 11 gives a line feed and
// 1 gives b.
std::string LongMixed() {
  std::string s;
  for (int i = 0; i < 300; ++i)
    s += static_cast<char>(i % 7 == 0 ? '\'' : i % 11 == 0 ? 10 : 'a' + i % 26);
  return s;
}

// The length in the "x\0y" case is needed because a plain C string would end at the zero byte.
// Cases such as #13, + and end look like syntax of the form text and must come back as data.
INSTANTIATE_TEST_SUITE_P(Table, NastyStrings,
                         ::testing::Values(std::string(), std::string("'"), std::string("''"),
                                           std::string("a'b"), std::string("\r\n"),
                                           std::string(1, '\0'), std::string("x\0y", 3),
                                           // Text is UTF-8; é alone reads back as é
                                           // whatever the character set.
                                           std::string("\x7f"), std::string("\xc3\xa9"),
                                           std::string("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"),
                                           std::string("  leading and trailing  "),
                                           std::string("#13"), std::string("'#0'"),
                                           std::string("+"), std::string("\t"), std::string("end"),
                                           std::string(64, '\''), LongMixed()));

TEST_F(Writer, RefusesWhatCannotBeReadBack) {
  {
    TProbe root(nullptr);
    root.SetName("Root");
    auto* anonymous = new TProbe(&root);
    auto* holder = new TProbe(&root);
    holder->SetPeer(anonymous);
    EXPECT_THAT([&] { vcl::WriteFormText(root); },
                ThrowsMessage<vcl::EWriteError>(
                    StartsWith("Cannot write TProbe.Peer: it refers to TProbe (unnamed)")));
  }
  {
    // elsewhere is destroyed before root, while Lost still refers to it; the probe holds its
    // parent through a TWeakRef and does not own it.
    TProbe root(nullptr), elsewhere(nullptr);
    root.SetName("Root");
    elsewhere.SetName("Elsewhere");
    auto* lost = new TProbe(&root);
    lost->SetName("Lost");
    // Owned by root but parented outside it, Lost has no place in the nested text; the writer must
    // raise instead of dropping it.
    lost->SetParentComponent(&elsewhere);
    EXPECT_THAT([&] { vcl::WriteFormText(root); },
                ThrowsMessage<vcl::EWriteError>(
                    StartsWith("Cannot write TProbe Lost in the form of TProbe Root: its parent "
                               "component TProbe Elsewhere is not part of the form")));
  }
}

TEST_F(Writer, WritesFilesWhole) {
  testing_support::TempDir dir;
  std::string path = (dir / "form.txt").string();
  SmallForm form;
  // The file has to exist beforehand with a mode of its own, or there would be nothing to keep.
  // chmod sets exactly 0640, whatever the umask.
  testing_support::WriteFile(path, "old contents");
  ::chmod(path.c_str(), 0640);
  vcl::WriteFormFile(*form.root, path);
  EXPECT_EQ(testing_support::ReadFile(path), vcl::WriteFormText(*form.root));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);  // the file keeps its permissions
  // Nothing but the file is left in the folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++entries;
  EXPECT_EQ(entries, 1);
  auto back = vcl::ReadFormFile(path);
  EXPECT_EQ(back->GetName(), "Form1");
}

TEST_F(Writer, FailedWritesNameThePathAndKeepTheOldFile) {
  testing_support::TempDir dir;
  SmallForm form;
  std::string missing = (dir / "no-such-folder" / "form.txt").string();
  EXPECT_THAT([&] { vcl::WriteFormFile(*form.root, missing); },
              ThrowsMessage<vcl::EWriteError>(
                  AllOf(HasSubstr("\"" + missing + "\""), HasSubstr("No such file or directory"))));
  // A form that cannot be written does not touch the file.
  std::string path = (dir / "form.txt").string();
  testing_support::WriteFile(path, "old contents");
  // The unnamed peer makes the conversion to text fail. That has to happen before the file is
  // replaced, or the old contents would be lost.
  form.inner->SetPeer(new TProbe(form.root.get()));  // unnamed
  EXPECT_THROW(vcl::WriteFormFile(*form.root, path), vcl::EWriteError);
  EXPECT_EQ(testing_support::ReadFile(path), "old contents");
}

}  // namespace
