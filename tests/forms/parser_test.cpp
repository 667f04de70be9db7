// The parser layer on its own: values of every kind, strings, objects, and
// text written back from a tree.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "vcl/exceptions.h"
#include "vcl/formtext.h"

namespace {

using vcl::TFormValueKind;

// The canonical text stands for the content of the value, so one string comparison covers every
// kind without a field for each.
struct ValueCase {
  const char* text;
  TFormValueKind kind;
  const char* canonical;  // FormatFormValue of the parsed value
};

class ParseValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ParseValue, ReadsKindAndValue) {
  // The kind is checked apart from the text, since the text alone would not tell how the parser
  // classed the value. The canonical form must be a fixed point: parsing and writing it again
  // changes nothing.
  const ValueCase& c = GetParam();
  vcl::TFormValue value = vcl::ParseFormValue(c.text);
  EXPECT_EQ(value.kind, c.kind) << c.text;
  EXPECT_EQ(vcl::FormatFormValue(value), c.canonical) << c.text;
  // What is written reads back the same.
  EXPECT_EQ(vcl::FormatFormValue(vcl::ParseFormValue(c.canonical)), c.canonical);
}

// Integers come back in decimal, so $1F gives 31, and a sign may stand before the $. The lowest
// 64-bit integer is accepted although its digits without the sign would be one too large. Floats
// keep a point or an exponent, as 2000.0 and 1e+300 do, so that they read back as floats. An
// item's index may stand before or after the word "item" but is written before it. Binary data is
// written in capitals without blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseValue,
    ::testing::Values(
        ValueCase{"0", TFormValueKind::Integer, "0"},
        ValueCase{"-17", TFormValueKind::Integer, "-17"},
        ValueCase{"+5", TFormValueKind::Integer, "5"},
        ValueCase{"$1F", TFormValueKind::Integer, "31"},
        ValueCase{"$ff", TFormValueKind::Integer, "255"},
        ValueCase{"-$10", TFormValueKind::Integer, "-16"},
        ValueCase{"9223372036854775807", TFormValueKind::Integer, "9223372036854775807"},
        ValueCase{"-9223372036854775808", TFormValueKind::Integer, "-9223372036854775808"},
        ValueCase{"1.5", TFormValueKind::Float, "1.5"},
        ValueCase{"-0.25", TFormValueKind::Float, "-0.25"},
        ValueCase{"2e3", TFormValueKind::Float, "2000.0"},
        ValueCase{"1.5E-3", TFormValueKind::Float, "0.0015"},
        ValueCase{"1e+300", TFormValueKind::Float, "1e+300"},
        ValueCase{"'abc'", TFormValueKind::String, "'abc'"},
        ValueCase{"True", TFormValueKind::Identifier, "True"},
        ValueCase{"alClient", TFormValueKind::Identifier, "alClient"},
        ValueCase{"Other.Store", TFormValueKind::Identifier, "Other.Store"},
        ValueCase{"[]", TFormValueKind::Set, "[]"},
        ValueCase{"[akLeft,akTop ,  akRight]", TFormValueKind::Set, "[akLeft, akTop, akRight]"},
        ValueCase{"[0, 3]", TFormValueKind::Set, "[0, 3]"},
        ValueCase{"()", TFormValueKind::List, "()"},
        ValueCase{"(\n 'a'\n 'b' 1 x [a] ('nested'))", TFormValueKind::List,
                  "('a' 'b' 1 x [a] ('nested'))"},
        ValueCase{"<>", TFormValueKind::Collection, "<>"},
        ValueCase{"<item end>", TFormValueKind::Collection, "<item end>"},
        ValueCase{"<\n item\n  Width = 3\n  Title = 'x'\n end\n [4] item end\n item [7] end>",
                  TFormValueKind::Collection,
                  "<item Width = 3 Title = 'x' end [4] item end [7] item end>"},
        ValueCase{"{}", TFormValueKind::Binary, "{}"},
        ValueCase{"{\n  00ff\n  A1 b2\n}", TFormValueKind::Binary, "{00FFA1B2}"}));

