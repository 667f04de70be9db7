/*
 * Exercises run-time class information: properties and methods published by name, then found and
 * used through that name. Each test class defines StaticClass, where a builder ties names to
 * member functions and links the base class's info. The tests look names up in that info, read or
 * write values through it, ask whether a value needs storing, and invoke methods on live objects.
 * Two class families serve them: a widget with a property of each kind, and a counter whose log
 * shows which method ran on which object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "vcl/vcl.h"

namespace {

using ::testing::StartsWith;
using ::testing::ThrowsMessage;

enum TShade { shLight, shDark };
enum TFlag { flA, flB, flC };
using TFlags = vcl::TSet<TFlag>;

// The names stand in the order of the enumerators, which count from 0; change both lists together.
const vcl::TEnumInfo kShade{"TShade", {"shLight", "shDark"}};
const vcl::TEnumInfo kFlag{"TFlag", {"flA", "flB", "flC"}};

class TWidget : public vcl::TComponent {
  // The macro declares StaticClass, which each class must then define itself, as done below.
  VCL_CLASS(TWidget)
 public:
  using vcl::TComponent::TComponent;
  std::string GetTitle() const { return title_; }
  void SetTitle(const std::string& v) { title_ = v; }
  std::int32_t GetSize() const { return size_; }
  void SetSize(std::int32_t v) { size_ = v; }
  bool GetOn() const { return on_; }
  void SetOn(bool v) { on_ = v; }
  TShade GetShade() const { return shade_; }
  void SetShade(TShade v) { shade_ = v; }
  TFlags GetFlags() const { return flags_; }
  void SetFlags(TFlags v) { flags_ = v; }
  // Lines has a getter only: a list is changed in place through this reference, so the builder
  // call for it takes no setter.
  vcl::TStrings& GetLines() { return lines_; }
  TWidget* GetPeer() const { return peer_; }
  void SetPeer(TWidget* v) { peer_ = v; }

 private:
  std::string title_;
  // The initial values 3, true and shLight repeat the Default() values declared in StaticClass. If
  // they drift apart, a fresh widget no longer counts as being at its defaults, and the
  // ShouldStore test fails for Size or On.
  std::int32_t size_ = 3;
  bool on_ = true;
  TShade shade_ = shLight;
  TFlags flags_;
  vcl::TStringList lines_;
  TWidget* peer_ = nullptr;
};

const vcl::TClassInfo& TWidget::StaticClass() {
  // Built on the first call and kept for the whole run, so references to it stay valid. Asking for
  // the base's info inside the initializer makes sure the base is built first, whatever the order
  // of static initialization.
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TWidget>("TWidget", &vcl::TComponent::StaticClass())
          .String("Title", &TWidget::GetTitle, &TWidget::SetTitle)
          .Integer("Size", &TWidget::GetSize, &TWidget::SetSize)
          .Default(3)
          .Boolean("On", &TWidget::GetOn, &TWidget::SetOn)
          .Default(true)
          .Enum("Shade", kShade, &TWidget::GetShade, &TWidget::SetShade)
          .Default(shLight)
          .SetOf("Flags", kFlag, &TWidget::GetFlags, &TWidget::SetFlags)
          .StringList("Lines", &TWidget::GetLines)
          .Reference<TWidget>("Peer", &TWidget::GetPeer, &TWidget::SetPeer)
          .Build();
  return info;
}

class TOtherComponent : public vcl::TComponent {
  VCL_CLASS(TOtherComponent)
 public:
  using vcl::TComponent::TComponent;
};
const vcl::TClassInfo& TOtherComponent::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TOtherComponent>("TOtherComponent", &vcl::TComponent::StaticClass())
          .Build();
  return info;
}

TEST(ClassInfo, PublishesBaseFirstThenOwnInOrder) {
  std::vector<std::string> names;
  for (const vcl::TPropInfo* p : TWidget::StaticClass().Properties()) names.push_back(p->Name());
  // "Name" comes from TComponent and so precedes the widget's own, which follow in the order of
  // the builder calls.
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Title", "Size", "On", "Shade", "Flags",
                                             "Lines", "Peer"}));
  EXPECT_TRUE(TWidget::StaticClass().InheritsFrom(vcl::TComponent::StaticClass()));
  EXPECT_FALSE(vcl::TComponent::StaticClass().InheritsFrom(TWidget::StaticClass()));
  // The lookup ignores case, yet the name returned has its declared spelling.
  EXPECT_EQ(TWidget::StaticClass().FindProperty("title")->Name(), "Title");
}

TEST(ClassInfo, CreatesInstancesWithOwner) {
  vcl::TComponent root(nullptr);
  vcl::TComponent* w = TWidget::StaticClass().Create(&root);
  EXPECT_EQ(w->ClassName(), "TWidget");
  EXPECT_EQ(w->GetOwner(), &root);
  // A class can have info and still not be creatable; Create then throws instead of returning
  // null.
  EXPECT_FALSE(vcl::TStrings::StaticClass().CanCreate());
  EXPECT_THROW(vcl::TStrings::StaticClass().Create(&root), vcl::EComponentError);
}

TEST(PropertyAccess, GetsAndSetsEveryKind) {
  vcl::TComponent root(nullptr);
  auto* w = new TWidget(&root);
  auto* peer = new TWidget(&root);
  vcl::SetPropValue(*w, "Title", std::string("t"));
  vcl::SetPropValue(*w, "Size", std::int32_t{9});
  vcl::SetPropValue(*w, "On", false);
  // Enumerations travel as their ordinal in an int32, here 1 for shDark.
  vcl::SetPropValue(*w, "Shade", std::int32_t{shDark});
  // A set travels as a bit mask indexed by ordinal: 0b101 has bits 0 and 2, so flA and flC are in
  // and flB, bit 1, is out.
  vcl::SetPropValue(*w, "Flags", std::int32_t{0b101});
  vcl::SetPropValue(*w, "Lines", std::vector<std::string>{"x", "y"});
  // References are passed as the base pointer; whether the object is of the property's class is
  // decided at run time, as the next test shows.
  vcl::SetPropValue(*w, "Peer", static_cast<vcl::TComponent*>(peer));
  EXPECT_EQ(w->GetTitle(), "t");
  EXPECT_EQ(w->GetSize(), 9);
  EXPECT_FALSE(w->GetOn());
  EXPECT_EQ(w->GetShade(), shDark);
  EXPECT_TRUE(w->GetFlags().Contains(flA) && w->GetFlags().Contains(flC));
  EXPECT_FALSE(w->GetFlags().Contains(flB));
  EXPECT_EQ(w->GetLines().GetCount(), 2);
  EXPECT_EQ(w->GetPeer(), peer);
  EXPECT_EQ(std::get<std::vector<std::string>>(vcl::GetPropValue(*w, "Lines")),
            (std::vector<std::string>{"x", "y"}));
}

TEST(PropertyAccess, RejectsWrongKindsAndClasses) {
  vcl::TComponent root(nullptr);
  auto* w = new TWidget(&root);
  auto* other = new TOtherComponent(&root);
  other->SetName("Other");
  // Text is not converted to a number, even when it reads as one.
  EXPECT_THROW(vcl::SetPropValue(*w, "Size", std::string("9")), vcl::EPropertyError);
  EXPECT_THROW(vcl::SetPropValue(*w, "Missing", true), vcl::EPropertyError);
  EXPECT_THAT([&] { vcl::SetPropValue(*w, "Peer", static_cast<vcl::TComponent*>(other)); },
              ThrowsMessage<vcl::EPropertyError>(StartsWith(
                  "Cannot set TWidget.Peer to TOtherComponent Other: it refers to a TWidget")));
  // The refused assignment left the reference as it was.
  EXPECT_EQ(w->GetPeer(), nullptr);
}

TEST(PropertyAccess, ShouldStoreFollowsDeclaredDefaults) {
  vcl::TComponent root(nullptr);
  auto* w = new TWidget(&root);
  // Looks the property up anew and judges the widget's current value, so the same helper serves
  // before and after the changes below.
  auto store = [&](const char* name) { return vcl::GetPropInfo(*w, name).ShouldStore(*w); };
  EXPECT_FALSE(store("Title")) << "no declared default: an empty string is not written";
  EXPECT_TRUE(store("Flags")) << "no declared default: an ordinal is always written";
  EXPECT_FALSE(store("Size"));
  EXPECT_FALSE(store("On"));
  EXPECT_FALSE(store("Lines")) << "an empty list is not written";
  EXPECT_FALSE(store("Peer")) << "an unassigned reference is not written";
  EXPECT_FALSE(store("Name")) << "the name is written in the object header";
  w->SetTitle("t");
  // One away from the declared default of 3, which is enough to be stored.
  w->SetSize(4);
  w->SetOn(false);
  w->GetLines().Add("a");
  // Even a reference to the widget itself counts as assigned.
  w->SetPeer(w);
  EXPECT_TRUE(store("Title"));
  EXPECT_TRUE(store("Size"));
  EXPECT_TRUE(store("On"));
  EXPECT_TRUE(store("Lines"));
  EXPECT_TRUE(store("Peer"));
}

// ---- Published methods -------------------------------------------------------

// A base publishing two methods, and a class that adds one and hides one.
class TCounter : public vcl::TComponent {
  VCL_CLASS(TCounter)
 public:
  using vcl::TComponent::TComponent;
  // Logs the object's name, so the test can tell that Invoke reached the right instance.
  void Step() { calls.push_back("step " + GetName()); }
  // Returns a value, unlike Step, so that publishing a method with a result is covered too.
  int Reset() {
    calls.push_back("reset " + GetName());
    return 0;
  }
  void Fail() { throw vcl::EComponentError("counter broke"); }
  std::vector<std::string> calls;
};
const vcl::TClassInfo& TCounter::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TCounter>("TCounter", &vcl::TComponent::StaticClass())
          .Method("Step", &TCounter::Step)
          .Method("Reset", &TCounter::Reset)
          .Method("Fail", &TCounter::Fail)
          .Build();
  return info;
}
class TDoubleCounter : public TCounter {
  VCL_CLASS(TDoubleCounter)
 public:
  using TCounter::TCounter;
  void StepTwice() {
    Step();
    Step();
  }
  // Named differently from the base's Reset in C++; only the published name "Reset" given to it
  // below hides the base's method. No virtual call is involved.
  void Reset2() { calls.push_back("reset twice"); }
};
const vcl::TClassInfo& TDoubleCounter::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TDoubleCounter>("TDoubleCounter", &TCounter::StaticClass())
          .Method("StepTwice", &TDoubleCounter::StepTwice)
          .Method("Reset", &TDoubleCounter::Reset2)
          .Build();
  return info;
}

TEST(PublishedMethods, AreFoundByNameThroughTheBasesAndCallTheObject) {
  vcl::TComponent root(nullptr);
  auto* counter = new TDoubleCounter(&root);
  counter->SetName("C");
  const vcl::TClassInfo& cls = counter->ClassType();
  // Own, inherited, and case-insensitive like properties; the nearest
  // class's method hides the base's of the same name.
  cls.FindMethod("steptwice")->Invoke(*counter);
  cls.FindMethod("Step")->Invoke(*counter);
  cls.FindMethod("RESET")->Invoke(*counter);
  // The search starts at TCounter and never sees the derived class's entry, so the base's Reset
  // runs although the object is a TDoubleCounter.
  TCounter::StaticClass().FindMethod("Reset")->Invoke(*counter);
  // StepTwice logs two steps and Step a third; then the hiding "Reset" logs "reset twice" and the
  // base's logs "reset C".
  EXPECT_EQ(counter->calls,
            (std::vector<std::string>{"step C", "step C", "step C", "reset twice", "reset C"}));
  EXPECT_EQ(cls.FindMethod("Missing"), nullptr);
  EXPECT_EQ(cls.FindMethod("Title"), nullptr) << "properties are no methods";
  // Only the methods the class publishes itself: StepTwice and its own Reset, not the three of
  // TCounter.
  ASSERT_EQ(cls.OwnMethods().size(), 2u);
  EXPECT_EQ(cls.OwnMethods()[0].Name(), "StepTwice");
  EXPECT_TRUE(TWidget::StaticClass().OwnMethods().empty());
  // What the method raises reaches the caller unchanged.
  EXPECT_THROW(cls.FindMethod("Fail")->Invoke(*counter), vcl::EComponentError);
}

TEST(ClassBuilder, BuildsOnce) {
  // Uses a builder apart from the one in TCounter::StaticClass, which is out of reach once that
  // info is built.
  vcl::TClassBuilder<TCounter> builder("TCounter2", &vcl::TComponent::StaticClass());
  builder.Method("Step", &TCounter::Step);
  vcl::TClassInfo info = builder.Build();
  EXPECT_EQ(info.OwnMethods().size(), 1u);
  // The first Build used the builder up; a second one throws rather than handing out an emptied or
  // duplicate info.
  EXPECT_THROW(builder.Build(), vcl::EComponentError);
}

}  // namespace
