// Form text that does not fit the classes: each fault names its place and
// what is wrong, and a failed load leaves nothing behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "forms/probe_components.h"
#include "vcl/vcl.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::ThrowsMessage;

// A form whose nested object B (line 2) has `property` on line 3, column 5.
std::string WithProperty(const std::string& property) {
  // The indent of four puts the property's name at column 5, and a value's column follows by
  // counting on from there. In "Left = 'x'" seven characters precede the value, giving 3:12; in
  // "Flags = [flA, flZ]" fourteen precede flZ, giving 3:19. Changing the indent or the lines above
  // would shift the places expected in the tables below.
  return "object A: TProbe\n  object B: TProbe\n    " + property + "\n  end\nend\n";
}

// One faulty form and the error it must give. Both parameterized tests use each case, so the text
// has to fail with or without an owner for the root.
struct LoadErrorCase {
  std::string text;
  std::string where;  // "line:column", without the "<text>:" in front
  std::string why;    // key words of the message
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// LoadErrorCase. Failures then show the form text instead of the raw bytes of the struct.
void PrintTo(const LoadErrorCase& c, std::ostream* os) { *os << c.text; }

class LoadErrors : public ::testing::TestWithParam<LoadErrorCase> {
 protected:
  // The log outlives a single test, so it is emptied before each case.
  void SetUp() override { probes::Log().clear(); }
};

// The start of the message is matched exactly and the rest only by key words. For "Left = 'x'" it
// must begin "<text>:3:12: Cannot ", so a right explanation at the wrong place still fails.
TEST_P(LoadErrors, NamePlaceAndFaultAndLeaveNothing) {
  const LoadErrorCase& c = GetParam();
  EXPECT_THAT([&] { vcl::ReadFormText(c.text); },
              ThrowsMessage<vcl::EReadError>(
                  AllOf(StartsWith("<text>:" + c.where + ": Cannot "), HasSubstr(c.why))));
  // Checked after the exception has left the loader: objects completed before the fault, such as A
  // when its child B cannot be created, must be destroyed too.
  EXPECT_EQ(probes::Live(), 0);
}

// With an owner given, a half-built root could stay behind in the owner's list. The sibling, which
// the owner frees, shows that the cleanup removes the root alone and not whatever else the owner
// holds.
TEST_P(LoadErrors, HalfBuiltRootLeavesTheOwner) {
  vcl::TComponent owner(nullptr);
  auto* sibling = new vcl::TComponent(&owner);
  vcl::TFormReadOptions options;
  options.owner = &owner;
  EXPECT_THROW(vcl::ReadFormText(GetParam().text, options), vcl::EReadError);
  // An assertion rather than an expectation, since the next line reads the component at index 0.
  ASSERT_EQ(owner.GetComponentCount(), 1);
  EXPECT_EQ(owner.GetComponent(0), sibling);
  EXPECT_EQ(probes::Live(), 0);
}

// The message names B and A, so it fits only the form that WithProperty builds, where B holds the
// property and A is the root.
std::string Outside(const std::string& name) {
  return "Cannot set Peer of TProbe B: \"" + name +
         "\" names a component outside this form; only TProbe A and the components it owns can "
         "be referenced";
}

// An unknown or uncreatable class is reported at the class name, column 11 for the root and 13 for
// a child indented by two. A name already taken is reported at the name itself, and the message
// gives the line that used it first. Names are compared without regard to case, so b clashes with
// B and a child a with the root A.
INSTANTIATE_TEST_SUITE_P(
    Classes, LoadErrors,
    ::testing::Values(
        LoadErrorCase{"object A: TNope\nend", "1:11",
                      "Cannot find the class TNope: no loaded module or registered class "
                      "provides it"},
        LoadErrorCase{"object A: TProbe\n  object B: TNope\n  end\nend", "2:13",
                      "Cannot find the class TNope"},
        LoadErrorCase{"object A: TProbe\n  object B: TAbstractProbe\n  end\nend", "2:13",
                      "Cannot create TAbstractProbe B: the class TAbstractProbe cannot be "
                      "created from a form"},
        LoadErrorCase{"object A: TProbe\n  object B: TFailingProbe\n  end\nend", "2:13",
                      "Cannot create a TFailingProbe: the probe was told to fail"},
        LoadErrorCase{"object A: TProbe\n  object B: TProbe\n  end\n  object b: TPlainProbe\n"
                      "  end\nend",
                      "4:10", "Cannot name TPlainProbe b: line 2 gives that name already"},
        LoadErrorCase{"object A: TProbe\n  object a: TProbe\n  end\nend", "2:10",
                      "Cannot name TProbe a: line 1 gives that name already"},
        LoadErrorCase{"object A: TProbe\n  object B: TProbe\n  end\n  object X: TProbe\n"
                      "    Count = 'no'\n  end\nend",
                      "5:13", "Cannot set Count of TProbe X: expected integer, found string"}));

// The column tells which stage refused. An unknown property is reported at its name (3:5), a value
// of the wrong kind at the value, and a bad element of a set or list at that element. A refusal by
// the component's own setter, as for Limit, goes back to the property's name, and a failure in
// Loaded to the start of the object (2:3). The Count cases lie one beyond each end of the 32-bit
// range, so a value that wrapped round would be noticed.
INSTANTIATE_TEST_SUITE_P(
    Properties, LoadErrors,
    ::testing::Values(
        LoadErrorCase{WithProperty("Left = 'x'"), "3:12",
                      "Cannot set the design position Left of TProbe B: it must be an integer "
                      "of 32 bits"},
        LoadErrorCase{WithProperty("Colour = 1"), "3:5",
                      "Cannot set \"Colour\" of TProbe B: the class TProbe has no published "
                      "property of that name"},
        LoadErrorCase{WithProperty("Font.Name = 'x'"), "3:5", "Cannot set \"Font.Name\" of"},
        LoadErrorCase{WithProperty("Caption.Strings = ('a')"), "3:5",
                      "Cannot set \"Caption.Strings\" of"},
        LoadErrorCase{WithProperty("Count = 'x'"), "3:13", "expected integer, found string"},
        LoadErrorCase{WithProperty("Count = 1.5"), "3:13", "expected integer, found float"},
        LoadErrorCase{WithProperty("Count = {00}"), "3:13", "expected integer, found binary data"},
        LoadErrorCase{WithProperty("Caption = Store"), "3:15",
                      "Cannot set Caption of TProbe B: expected string, found identifier"},
        LoadErrorCase{WithProperty("Caption = <>"), "3:15", "expected string, found collection"},
        LoadErrorCase{WithProperty("Count = 2147483648"), "3:13",
                      "the integer 2147483648 is out of range (a 32-bit integer: -2147483648 to "
                      "2147483647)"},
        LoadErrorCase{WithProperty("Count = -2147483649"), "3:13",
                      "the integer -2147483649 is out of range"},
        LoadErrorCase{
            WithProperty("Enabled = Yes"), "3:15",
            "Cannot set Enabled of TProbe B: \"Yes\" is not a Boolean value; write True or "
            "False"},
        LoadErrorCase{WithProperty("Enabled = 1"), "3:15", "expected Boolean, found integer"},
        LoadErrorCase{
            WithProperty("Shade = shPurple"), "3:13",
            "Cannot set Shade of TProbe B: \"shPurple\" is not a value of TShade (values: "
            "shLight, shDark, shMedium)"},
        LoadErrorCase{WithProperty("Flags = [flA, flZ]"), "3:19",
                      "\"flZ\" is not a value of TFlag (values: flA, flB, flC)"},
        LoadErrorCase{WithProperty("Flags = flA"), "3:13", "expected set, found identifier"},
        LoadErrorCase{WithProperty("Flags = [1]"), "3:14",
                      "expected set, found a set holding integer"},
        LoadErrorCase{WithProperty("Lines = ('a' 2)"), "3:18",
                      "Cannot set Lines of TProbe B: expected string list, found a list holding "
                      "integer"},
        LoadErrorCase{WithProperty("Lines.Strings = 'a'"), "3:21",
                      "expected string list, found string"},
        // What the component itself refuses gets the place and nothing else.
        LoadErrorCase{WithProperty("Limit = -1"), "3:5",
                      "Cannot set Limit of TProbe B to -1: it must not be negative"},
        LoadErrorCase{WithProperty("FailLoaded = True"), "2:3",
                      "Cannot finish loading TProbe B: the probe was told to fail in Loaded"}));

// A name with a dot counts as outside the form even when its first part is the root, as in A.B.C.
// Faults in the reference are reported at the value, 3:12. In the last case P is found but is of
// the wrong class, so the fault is reported at the start of the property, 5:5.
INSTANTIATE_TEST_SUITE_P(
    References, LoadErrors,
    ::testing::Values(
        LoadErrorCase{WithProperty("Peer = Nobody"), "3:12",
                      "Cannot set Peer of TProbe B: the form has no component \"Nobody\""},
        LoadErrorCase{WithProperty("Peer = Other.B"), "3:12", Outside("Other.B")},
        LoadErrorCase{WithProperty("Peer = A.B.C"), "3:12", Outside("A.B.C")},
        LoadErrorCase{WithProperty("Peer = 'B'"), "3:12",
                      "expected component reference, found string"},
        LoadErrorCase{"object A: TProbe\n  object P: TPlainProbe\n  end\n  object B: TProbe\n"
                      "    Peer = P\n  end\nend",
                      "5:5", "Cannot set TProbe.Peer to TPlainProbe P: it refers to a TProbe"}));

TEST(LoadErrors, SyntaxFaultsStopBeforeAnythingIsMade) {
  // A plain TEST does not use the fixture class of the same name, so its SetUp does not run and
  // the log is emptied here.
  probes::Log().clear();
  EXPECT_THROW(vcl::ReadFormText("object A: TProbe\n  object B: TProbe\n  Count = \nend"),
               vcl::EReadError);
  EXPECT_TRUE(probes::Log().empty());
}

// The clash here is with a component the owner already had, not with another object in the text.
// The message calls the root unnamed because the name was refused before it was set, and column 8
// is where the name stands in "object A: TProbe".
TEST(LoadErrors, RootNameTakenInTheOwner) {
  vcl::TComponent owner(nullptr);
  auto* taken = new vcl::TComponent(&owner);
  taken->SetName("A");
  vcl::TFormReadOptions options;
  options.owner = &owner;
  // The place in front of the framework's own message, and nothing restated.
  EXPECT_THAT(
      [&] { vcl::ReadFormText("object A: TProbe\n  object B: TProbe\n  end\nend", options); },
      ThrowsMessage<vcl::EReadError>(
          ::testing::StrEq("<text>:1:8: Cannot name TProbe (unnamed) \"A\": TComponent "
                           "(unnamed) already owns TComponent A")));
  // Only the component that held the name remains, so the refused root has left the owner as well
  // as been destroyed.
  EXPECT_EQ(owner.GetComponentCount(), 1);
  EXPECT_EQ(probes::Live(), 0);
}

}  // namespace