TEST(ParseValue, CollectionItemsKeepPropertiesAndIndex) {
  // The position of a property is that of its name: Width is on the third line, after four blanks,
  // hence column 5. An item without an index has no value there at all, which keeps it apart from
  // an item with index 0.
  vcl::TFormValue value =
      vcl::ParseFormValue("<\n  [2] item\n    Width = 3\n  end\n  item\n  end>");
  ASSERT_EQ(value.items.size(), 2u);
  EXPECT_EQ(value.items[0].index, 2);
  ASSERT_EQ(value.items[0].properties.size(), 1u);
  EXPECT_EQ(value.items[0].properties[0].name, "Width");
  EXPECT_EQ(value.items[0].properties[0].value.integer, 3);
  EXPECT_EQ(value.items[0].properties[0].pos.line, 3);
  EXPECT_EQ(value.items[0].properties[0].pos.column, 5);
  EXPECT_FALSE(value.items[1].index.has_value());
}

TEST(FormatValue, RefusesFloatsTheNotationCannotHold) {
  // A number in form text is made of digits, so infinity has no spelling, and the writer throws
  // rather than produce text that would not read back as the same number.
  EXPECT_THROW(vcl::FormatFormValue(vcl::TFormValue::Real(std::numeric_limits<double>::infinity())),
               vcl::EWriteError);
  // Negative zero compares equal to zero, so its sign is lost unless the writer looks at it
  // separately.
  EXPECT_EQ(vcl::FormatFormValue(vcl::TFormValue::Real(-0.0)), "-0.0");
}

TEST(ParseValue, BinarySpansLines) {
  vcl::TFormValue value = vcl::ParseFormValue("{\n  0001\n  FF7f}");
  // Blanks and line breaks between digits are skipped and both cases of hex digits count. The
  // bytes land in the same field as those of a string; the length is given because the first byte
  // is zero.
  EXPECT_EQ(value.text, std::string("\x00\x01\xff\x7f", 4));
}

// The bytes are a std::string because some contain a zero byte. The form text never does, since it
// writes that byte as #0, and so can stay a C string.
struct StringCase {
  const char* text;
  std::string bytes;
};

class ParseString : public ::testing::TestWithParam<StringCase> {};

TEST_P(ParseString, DecodesEscapesAndJoins) {
  vcl::TFormValue value = vcl::ParseFormValue(GetParam().text);
  // Binary values use the text field too, so the kind has to be checked first for the bytes to
  // prove anything.
  ASSERT_EQ(value.kind, TFormValueKind::String) << GetParam().text;
  EXPECT_EQ(value.text, GetParam().bytes) << GetParam().text;
}

// Codes up to 255 give one raw byte, so #233 is the byte E9 and not its two-byte UTF-8 form; from
// 256 on the code is encoded, and #256 gives C4 80. The pair #55357#56832 is D83D DE00 in hex,
// which combines to the code point 1F600 and four UTF-8 bytes. Touching pieces join without a
// sign, while "+" joins them across blanks and line breaks. Inside quotes only the doubled quote
// is special.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseString,
    ::testing::Values(StringCase{"''", ""}, StringCase{"'It''s me'", "It's me"},
                      StringCase{"''''", "'"}, StringCase{"#13#10", "\r\n"},
                      StringCase{"'a'#13#10'b'", "a\r\nb"}, StringCase{"#0", std::string(1, '\0')},
                      StringCase{"'x'#0'y'", std::string("x\0y", 3)}, StringCase{"#$41#$62", "Ab"},
                      StringCase{"#255", "\xff"}, StringCase{"#233", "\xe9"},
                      // Codes above 255 are Unicode characters, stored as UTF-8.
                      StringCase{"#256", "\xc4\x80"}, StringCase{"#8364", "\xe2\x82\xac"},
                      StringCase{"#1114111", "\xf4\x8f\xbf\xbf"},
                      // A UTF-16 surrogate pair is one character.
                      StringCase{"#55357#56832", "\xf0\x9f\x98\x80"}, StringCase{"'a' + 'b'", "ab"},
                      StringCase{"'a' +\n  'b' +\n  #33", "ab!"}, StringCase{"'a'+#9+'b'", "a\tb"},
                      // Bytes inside quotes are kept as they are, UTF-8 or not.
                      StringCase{"'\xc3\xa9t\xe9'", "\xc3\xa9t\xe9"},
                      StringCase{"'tab\there'", "tab\there"}));

