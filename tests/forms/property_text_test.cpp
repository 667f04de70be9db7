// One property set from text and shown as text, as a command-line tool
// does it.
#include <gtest/gtest.h>

#include <string>

#include "forms/probe_components.h"
#include "vcl/vcl.h"

namespace {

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
  std::string base = std::string(c.property).substr(0, std::string(c.property).find('.'));
  std::string shown = Shown(base.c_str());
  EXPECT_EQ(shown, c.shown) << c.property << " = " << c.text;
  // What is shown sets the same value again.
  vcl::SetPropertyFromText(*target, c.property, shown);
  EXPECT_EQ(Shown(base.c_str()), shown);
}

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
  const char* message;
};

class SetFromBadText : public PropertyText, public ::testing::WithParamInterface<BadTextCase> {};

TEST_P(SetFromBadText, RaisesPropertyErrorNamingPropertyAndText) {
  const BadTextCase& c = GetParam();
  try {
    vcl::SetPropertyFromText(*target, c.property, c.text);
    FAIL() << c.text;
  } catch (const vcl::EPropertyError& e) {
    EXPECT_STREQ(e.what(), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetFromBadText,
    ::testing::Values(
        BadTextCase{"Colour", "1", "class TProbe has no published property 'Colour'"},
        BadTextCase{"Count", "abc",
                    "cannot set property 'Count' of class TProbe from 'abc': value of the wrong "
                    "kind for property 'Count' of class TProbe: expected integer, found "
                    "identifier"},
        BadTextCase{"Count", "12x",
                    "cannot set property 'Count' of class TProbe from '12x': value:1:1: "
                    "malformed number '12x'"},
        BadTextCase{"Enabled", "maybe",
                    "cannot set property 'Enabled' of class TProbe from 'maybe': 'maybe' is not "
                    "a Boolean value for property 'Enabled' of class TProbe: expected True or "
                    "False"},
        BadTextCase{"Peer", "Nobody",
                    "cannot set property 'Peer' of class TProbe from 'Nobody': unknown "
                    "component 'Nobody' referenced by property 'Peer' of class TProbe"},
        // The setter's own error reaches the caller as it is.
        BadTextCase{"Limit", "-1", "Limit must not be negative, got -1"},
        BadTextCase{"Peer", "Plain",
                    "Cannot set TProbe.Peer to TPlainProbe Plain: it refers to a TProbe"}));

TEST_F(PropertyText, ReferencesNeedAnOwnerToResolveIn) {
  TProbe alone(nullptr);
  EXPECT_THROW(vcl::SetPropertyFromText(alone, "Peer", "Other"), vcl::EPropertyError);
  vcl::SetPropertyFromText(alone, "Peer", "nil");
  EXPECT_EQ(alone.GetPeer(), nullptr);
}

TEST_F(PropertyText, UnnamedReferenceCannotBeShown) {
  target->SetPeer(new TProbe(&root));
  EXPECT_THROW(Shown("Peer"), vcl::EWriteError);
}

}  // namespace
