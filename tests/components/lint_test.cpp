// LintForms: each finding at its component's line and column, and a clean
// form that gives none.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Regctrls.h>

#include <string>
#include <vector>

namespace components_test {
namespace {

using ::testing::StartsWith;
using ::testing::ThrowsMessage;

using Regctrls::TLintKind;

// What a test expects of one finding.
struct Expected {
  int line;
  int column;
  TLintKind kind;
  // Class and name with one blank between them, as in "TIniEdit B".
  std::string component;
};

// Compares by position, so the order of the findings counts as well as their content. A failed
// size check returns from this helper before expected[i] could run past its end, but the calling
// test goes on.
void ExpectFindings(const std::vector<Regctrls::TLintFinding>& found,
                    const std::vector<Expected>& expected) {
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    // Adds the finding's reason to the message of a failed check in this round, which tells which
    // finding was compared.
    SCOPED_TRACE(found[i].reason);
    EXPECT_EQ(found[i].line, expected[i].line);
    EXPECT_EQ(found[i].column, expected[i].column);
    EXPECT_EQ(found[i].kind, expected[i].kind);
    EXPECT_EQ(found[i].component, expected[i].component);
    EXPECT_FALSE(found[i].reason.empty());
    // A reason must fit on one line.
    EXPECT_EQ(found[i].reason.find('\n'), std::string::npos);
  }
}

// Line numbers are those of the `object` lines below.
constexpr const char* kFaulty = R"(object Prefs: TForm
  object Store: TIniSource
    INIFile = 'Software\Me'
  end
  object Nameless: TIniSource
  end
  object A: TIniEdit
    Section = 'User'
    Item = 'Name'
    IniSource = Store
  end
  object B: TIniEdit
    Section = '\user\'
    Item = 'NAME'
    IniSource = Store
  end
  object Lost: TIniCheckbox
    Item = 'Beep'
  end
  object NoItem: TIniCheckbox
    IniSource = Store
  end
  object Theme: TIniRadioGroup
    Items.Strings = (
      'Light'
      'Dark')
    Default = 2
    Item = 'Theme'
    IniSource = Store
  end
  object Phone: TIniMaskEdit
    EditMask = '000;1;_'
    Default = '12x'
    Item = 'Phone'
    IniSource = Store
  end
  object Units: TGroupBox
      object Metric: TIniRadioButton
        Section = 'Units'
        Item = 'Metric'
        IniSource = Store
      end
      object Imperial: TIniRadioButton
        Section = 'Other'
        Item = 'Imperial'
        IniSource = Store
      end
  end
end
)";

TEST(LintTest, FindsEachMistakeAtItsComponent) {
  ExpectFindings(Regctrls::LintForms({{"faulty.form", kFaulty}}),
                 {{5, 3, TLintKind::EmptyIniFile, "TIniSource Nameless"},
                  {12, 3, TLintKind::SharedItem, "TIniEdit B"},
                  {17, 3, TLintKind::NoSource, "TIniCheckbox Lost"},
                  {20, 3, TLintKind::EmptyItem, "TIniCheckbox NoItem"},
                  {23, 3, TLintKind::BadDefault, "TIniRadioGroup Theme"},
                  {31, 3, TLintKind::BadDefault, "TIniMaskEdit Phone"},
                  {43, 7, TLintKind::SplitRadios, "TIniRadioButton Imperial"}});
}

// Lint says what run does: a source whose file gives no INIFile never has
// one assigned and opens no store; INIFile = '' opens the module's store.
TEST(LintTest, ASourceWithoutIniFileOpensNoStoreAndAnEmptyOneTheModules) {
  const auto found = Regctrls::LintForms({{"s.form", R"(object F: TForm
  object Absent: TIniSource
  end
  object Empty: TIniSource
    INIFile = ''
  end
end
)"}});
  // Both sources are reported, even Empty, which does open a store. The check also guards the two
  // indexes below.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].reason,
            "it has no INIFile, so it opens no store and reading or writing its values fails");
  EXPECT_NE(found[1].reason.find("the store named after the module file"), std::string::npos)
      << found[1].reason;
}

TEST(LintTest, TheSharedItemNamesTheFirstControlAndCanBeMarkedIntended) {
  auto found = Regctrls::LintForms({{"faulty.form", kFaulty}});
  ASSERT_GE(found.size(), 2u);
  // The finding on B, second in the list, points back to A by file, line and column.
  EXPECT_NE(found[1].reason.find("TIniEdit A (faulty.form:7:3)"), std::string::npos)
      << found[1].reason;

  Regctrls::TLintOptions options;
  // The lower-case "b" matches the control named B, so case does not count here.
  options.shared = {"b"};
  for (const auto& f : Regctrls::LintForms({{"faulty.form", kFaulty}}, options))
    EXPECT_NE(f.kind, TLintKind::SharedItem) << f.reason;
}

TEST(LintTest, FindsASharedItemAcrossFormsOfOneStore) {
  const std::string first = R"(object F: TForm
  object S: TIniSource
    INIFile = 'Software\Me'
  end
  object Nick: TIniEdit
    Item = 'Nick'
    IniSource = S
  end
end
)";
  std::string second = first;
  // The colon makes the search hit only the `object Nick:` line. Four characters are replaced, so
  // the control becomes Alias while its Item stays 'Nick' and still clashes.
  second.replace(second.find("Nick:"), 4, "Alias");
  ExpectFindings(Regctrls::LintForms({{"one.form", first}, {"two.form", second}}),
                 {{5, 3, TLintKind::SharedItem, "TIniEdit Alias"}});
  // Nick and Alias both stand at 5:3 of their forms, so only the file name shows that the later
  // form got the finding.
  EXPECT_EQ(Regctrls::LintForms({{"one.form", first}, {"two.form", second}})[0].file, "two.form");
  EXPECT_TRUE(Regctrls::LintForms({{"two.form", second}}).empty()) << "a form alone is clean";
}

// Holds near misses of the faults above: a Default of -1 is accepted for a radio group, the phone
// number fits its mask, and 'Units' and 'UNITS' count as one section, so the two radio buttons are
// not split.
TEST(LintTest, ACleanFormHasNoFindings) {
  const char* clean = R"(object Prefs: TForm
  object Store: TIniSource
    INIFile = 'Software\Me'
  end
  object Theme: TIniRadioGroup
    Items.Strings = (
      'Light'
      'Dark')
    Default = -1
    Item = 'Theme'
    IniSource = Store
  end
  object Phone: TIniMaskEdit
    EditMask = '(999) 000-0000;1;_'
    Default = '(555) 010-0199'
    Section = 'User'
    Item = 'Phone'
    IniSource = Store
  end
  object Units: TGroupBox
    object Metric: TIniRadioButton
      Section = 'Units'
      Item = 'Metric'
      IniSource = Store
    end
    object Imperial: TIniRadioButton
      Section = 'UNITS'
      Item = 'Imperial'
      IniSource = Store
    end
  end
end
)";
  EXPECT_TRUE(Regctrls::LintForms({{"clean.form", clean}}).empty());
}

TEST(LintTest, AFormThatDoesNotParseRaisesWithItsPosition) {
  EXPECT_THAT(
      [] {
        // The stray parenthesis is the 13th character of the second line: two blanks, seven
        // letters, a blank, the equals sign and a blank come before it.
        Regctrls::LintForms({{"bad.form", "object X: TForm\n  Caption = )\nend\n"}});
      },
      ThrowsMessage<vcl::EReadError>(StartsWith("bad.form:2:13: Cannot read the form: ")));
}

}  // namespace
}  // namespace components_test