TEST(ParseForm, ReadsObjectsPropertiesAndChildren) {
  const char* text =
      "object SettingsForm: TForm\n"
      "  Caption = 'Settings'\n"
      "  object Store: TIniSource\n"
      "    INIFile = 'Software\\Acme\\Demo'\n"
      "  end\n"
      "  object UserName: TIniEdit\n"
      "    Left = 8\n"
      "    Text = 'It''s me'#13#10'second line'\n"
      "    IniSource = Store\n"
      "  end\n"
      "  object Colour: TIniRadioGroup\n"
      "    Items.Strings = (\n"
      "      'Red'\n"
      "      'Green')\n"
      "  end\n"
      "end\n";
  // The classes exist nowhere: the parser does not care.
  vcl::TFormObject root = vcl::ParseFormText(text);
  // The tree keeps names and classes as written and nests children as the text does, without
  // creating any component.
  EXPECT_EQ(root.kind, vcl::TFormObjectKind::Object);
  EXPECT_EQ(root.name, "SettingsForm");
  EXPECT_EQ(root.class_name, "TForm");
  ASSERT_EQ(root.properties.size(), 1u);
  EXPECT_EQ(root.properties[0].value.text, "Settings");
  ASSERT_EQ(root.children.size(), 3u);
  const vcl::TFormObject& edit = root.children[1];
  EXPECT_EQ(edit.name, "UserName");
  // An object carries three positions, so that an error can point at the exact word: the keyword
  // at column 3, the name at 10, and the class at 20, after "UserName: ".
  EXPECT_EQ(edit.pos.line, 6);
  EXPECT_EQ(edit.pos.column, 3);
  EXPECT_EQ(edit.name_pos.column, 10);
  EXPECT_EQ(edit.class_pos.column, 20);
  ASSERT_EQ(edit.properties.size(), 3u);
  EXPECT_EQ(edit.properties[1].value.text, "It's me\r\nsecond line");
  // A reference to another component is a plain identifier to the parser; Store is not looked up,
  // although the form has an object of that name.
  EXPECT_EQ(edit.properties[2].value.kind, TFormValueKind::Identifier);
  EXPECT_EQ(edit.properties[2].value.pos.line, 9);
  EXPECT_EQ(edit.properties[2].value.pos.column, 17);
  const vcl::TFormProperty& items = root.children[2].properties[0];
  // A dotted property name stays one string and is not split into a path.
  EXPECT_EQ(items.name, "Items.Strings");
  ASSERT_EQ(items.value.elements.size(), 2u);
  EXPECT_EQ(items.value.elements[1].text, "Green");
  EXPECT_EQ(items.value.elements[1].pos.line, 14);
}

TEST(ParseForm, KeywordsIgnoreCaseAndKindsAreKept) {
  // The order index follows the class in brackets. The last child fits on one line, because line
  // breaks only separate words, and having no colon it has a class but no name.
  vcl::TFormObject root = vcl::ParseFormText(
      "OBJECT Main: TFoo\n"
      "  Inherited Base: TBar [2]\n"
      "  END\n"
      "  inline Frame1: TFrame1\n"
      "  End\n"
      "  oBjEcT TUnnamed [0] eNd\n"
      "eND");
  ASSERT_EQ(root.children.size(), 3u);
  EXPECT_EQ(root.children[0].kind, vcl::TFormObjectKind::Inherited);
  EXPECT_EQ(root.children[0].index, 2);
  EXPECT_EQ(root.children[1].kind, vcl::TFormObjectKind::Inline);
  EXPECT_EQ(root.children[2].name, "");
  EXPECT_EQ(root.children[2].class_name, "TUnnamed");
  // Index 0 is a real index, to be kept apart from an object that gives none.
  EXPECT_EQ(root.children[2].index, 0);
}

TEST(ParseForm, KeywordAsPropertyName) {
  // A property may be called like a keyword: '=' tells them apart, also on
  // the next line.
  vcl::TFormObject root = vcl::ParseFormText(
      "object A: TA\n  Item = 'Name'\n  End = 3\n  Object\n    = 4\n  Items.Strings = ()\nend");
  ASSERT_EQ(root.properties.size(), 4u);
  EXPECT_EQ(root.properties[0].name, "Item");
  EXPECT_EQ(root.properties[1].name, "End");
  EXPECT_EQ(root.properties[2].name, "Object");
  EXPECT_EQ(root.properties[2].value.pos.line, 5);
  EXPECT_EQ(root.properties[2].value.pos.column, 7);
  EXPECT_EQ(root.properties[3].name, "Items.Strings");
  EXPECT_EQ(root.properties[3].value.pos.column, 19);
}

