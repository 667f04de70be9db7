// inicontrols form: any form file's object tree, with no component created.
#include <gtest/gtest.h>

#include <string>

#include "tools/fixture.h"

namespace tools_test {
namespace {

// Classes no module provides, and values of every kind of the notation.
constexpr const char* kAlienForm = R"(object Main: TAlienForm
  Ratio = 1.5
  Count = $1F
  Title = 'It''s' + ' here'#10
  Flags = [fsBold, fsItalic]
  Align = alClient
  Items.Strings = (
    'x'
    'y')
  object Child: TGadget
    Link = Main.Other
  end
  object TWidget
  end
end
)";

// Adds nothing to ToolTest; it gives these tests a suite name of their own.
class FormTest : public ToolTest {};

TEST_F(FormTest, PrintsTheTreeOfUnknownClassesIndented) {
  ToolResult r = Run({"form", Write("alien.form", kAlienForm)});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  // The tree is printed in a settled form, not as it was typed: $1F becomes 31 (1 * 16 + 15), the
  // two joined strings become one literal with #10 after its closing quote, and the list of
  // strings moves onto one line. The object without a name is shown by its class alone.
  EXPECT_EQ(r.out,
            "Main: TAlienForm\n"
            "  Ratio = 1.5\n"
            "  Count = 31\n"
            "  Title = 'It''s here'#10\n"
            "  Flags = [fsBold, fsItalic]\n"
            "  Align = alClient\n"
            "  Items.Strings = ('x' 'y')\n"
            "  Child: TGadget\n"
            "    Link = Main.Other\n"
            "  TWidget\n");
  // run, lint and design warn about classes they don't know; form takes them silently.
  EXPECT_EQ(r.err, "");
}

TEST_F(FormTest, JsonNestsChildrenAndKeepsValuesInTheNotation) {
  ToolResult r = Run({"form",
                      Write("small.form",
                            "object F: TThing\n  Caption = 'a\"b'\n"
                            "  object C: TOther\n  end\nend\n"),
                      "--json"});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  // A value is the notation's own text put into a JSON string, so 'a"b' keeps its single quotes
  // and only the inner double quote gains a backslash. Empty lists are still written, as [].
  EXPECT_EQ(r.out,
            "{\n"
            "  \"kind\": \"object\",\n"
            "  \"name\": \"F\",\n"
            "  \"class\": \"TThing\",\n"
            "  \"properties\": [\n"
            "    {\"name\": \"Caption\", \"value\": \"'a\\\"b'\"}\n"
            "  ],\n"
            "  \"children\": [\n"
            "    {\n"
            "      \"kind\": \"object\",\n"
            "      \"name\": \"C\",\n"
            "      \"class\": \"TOther\",\n"
            "      \"properties\": [],\n"
            "      \"children\": []\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

TEST_F(FormTest, ExampleSettingsFormParses) {
  ToolResult r = Run({"form", (SourceDir() / "examples" / "settings.form").string()});
  ASSERT_EQ(r.status, 0) << testing::PrintToString(r);
  EXPECT_EQ(r.out.rfind("SettingsForm: TForm\n", 0), 0u) << r.out;
  // Each level indents by two spaces, so four before an object mean that it sits inside a child of
  // the form, while four before a property belong to a direct child.
  EXPECT_NE(r.out.find("\n    UserName: TIniEdit\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n    Items.Strings = ('Light' 'Dark' 'System')\n"), std::string::npos)
      << r.out;
  EXPECT_FALSE(HiveExists());
}

}  // namespace
}  // namespace tools_test
