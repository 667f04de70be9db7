// One property set from text and shown as text, as a command-line tool
// does it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "forms/probe_components.h"
#include "vcl/vcl.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::ThrowsMessage;

using probes::TProbe;

// Root owns Target and Other; properties are set on Target.
class PropertyText : public ::testing::Test {
 protected:
  PropertyText() {
    root.SetName("Root");
    target->SetName("Target");
    other->SetName("Other");
    plain->SetName("Plain");
  }
  std::string Shown(const char* property) {
    return vcl::PropertyToText(*target, vcl::GetPropInfo(*target, property));
  }

  // root comes first because the pointers below are initialised with its address. It owns the
  // three probes and deletes them, so the fixture has no cleanup of its own.
  TProbe root{nullptr};
  TProbe* target = new TProbe(&root);
  TProbe* other = new TProbe(&root);
  probes::TPlainProbe* plain = new probes::TPlainProbe(&root);
};

struct TextCase {
  const char* property;
  const char* text;
  const char* shown;  // PropertyToText afterwards
};

class SetFromText : public PropertyText, public ::testing::WithParamInterface<TextCase> {};

TEST_P(SetFromText, ConvertsAsTheLoaderDoes) {
  const TextCase& c = GetParam();
  vcl::SetPropertyFromText(*target, c.property, c.text);
  // Shown looks up the property itself, so a path is cut at its dot: Lines.Strings gives Lines.
  // Without a dot, find returns npos and substr keeps the whole name.
  std::string base = std::string(c.property).substr(0, std::string(c.property).find('.'));
  std::string shown = Shown(base.c_str());
  EXPECT_EQ(shown, c.shown) << c.property << " = " << c.text;
  // What is shown sets the same value again.
  vcl::SetPropertyFromText(*target, c.property, shown);
  EXPECT_EQ(Shown(base.c_str()), shown);
}

// A string property takes text that forms a complete literal as that literal, and other text as it
// stands: 'quoted' is stored without its quotes, while It's me and 12 are kept character for
// character. Numbers may have blanks around them and a $ for hexadecimal, so $10 is 16. Property
// names, enumeration values and component names ignore case. A reference may be a dotted path from
// the root, and empty text means nil.
INSTANTIATE_TEST_SUITE_P(
    Table, SetFromText,
    ::testing::Values(
        TextCase{"Caption", "hello", "'hello'"}, TextCase{"Caption", "It's me", "'It''s me'"},
        TextCase{"Caption", "'quoted'", "'quoted'"},
        TextCase{"Caption", "'a'#13#10'b'", "'a'#13#10'b'"}, TextCase{"Caption", "12", "'12'"},
        TextCase{"Caption", "", "''"}, TextCase{"caption", " two words ", "' two words '"},
        TextCase{"Count", "42", "42"}, TextCase{"Count", " $10 ", "16"},
        TextCase{"Count", "-3", "-3"}, TextCase{"Enabled", "false", "False"},
        TextCase{"Shade", "shdark", "shDark"}, TextCase{"Flags", "[flA,flC]", "[flA, flC]"},
        TextCase{"Flags", "[]", "[]"}, TextCase{"Lines", "('a' 'it''s')", "('a' 'it''s')"},
        TextCase{"Lines.Strings", "()", "()"}, TextCase{"Peer", "Other", "Other"},
        TextCase{"Peer", "nil", "nil"}, TextCase{"Peer", "", "nil"},
        TextCase{"Link", "Root", "Root"}, TextCase{"Link", "root.other", "Other"},
        TextCase{"Link", "Target", "Target"}));

struct BadTextCase {
  const char* property;
  const char* text;
  const char* start;  // what could not be done
  const char* why;    // key words of the reason
};

class SetFromBadText : public PropertyText, public ::testing::WithParamInterface<BadTextCase> {};

// One sentence: what could not be set, to what, and why; never a message
// inside a message (": Cannot ...") or a place in a text that has no file.
TEST_P(SetFromBadText, RaisesPropertyErrorNamingPropertyAndText) {
  const BadTextCase& c = GetParam();
  EXPECT_THAT([&] { vcl::SetPropertyFromText(*target, c.property, c.text); },
              ThrowsMessage<vcl::EPropertyError>(AllOf(StartsWith(c.start), HasSubstr(c.why),
                                                       Not(HasSubstr(": Cannot ")),
                                                       Not(HasSubstr("value:1:")))))
      << c.text;
}

// Where the text cannot be converted, the message quotes it as given, as in "12x"; for an unknown
// property it is the name that is quoted. The last two cases fail later, with a value already
// converted: -1 appears as a plain number from SetLimit, and Plain is found but is not a TProbe.
INSTANTIATE_TEST_SUITE_P(
    Table, SetFromBadText,
    ::testing::Values(
        BadTextCase{"Colour", "1", R"(Cannot set "Colour" of TProbe Target: )",
                    "the class TProbe has no published property of that name"},
        BadTextCase{"Count", "abc", R"(Cannot set Count of TProbe Target to "abc": )",
                    "expected integer, found identifier"},
        BadTextCase{"Count", "12x", R"(Cannot set Count of TProbe Target to "12x": )",
                    R"(malformed number "12x")"},
        BadTextCase{"Count", "1 2", R"(Cannot set Count of TProbe Target to "1 2": )",
                    "expected the end of the text after the value, found integer 2"},
        BadTextCase{"Enabled", "maybe", R"(Cannot set Enabled of TProbe Target to "maybe": )",
                    R"("maybe" is not a Boolean value; write True or False)"},
        BadTextCase{"Peer", "Nobody", R"(Cannot set Peer of TProbe Target to "Nobody": )",
                    R"(the form has no component "Nobody")"},
        // The setter's own error reaches the caller as it is.
        BadTextCase{"Limit", "-1",
                    "Cannot set Limit of TProbe Target to -1: ", "it must not be negative"},
        BadTextCase{"Peer", "Plain",
                    "Cannot set TProbe.Peer to TPlainProbe Plain: ", "it refers to a TProbe"}));

// A name is looked up among the components of the owner, so a probe without one cannot resolve
// Other. nil needs no lookup and still works.
TEST_F(PropertyText, ReferencesNeedAnOwnerToResolveIn) {
  TProbe alone(nullptr);
  EXPECT_THROW(vcl::SetPropertyFromText(alone, "Peer", "Other"), vcl::EPropertyError);
  vcl::SetPropertyFromText(alone, "Peer", "nil");
  EXPECT_EQ(alone.GetPeer(), nullptr);
}

// A reference is shown by name and this peer has none, so the conversion raises instead of giving
// text that could not be set again. The peer is assigned directly because no text could name it;
// root owns and frees it.
TEST_F(PropertyText, UnnamedReferenceCannotBeShown) {
  target->SetPeer(new TProbe(&root));
  EXPECT_THROW(Shown("Peer"), vcl::EWriteError);
}

}  // namespace
