// Loading components from form text: what is made, in which order, with
// which owner, parent, state and values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/probe_components.h"
#include "support/temp_dir.h"
#include "vcl/vcl.h"

namespace {

using probes::Log;
using probes::TPlainProbe;
using probes::TProbe;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::ThrowsMessage;
using Events = std::vector<std::string>;

// The probes report to a log and a live count that all tests share. Each test keeps its root in a
// local smart pointer, which is gone before TearDown() counts, so a probe still alive there was
// left behind by the loader.
class Loader : public ::testing::Test {
 protected:
  // Events of an earlier test would otherwise head the log and break the tests that compare the
  // whole sequence.
  void SetUp() override { Log().clear(); }
  void TearDown() override { EXPECT_EQ(probes::Live(), 0) << "probe components leaked"; }

  // Searching from the root is enough at any depth, because nested components are owned by the
  // root too. A missing name or another class records a failure but still returns null, so callers
  // that dereference the result need a name the form text gives.
  static TProbe* Probe(vcl::TComponent& root, const char* name) {
    auto* probe = dynamic_cast<TProbe*>(root.FindComponent(name));
    EXPECT_NE(probe, nullptr) << name;
    return probe;
  }
};

TEST_F(Loader, CreatesInFileOrderOwnedByRootAndPlacedInEnclosingObject) {
  // The expected log holds one entry for the TPlainProbe, its creation: that class reports no
  // parent, setter or Loaded() event, so its parent and tag are checked on the object itself.
  auto root = vcl::ReadFormText(
      "object Root: TProbe\n"
      "  Caption = 'root'\n"
      "  object Box: TProbe\n"
      "    Count = 1\n"
      "    object Inner: TProbe\n"
      "      Caption = 'in'\n"
      "    end\n"
      "  end\n"
      "  object Plain: TPlainProbe\n"
      "    Tag = 't'\n"
      "  end\n"
      "end\n");
  // Name before parent (so that a refusal to place a component names it),
  // parent before properties; Loaded() for all at the end, in creation
  // order, the root first.
  EXPECT_EQ(Log(),
            (Events{"create TProbe", "set Root.Caption", "create TProbe", "parent Box<-Root",
                    "set Box.Count", "create TProbe", "parent Inner<-Box", "set Inner.Caption",
                    "create TPlainProbe", "loaded Root", "loaded Box", "loaded Inner"}));
  EXPECT_EQ(root->GetName(), "Root");
  EXPECT_EQ(root->GetOwner(), nullptr);
  // Ownership is flat while parents are nested: Inner stands inside Box but is owned by the root,
  // which makes three components in creation order.
  ASSERT_EQ(root->GetComponentCount(), 3);
  EXPECT_EQ(root->GetComponent(0)->GetName(), "Box");
  EXPECT_EQ(root->GetComponent(1)->GetName(), "Inner");
  EXPECT_EQ(root->GetComponent(2)->GetName(), "Plain");
  EXPECT_EQ(root->GetComponent(0)->GetParentComponent(), root.get());
  EXPECT_EQ(root->GetComponent(1)->GetParentComponent(), root->GetComponent(0));
  EXPECT_EQ(root->GetComponent(2)->GetParentComponent(), nullptr);  // the base ignores it
  EXPECT_EQ(dynamic_cast<TPlainProbe&>(*root->GetComponent(2)).GetTag(), "t");
}

// Names of properties and enumeration values match without regard to case, as CAPTION, SHDARK and
// FLA show.
TEST_F(Loader, AssignsPropertiesInFileOrderThroughTheirSetters) {
  auto root = vcl::ReadFormText(
      "object Root: TProbe\n"
      "  Limit = 4\n"
      "  Enabled = false\n"
      "  CAPTION = 'x'\n"
      "  Shade = SHDARK\n"
      "  Count = $10\n"
      "  Flags = [flC, FLA]\n"
      "  Lines.Strings = (\n"
      "    'Red'\n"
      "    'Green')\n"
      "  Count = -7\n"
      "end\n");
  // Count is given twice, so its setter runs twice, first with $10 (16) and then with -7, and the
  // last value stays. Lines.Strings leaves no entry in the log, so only its contents are checked.
  EXPECT_EQ(Log(), (Events{"create TProbe", "set Root.Limit", "set Root.Enabled",
                           "set Root.Caption", "set Root.Shade", "set Root.Count", "set Root.Flags",
                           "set Root.Count", "loaded Root"}));
  auto& probe = dynamic_cast<TProbe&>(*root);
  EXPECT_EQ(probe.GetLimit(), 4);
  EXPECT_FALSE(probe.GetEnabled());
  EXPECT_EQ(probe.GetCaption(), "x");
  EXPECT_EQ(probe.GetShade(), probes::shDark);
  EXPECT_EQ(probe.GetCount(), -7);
  EXPECT_EQ(probe.GetFlags(), (probes::TFlags{probes::flA, probes::flC}));
  EXPECT_EQ(probe.GetLines().ToVector(), (std::vector<std::string>{"Red", "Green"}));
}

TEST_F(Loader, StringListTakesAPlainListToo) {
  // A blank between strings in a list separates elements, while pieces that touch form one string:
  // 'a' is the first element and #0'b' the second. The expected value gives its length of 2
  // because a C string would stop at the zero byte.
  auto root = vcl::ReadFormText("object Root: TProbe\n  Lines = ('a' #0'b' '')\nend");
  EXPECT_EQ(dynamic_cast<TProbe&>(*root).GetLines().ToVector(),
            (std::vector<std::string>{"a", std::string("\0b", 2), ""}));
}

TEST_F(Loader, AssignsReferencesOnceEveryComponentExists) {
  // First refers to Last before Last exists, so references cannot be set while their line is read.
  // The text also covers a name qualified by the root in another case, the root itself as target,
  // and nil.
  auto root = vcl::ReadFormText(
      "object Root: TProbe\n"
      "  object First: TProbe\n"
      "    Peer = Last\n"
      "    Link = Root\n"
      "  end\n"
      "  object Middle: TProbe\n"
      "    Peer = root.FIRST\n"
      "  end\n"
      "  object Last: TProbe\n"
      "    Caption = 'last'\n"
      "    Link = nil\n"
      "  end\n"
      "end\n");
  // The "ref" entries come after the last creation and ordinary property, in file order, and
  // before the first "loaded", so Loaded() can rely on references being set.
  EXPECT_EQ(Log(), (Events{"create TProbe", "create TProbe", "parent First<-Root", "create TProbe",
                           "parent Middle<-Root", "create TProbe", "parent Last<-Root",
                           "set Last.Caption", "ref First.Peer=Last", "ref First.Link=Root",
                           "ref Middle.Peer=First", "ref Last.Link=nil", "loaded Root",
                           "loaded First", "loaded Middle", "loaded Last"}));
  TProbe* first = Probe(*root, "First");
  EXPECT_EQ(first->GetPeer(), Probe(*root, "Last"));
  EXPECT_EQ(first->GetLink(), root.get());
  EXPECT_EQ(Probe(*root, "Middle")->GetPeer(), first);
  // The setter saw the whole form, still loading but no longer reading.
  EXPECT_EQ(first->components_at_peer, 3);
  EXPECT_TRUE(first->loading_in_setter);
  EXPECT_FALSE(first->reading_in_setter);
}

TEST_F(Loader, LoadingStateVisibleInSettersAndClearedAfterwards) {
  auto root =
      vcl::ReadFormText("object Root: TProbe\n  object Child: TProbe\n    Count = 1\n  end\nend\n");
  TProbe* child = Probe(*root, "Child");
  // The probe notes these flags while its Count setter runs; by the time the test looks at the
  // component they are cleared.
  EXPECT_TRUE(child->loading_in_setter);
  EXPECT_TRUE(child->reading_in_setter);
  // Both pointers are cast to the base because the braced list needs a single element type.
  for (vcl::TComponent* c :
       {static_cast<vcl::TComponent*>(root.get()), static_cast<vcl::TComponent*>(child)}) {
    EXPECT_FALSE(c->GetComponentState().Contains(vcl::csLoading));
    EXPECT_FALSE(c->GetComponentState().Contains(vcl::csReading));
    EXPECT_FALSE(c->GetComponentState().Contains(vcl::csDesigning));
  }
  EXPECT_FALSE(child->designing_at_construction);
}

TEST_F(Loader, DesigningReachesNestedConstructors) {
  // B lies two levels deep, so the option has to pass through A as well. The probe notes the flag
  // at construction, and setting it only after creation would fail here.
  vcl::TFormReadOptions options;
  options.designing = true;
  auto root = vcl::ReadFormText(
      "object Root: TProbe\n  object A: TProbe\n    object B: TProbe\n    end\n  end\nend\n",
      options);
  EXPECT_TRUE(root->GetComponentState().Contains(vcl::csDesigning));
  for (const char* name : {"A", "B"}) {
    TProbe* probe = Probe(*root, name);
    EXPECT_TRUE(probe->designing_at_construction) << name;
    EXPECT_TRUE(probe->GetComponentState().Contains(vcl::csDesigning)) << name;
  }
}

TEST_F(Loader, OwnerOptionOwnsTheRoot) {
  // Declared before the root, so it is destroyed after it.
  vcl::TComponent owner(nullptr);
  vcl::TFormReadOptions options;
  options.owner = &owner;
  auto root = vcl::ReadFormText("object Root: TProbe\n  object A: TProbe\n  end\nend", options);
  EXPECT_EQ(root->GetOwner(), &owner);
  EXPECT_EQ(owner.FindComponent("Root"), root.get());
  EXPECT_EQ(Probe(*root, "A")->GetOwner(), root.get());  // nested ones: the root
  // Destroying the root has to take it off its owner's list, or the owner would keep a pointer to
  // a dead component.
  root.reset();
  EXPECT_EQ(owner.GetComponentCount(), 0);
}

TEST_F(Loader, UnnamedObjectsStayUnnamed) {
  // Without a colon the single word is the class name. Empty names do not clash, though root and
  // child both have one.
  auto root = vcl::ReadFormText("object TProbe\n  object TProbe\n    Count = 2\n  end\nend");
  EXPECT_EQ(root->GetName(), "");
  ASSERT_EQ(root->GetComponentCount(), 1);
  EXPECT_EQ(root->GetComponent(0)->GetName(), "");
  EXPECT_EQ(dynamic_cast<TProbe&>(*root->GetComponent(0)).GetCount(), 2);
}

TEST_F(Loader, ReadsFilesAndNamesThemInErrors) {
  testing_support::TempDir dir;
  std::string path = (dir / "settings.form").string();
  testing_support::WriteFile(path, "object Root: TProbe\n  Caption = 'from file'\nend\n");
  auto root = vcl::ReadFormFile(path);
  EXPECT_EQ(dynamic_cast<TProbe&>(*root).GetCaption(), "from file");

  // The probe has no property Colour. The place 2:3 is that name, after two blanks of indentation.
  testing_support::WriteFile(path, "object Root: TProbe\n  Colour = 1\nend\n");
  const std::string why = R"(Cannot set "Colour" of TProbe Root: )";
  EXPECT_THAT([&] { vcl::ReadFormFile(path); },
              ThrowsMessage<vcl::EReadError>(StartsWith(path + ":2:3: " + why)));
  // A given source name replaces the path in messages only; the file is still opened by its path.
  vcl::TFormReadOptions named;
  named.source_name = "settings.form";
  EXPECT_THAT([&] { vcl::ReadFormFile(path, named); },
              ThrowsMessage<vcl::EReadError>(StartsWith("settings.form:2:3: " + why)));
}

TEST_F(Loader, UnreadableFileNamesPathAndReason) {
  testing_support::TempDir dir;
  // A folder exists but cannot be read as a form, so it needs a reason of its own beside the
  // system's text for a missing file.
  for (const std::string& path : {(dir / "missing.form").string(), dir.path().string()}) {
    std::string reason = path == dir.path().string() ? "it is a folder, not a regular file"
                                                     : "No such file or directory";
    EXPECT_THAT(
        [&] { vcl::ReadFormFile(path); },
        ThrowsMessage<vcl::EReadError>(
            AllOf(StartsWith("Cannot read the form file \"" + path + "\": "), HasSubstr(reason))));
  }
}

}  // namespace