TEST(ParseForm, LineBreaksOfEveryKindCountLines) {
  vcl::TFormObject root = vcl::ParseFormText("\xEF\xBB\xBFobject A: TA\r\n  X = 1\r  Y = 2\nend");
  EXPECT_EQ(root.properties[0].pos.line, 2);
  EXPECT_EQ(root.properties[1].pos.line, 3);
  EXPECT_EQ(root.pos.column, 1);  // the byte order mark is not counted
}

TEST(FormatForm, WritesTheNotation) {
  // The tree is built by hand with empty positions, so the expected text comes from names, values
  // and their order alone.
  vcl::TFormObject root;
  root.name = "Form1";
  root.class_name = "TForm";
  root.properties.push_back({"Caption", vcl::TFormValue::Str("It's"), {}});
  root.properties.push_back(
      {"Items.Strings",
       vcl::TFormValue::ListOf({vcl::TFormValue::Str("Red"), vcl::TFormValue::Str("Green")}),
       {}});
  vcl::TFormValue columns;
  columns.kind = TFormValueKind::Collection;
  columns.items.push_back({std::nullopt, {{"Width", vcl::TFormValue::Int(3), {}}}, {}});
  // An index of 5 is written as [5] before "item", while the item above, without an index, gets no
  // brackets.
  columns.items.push_back({5, {}, {}});
  root.properties.push_back({"Columns", columns, {}});
  // A line of binary data holds 32 bytes, or 64 digits. With 33 bytes the last one has to move to
  // a second line.
  root.properties.push_back({"Data", vcl::TFormValue::Bytes(std::string(33, '\x01')), {}});
  root.properties.push_back({"Anchors", vcl::TFormValue::SetOf({"akLeft", "akTop"}), {}});
  vcl::TFormObject child;
  child.class_name = "TLabel";
  child.index = 1;
  // A whole number held as a float is written as 2.0, because a bare 2 would read back as an
  // integer.
  child.properties.push_back({"Ratio", vcl::TFormValue::Real(2), {}});
  root.children.push_back(child);

  // Closing brackets follow the last entry on its own line, as in 'Green') and end>. The child has
  // no name, so its header is just the class and index.
  EXPECT_EQ(vcl::FormatFormText(root),
            "object Form1: TForm\n"
            "  Caption = 'It''s'\n"
            "  Items.Strings = (\n"
            "    'Red'\n"
            "    'Green')\n"
            "  Columns = <\n"
            "    item\n"
            "      Width = 3\n"
            "    end\n"
            "    [5] item\n"
            "    end>\n"
            "  Data = {\n"
            "    0101010101010101010101010101010101010101010101010101010101010101\n"
            "    01}\n"
            "  Anchors = [akLeft, akTop]\n"
            "  object TLabel [1]\n"
            "    Ratio = 2.0\n"
            "  end\n"
            "end\n");
}

TEST(FormatForm, SplitsLongStringsAndReadsThemBack) {
  // The quote, which is written doubled, and the line break, which is written as a code, fall
  // inside the long run, so the cutting has to cope with both without splitting an escape.
  std::string text(150, 'x');
  text[70] = '\'';
  text[100] = '\n';
  vcl::TFormObject root;
  root.name = "A";
  root.class_name = "TA";
  root.properties.push_back({"Text", vcl::TFormValue::Str(text), {}});
  root.properties.push_back(
      {"Lines",
       vcl::TFormValue::ListOf({vcl::TFormValue::Str(text), vcl::TFormValue::Str("")}),
       {}});
  std::string written = vcl::FormatFormText(root);
  // No line runs long, and the string is cut with '+' over several lines.
  std::size_t start = 0;
  // The scan needs the line break the writer puts after the root's "end": every find() then
  // succeeds, and start finishes exactly at the size of the text.
  while (start < written.size()) {
    std::size_t end = written.find('\n', start);
    EXPECT_LE(end - start, 80u) << written.substr(start, end - start);
    start = end + 1;
  }
  // A string that needs several parts begins on the line below its property, indented two more
  // blanks.
  EXPECT_NE(written.find("  Text =\n    'xxx"), std::string::npos) << written;
  EXPECT_NE(written.find("' +\n"), std::string::npos) << written;
  vcl::TFormObject back = vcl::ParseFormText(written);
  EXPECT_EQ(back.properties[0].value.text, text);
  ASSERT_EQ(back.properties[1].value.elements.size(), 2u);
  EXPECT_EQ(back.properties[1].value.elements[0].text, text);
  EXPECT_EQ(back.properties[1].value.elements[1].text, "");
  // Writing the tree that was read back gives the same text, so loading and saving a form again
  // does not move the cuts.
  EXPECT_EQ(vcl::FormatFormText(back), written);
}

