// Forms made elsewhere through every command that loads a form: run, show,
// design and lint load them the same way, say the same warnings, and
// design writes an unchanged one back byte for byte. A form that lint
// passes is one that run loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/fixture.h"

namespace tools_test {
namespace {

// CR LF line breaks, a hex colour, a string joined with +, handlers, a
// property the edit box does not publish and a control of another library.
const std::string kForeign =
    "object CustomerFm: TCustomerFm\r\n"
    "  Caption = 'Customer'\r\n"
    "  Color = $00F0F0F0\r\n"
    "  OnCreate = FormCreate\r\n"
    "  object Store: TIniSource\r\n"
    "    INIFile = 'Software\\inicontrols\\ToolTest'\r\n"
    "  end\r\n"
    "  object CustomerName: TIniEdit\r\n"
    "    Left = 8\r\n"
    "    Top = 8\r\n"
    "    Width = 121\r\n"
    "    Height = 21\r\n"
    "    TabOrder = 0\r\n"
    "    TextHint = 'Your name'\r\n"
    "    Section = 'Customer'\r\n"
    "    Item = 'Name'\r\n"
    "    Default = \r\n"
    "      'nobody' +\r\n"
    "      ' at all'\r\n"
    "    IniSource = Store\r\n"
    "  end\r\n"
    "  object Ok: TBitBtnLike\r\n"
    "    Kind = bkOK\r\n"
    "    OnClick = OkClick\r\n"
    "  end\r\n"
    "end\r\n";

class ForeignFormTest : public ToolTest {};

// What each command says of the form, the placeholders and kept lines
// alike; run and show also name the handlers.
TEST_F(ForeignFormTest, EveryCommandLoadsItAndSaysTheSame) {
  const std::string form = Write("customer.form", kForeign);
  const std::string warnings =
      "inicontrols: warning: \"" + form +
      "\" uses classes that no loaded package has: TCustomerFm, TBitBtnLike; taken as "
      "placeholders, which keep their properties but do nothing\n"
      "inicontrols: warning: " +
      form +
      ":14:5: the class TIniEdit publishes no TextHint; the line is kept as read and written "
      "back\n";
  ToolResult lint = Run({"lint", form});
  EXPECT_EQ(lint.status, 0) << testing::PrintToString(lint);
  EXPECT_EQ(lint.err, warnings);

  ToolResult design = Run({"design", form, "-o", Path("saved.form")});
  ASSERT_EQ(design.status, 0) << testing::PrintToString(design);
  EXPECT_EQ(design.err, warnings);
  EXPECT_EQ(Read("saved.form"), kForeign);
  EXPECT_FALSE(HiveExists());  // neither lint nor design opened the store

  ToolResult run = Run({"run", form});
  ASSERT_EQ(run.status, 0) << testing::PrintToString(run);
  EXPECT_EQ(run.err, warnings +
                         "inicontrols: the form names 2 event handlers (CustomerFm.OnCreate = "
                         "FormCreate, Ok.OnClick = OkClick); no code runs them here\n");
}

// What run refuses, lint refuses too, at the same place.
TEST_F(ForeignFormTest, LintRefusesWhatRunRefuses) {
  const std::string form = Write("bad.form",
                                 "object F: TForm\n  object E: TIniEdit\n    IniSource = Nowhere\n"
                                 "  end\nend\n");
  ToolResult run = Run({"run", form});
  ToolResult lint = Run({"lint", form});
  EXPECT_EQ(run.status, 1) << testing::PrintToString(run);
  EXPECT_EQ(lint.status, 1) << testing::PrintToString(lint);
  EXPECT_NE(lint.err.find(form + ":3:17: Cannot set IniSource of TIniEdit E"), std::string::npos)
      << lint.err;
  EXPECT_EQ(lint.err, run.err);
}

// Many handlers are named a few at a time.
TEST_F(ForeignFormTest, ManyHandlersAreCutShort) {
  std::string text = "object F: TForm\n";
  for (int i = 0; i < 5; ++i)
    text += "  object B" + std::to_string(i) + ": TButtonLike\n    OnClick = B" +
            std::to_string(i) + "Click\n  end\n";
  text += "end\n";
  ToolResult r = Run({"run", Write("many.form", text)});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  EXPECT_NE(r.err.find("inicontrols: the form names 5 event handlers (B0.OnClick = B0Click, "
                       "B1.OnClick = B1Click, B2.OnClick = B2Click, ...); no code runs them "
                       "here\n"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace tools_test
