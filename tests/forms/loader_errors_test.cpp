// Form text that does not fit the classes: each fault names its place and
// what is wrong, and a failed load leaves nothing behind.
#include <gtest/gtest.h>

#include <string>

#include "forms/probe_components.h"
#include "vcl/vcl.h"

namespace {

// A form whose nested object B (line 2) has `property` on line 3, column 5.
std::string WithProperty(const std::string& property) {
  return "object A: TProbe\n  object B: TProbe\n    " + property + "\n  end\nend\n";
}

struct LoadErrorCase {
  std::string text;
  std::string message;  // without the "<text>:" in front
};

void PrintTo(const LoadErrorCase& c, std::ostream* os) { *os << c.text; }

class LoadErrors : public ::testing::TestWithParam<LoadErrorCase> {
 protected:
  void SetUp() override { probes::Log().clear(); }
};

TEST_P(LoadErrors, NamePlaceAndFaultAndLeaveNothing) {
  try {
    vcl::ReadFormText(GetParam().text);
    FAIL() << "loaded: " << GetParam().text;
  } catch (const vcl::EReadError& e) {
    EXPECT_EQ(std::string(e.what()), "<text>:" + GetParam().message);
  }
  EXPECT_EQ(probes::Live(), 0);
}

TEST_P(LoadErrors, HalfBuiltRootLeavesTheOwner) {
  vcl::TComponent owner(nullptr);
  auto* sibling = new vcl::TComponent(&owner);
  vcl::TFormReadOptions options;
  options.owner = &owner;
  EXPECT_THROW(vcl::ReadFormText(GetParam().text, options), vcl::EReadError);
  ASSERT_EQ(owner.GetComponentCount(), 1);
  EXPECT_EQ(owner.GetComponent(0), sibling);
  EXPECT_EQ(probes::Live(), 0);
}

const char* const kOutside =
    "the reference '%s' of property 'Peer' of class TProbe names a component outside this "
    "form: only 'A' and the components it owns can be referenced";

std::string Outside(const std::string& name) {
  std::string text = kOutside;
  return text.replace(text.find("%s"), 2, name);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, LoadErrors,
    ::testing::Values(
        LoadErrorCase{"object A: TNope\nend",
                      "1:11: unknown class 'TNope': no loaded module or registered class "
                      "provides it"},
        LoadErrorCase{"object A: TProbe\n  object B: TNope\n  end\nend",
                      "2:13: unknown class 'TNope': no loaded module or registered class "
                      "provides it"},
        LoadErrorCase{"object A: TProbe\n  object B: TAbstractProbe\n  end\nend",
                      "2:13: class 'TAbstractProbe' cannot be created from a form"},
        LoadErrorCase{"object A: TProbe\n  object B: TFailingProbe\n  end\nend",
                      "2:13: cannot create TFailingProbe: TFailingProbe refuses to be created"},
        LoadErrorCase{"inherited A: TProbe\nend",
                      "1:1: 'inherited' objects are not supported: this framework has no form "
                      "inheritance, write 'object' and all the properties instead"},
        LoadErrorCase{"object A: TProbe\n  inline B: TProbe\n  end\nend",
                      "2:3: 'inline' objects are not supported: this framework has no form "
                      "inheritance, write 'object' and all the properties instead"},
        LoadErrorCase{"object A: TProbe\n  object B: TProbe\n  end\n  object b: TPlainProbe\n"
                      "  end\nend",
                      "4:10: duplicate component name 'b': line 2 already uses it"},
        LoadErrorCase{"object A: TProbe\n  object a: TProbe\n  end\nend",
                      "2:10: duplicate component name 'a': line 1 already uses it"},
        LoadErrorCase{"object A: TProbe\n  object B: TProbe\n  end\n  object X: TProbe\n"
                      "    Count = 'no'\n  end\nend",
                      "5:13: value of the wrong kind for property 'Count' of class TProbe: "
                      "expected integer, found string"}));

INSTANTIATE_TEST_SUITE_P(
    Properties, LoadErrors,
    ::testing::Values(
        LoadErrorCase{WithProperty("Left = 'x'"),
                      "3:12: the design position Left of class TProbe must be an integer of "
                      "32 bits"},
        LoadErrorCase{WithProperty("Colour = 1"), "3:5: unknown property 'Colour' of class TProbe"},
        LoadErrorCase{WithProperty("Font.Name = 'x'"),
                      "3:5: unknown property 'Font.Name' of class TProbe"},
        LoadErrorCase{WithProperty("Caption.Strings = ('a')"),
                      "3:5: unknown property 'Caption.Strings' of class TProbe"},
        LoadErrorCase{WithProperty("Count = 'x'"),
                      "3:13: value of the wrong kind for property 'Count' of class TProbe: "
                      "expected integer, found string"},
        LoadErrorCase{WithProperty("Count = 1.5"),
                      "3:13: value of the wrong kind for property 'Count' of class TProbe: "
                      "expected integer, found float"},
        LoadErrorCase{WithProperty("Count = {00}"),
                      "3:13: value of the wrong kind for property 'Count' of class TProbe: "
                      "expected integer, found binary data"},
        LoadErrorCase{WithProperty("Caption = Store"),
                      "3:15: value of the wrong kind for property 'Caption' of class TProbe: "
                      "expected string, found identifier"},
        LoadErrorCase{WithProperty("Caption = <>"),
                      "3:15: value of the wrong kind for property 'Caption' of class TProbe: "
                      "expected string, found collection"},
        LoadErrorCase{WithProperty("Count = 2147483648"),
                      "3:13: integer 2147483648 is out of range for property 'Count' of class "
                      "TProbe (a 32-bit integer: -2147483648 to 2147483647)"},
        LoadErrorCase{WithProperty("Count = -2147483649"),
                      "3:13: integer -2147483649 is out of range for property 'Count' of class "
                      "TProbe (a 32-bit integer: -2147483648 to 2147483647)"},
        LoadErrorCase{WithProperty("Enabled = Yes"),
                      "3:15: 'Yes' is not a Boolean value for property 'Enabled' of class "
                      "TProbe: expected True or False"},
        LoadErrorCase{WithProperty("Enabled = 1"),
                      "3:15: value of the wrong kind for property 'Enabled' of class TProbe: "
                      "expected Boolean, found integer"},
        LoadErrorCase{WithProperty("Shade = shPurple"),
                      "3:13: 'shPurple' is not a value of TShade for property 'Shade' of class "
                      "TProbe (values: shLight, shDark, shMedium)"},
        LoadErrorCase{WithProperty("Flags = [flA, flZ]"),
                      "3:19: 'flZ' is not a value of TFlag for property 'Flags' of class TProbe "
                      "(values: flA, flB, flC)"},
        LoadErrorCase{WithProperty("Flags = flA"),
                      "3:13: value of the wrong kind for property 'Flags' of class TProbe: "
                      "expected set, found identifier"},
        LoadErrorCase{WithProperty("Flags = [1]"),
                      "3:14: value of the wrong kind for property 'Flags' of class TProbe: "
                      "expected set, found a set holding integer"},
        LoadErrorCase{WithProperty("Lines = ('a' 2)"),
                      "3:18: value of the wrong kind for property 'Lines' of class TProbe: "
                      "expected string list, found a list holding integer"},
        LoadErrorCase{WithProperty("Lines.Strings = 'a'"),
                      "3:21: value of the wrong kind for property 'Lines' of class TProbe: "
                      "expected string list, found string"},
        LoadErrorCase{WithProperty("Limit = -1"),
                      "3:5: cannot set property 'Limit' of class TProbe: Limit must not be "
                      "negative, got -1"},
        LoadErrorCase{WithProperty("FailLoaded = True"),
                      "2:3: 'B' failed to finish loading: the probe was told to fail in Loaded"}));

INSTANTIATE_TEST_SUITE_P(
    References, LoadErrors,
    ::testing::Values(
        LoadErrorCase{WithProperty("Peer = Nobody"),
                      "3:12: unknown component 'Nobody' referenced by property 'Peer' of class "
                      "TProbe"},
        LoadErrorCase{WithProperty("Peer = Other.B"), "3:12: " + Outside("Other.B")},
        LoadErrorCase{WithProperty("Peer = A.B.C"), "3:12: " + Outside("A.B.C")},
        LoadErrorCase{WithProperty("Peer = 'B'"),
                      "3:12: value of the wrong kind for property 'Peer' of class TProbe: "
                      "expected component reference, found string"},
        LoadErrorCase{"object A: TProbe\n  object P: TPlainProbe\n  end\n  object B: TProbe\n"
                      "    Peer = P\n  end\nend",
                      "5:5: cannot set property 'Peer' of class TProbe: Cannot set TProbe.Peer "
                      "to TPlainProbe P: it refers to a TProbe"}));

TEST(LoadErrors, SyntaxFaultsStopBeforeAnythingIsMade) {
  probes::Log().clear();
  EXPECT_THROW(vcl::ReadFormText("object A: TProbe\n  object B: TProbe\n  Count = \nend"),
               vcl::EReadError);
  EXPECT_TRUE(probes::Log().empty());
}

TEST(LoadErrors, RootNameTakenInTheOwner) {
  vcl::TComponent owner(nullptr);
  auto* taken = new vcl::TComponent(&owner);
  taken->SetName("A");
  vcl::TFormReadOptions options;
  options.owner = &owner;
  try {
    vcl::ReadFormText("object A: TProbe\n  object B: TProbe\n  end\nend", options);
    FAIL();
  } catch (const vcl::EReadError& e) {
    EXPECT_STREQ(e.what(),
                 "<text>:1:8: cannot name the TProbe 'A': Cannot name TProbe (unnamed) \"A\": "
                 "TComponent (unnamed) already owns TComponent A");
  }
  EXPECT_EQ(owner.GetComponentCount(), 1);
  EXPECT_EQ(probes::Live(), 0);
}

}  // namespace