// Strings as the notation quotes them, on both sides of the width of one
// part (64 characters: 62 and the quotes), plain and not.
struct LiteralCase {
  std::string bytes;
  std::vector<std::string> parts;  // as written, joined with `+`
};

class FormatLiteral : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(FormatLiteral, WritesAPropertyAndAListElementInTheSameParts) {
  const LiteralCase& c = GetParam();
  // Without a name the header is just "object TA", which keeps the expected text short.
  vcl::TFormObject root;
  root.class_name = "TA";
  root.properties.push_back({"S", vcl::TFormValue::Str(c.bytes), {}});
  root.properties.push_back({"L", vcl::TFormValue::ListOf({vcl::TFormValue::Str(c.bytes)}), {}});
  std::string joined;
  // Continuation lines have the same four blanks in a property as in a list element, so one joined
  // string serves for both places.
  for (const std::string& part : c.parts) joined += (joined.empty() ? "" : " +\n    ") + part;
  // One part stays on the line of "S ="; several start on the line below. The list always starts
  // below its bracket. For 63 characters, both places show the 62-character part, "+", and then
  // 'x' on a line of its own.
  const std::string expected =
      "object TA\n  S =" + (c.parts.size() == 1 ? " " + joined : "\n    " + joined) +
      "\n  L = (\n    " + joined + ")\nend\n";
  EXPECT_EQ(vcl::FormatFormText(root), expected);
  vcl::TFormObject back = vcl::ParseFormText(expected);
  EXPECT_EQ(back.properties[0].value.text, c.bytes);
  // On one line a string is never cut (the long case here is plain).
  EXPECT_EQ(vcl::FormatFormValue(vcl::TFormValue::Str(c.bytes)),
            c.parts.size() == 1 ? c.parts[0] : "'" + c.bytes + "'");
}

// With its quotes, a run of 62 characters fills the 64 of one part exactly; a 63rd starts a second
// part. An empty string still yields one part, the two quotes. Bytes that are not printable ASCII
// become codes one by one: C3 A9 is written as #195#169, since codes up to 255 read back as single
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatLiteral,
    ::testing::Values(LiteralCase{"", {"''"}}, LiteralCase{"a b", {"'a b'"}},
                      LiteralCase{std::string(62, 'x'), {"'" + std::string(62, 'x') + "'"}},
                      LiteralCase{std::string(63, 'x'), {"'" + std::string(62, 'x') + "'", "'x'"}},
                      LiteralCase{"it's", {"'it''s'"}}, LiteralCase{"a\tb", {"'a'#9'b'"}},
                      LiteralCase{"\x7f~", {"#127'~'"}},
                      LiteralCase{"caf\xc3\xa9", {"'caf'#195#169"}}));

TEST(FormatForm, KeepsEveryKindThroughAReadBack) {
  // The text is already laid out as the writer does it, so any loss in reading or writing shows up
  // as a difference. It has each value kind, the empty brackets, both object kinds other than
  // "object", an unnamed child, and a list holding a set, a collection with a list inside, and
  // binary data. 0.125 has an exact binary value, so no rounding enters the comparison.
  const char* text =
      "inherited Main: TMain [3]\n"
      "  A = -5\n"
      "  B = 0.125\n"
      "  C = 'q'#0'r'#200\n"
      "  D = Other.Name\n"
      "  E = []\n"
      "  F = ()\n"
      "  G = <>\n"
      "  H = {}\n"
      "  I = (\n"
      "    1\n"
      "    [a, b]\n"
      "    <\n"
      "      item\n"
      "        X = (\n"
      "          'deep')\n"
      "      end>\n"
      "    {\n"
      "      0A})\n"
      "  inline TFrame\n"
      "  end\n"
      "end\n";
  EXPECT_EQ(vcl::FormatFormText(vcl::ParseFormText(text)), text);
}

}  // namespace
