// The hive as registry text: export, import, and the round trip between.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "store_test_support.h"
#include "support/temp_dir.h"
#include "vcl/exceptions.h"
#include "vcl/hive.h"
#include "vcl/registry.h"
#include "vcl/regtext.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::ThrowsMessage;

using store_testing::Numbered;
using vcl::ERegistryException;
using vcl::TRegValue;

// Fixture for the tests of registry text: gtest builds a new one for each test, so no values carry
// over between tests. Stores opened inside a test are given no hive, yet they see what hive_
// writes, because scoped_ and hive_ stand for the same data.
class RegTextTest : public ::testing::Test {
 protected:
  // Declared before hive_ because hive_'s initializer calls scoped_.file(); members are built in
  // declaration order and destroyed in reverse, so swapping the two would read an unbuilt object.
  testing_support::ScopedHive scoped_;
  vcl::THive hive_{scoped_.file()};
};

// Values go in unsorted, and the expected text lists the unnamed value first, then the others by
// name, and key Empty before Sub. The export is asked for under another letter case, while the
// headings keep the spelling used when writing.
TEST_F(RegTextTest, ExportWritesTheRegistryEditorsNotation) {
  hive_.WriteValue("Software\\Acme", "", "", TRegValue::String("unnamed"));
  hive_.WriteValue("Software\\Acme", "", "Path", TRegValue::String("C:\\dir \"quoted\""));
  hive_.WriteValue("Software\\Acme", "", "Count", TRegValue::Integer(42));
  hive_.WriteValue("Software\\Acme", "", "Minus", TRegValue::Integer(-1));
  hive_.WriteValue("Software\\Acme", "Sub", "Lines", TRegValue::String("a\nb"));
  // Thirty tabs plus the closing NUL make 31 bytes, enough to force a wrapped hex line: 21 bytes
  // stand before the backslash, and the other nine tabs and the 00 follow on a line indented by
  // two spaces.
  hive_.WriteValue("Software\\Acme", "Sub", "Long", TRegValue::String(std::string(30, '\t')));
  hive_.CreateKey("Software\\Acme\\Empty");

  // Quotes and backslashes are escaped inside a quoted string, but a line break or tab switches
  // the whole value to hex(1) with its terminator written out: "a\nb" becomes 61,0a,62,00.
  // Integers are eight hex digits in two's complement, so -1 is ffffffff. A key without values
  // still gets its heading.
  const std::string expected =
      "REGEDIT4\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Acme]\n"
      "@=\"unnamed\"\n"
      "\"Count\"=dword:0000002a\n"
      "\"Minus\"=dword:ffffffff\n"
      "\"Path\"=\"C:\\\\dir \\\"quoted\\\"\"\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Acme\\Empty]\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Acme\\Sub]\n"
      "\"Lines\"=hex(1):61,0a,62,00\n"
      "\"Long\"=hex(1):09,09,09,09,09,09,09,09,09,09,09,09,09,09,09,09,09,09,09,09,09,\\\n"
      "  09,09,09,09,09,09,09,09,09,00\n"
      "\n";
  EXPECT_EQ(vcl::ExportRegistryText(hive_, "software\\ACME"), expected);
}

TEST_F(RegTextTest, ExportThenImportRestoresEveryValueExactly) {
  // Data that could be mistaken for syntax or cut short: quotes, backslashes, line ends, comment
  // and heading look-alikes, and bytes that are not UTF-8. Strings holding NUL pass an explicit
  // length, since a plain literal would end at the first NUL. The one with a trailing NUL shows
  // that a NUL in the data is told apart from the terminator.
  const std::vector<std::string> strings = {
      "",
      "plain",
      "\"",
      "\\",
      "ends with backslash\\",
      "\\\"mixed\\\\\"\"",
      "line\nbreak",
      "crlf\r\n",
      "\r",
      std::string("\0", 1),
      std::string("nul\0inside", 10),
      std::string("trailing nul\0", 13),
      std::string("\0\0", 2),
      "tab\there",
      "del\x7f",
      "\x80\x81\xfe\xff",
      "caf\xC3\xA9 \xF0\x9F\x98\x80",
      "; not a comment",
      "[HKEY_LOCAL_MACHINE\\Software]",
      "@=\"x\"",
      std::string(100000, 'q'),
      std::string(20000, '\n') + "x",
  };
  const std::vector<std::int32_t> numbers = {0,
                                             1,
                                             -1,
                                             42,
                                             std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max()};
  // The empty name is exported as a bare @, so a value really named "@" has to stay distinct from
  // it. The longest name has 16383 characters, the limit the bad import test exceeds by one.
  const std::vector<std::string> names = {
      "",  "name",     "with \"quotes\"",   "back\\slash",           "a=b",
      "@", " spaced ", "\xC3\xA9t\xC3\xA9", std::string(16383, 'n'), "tab\tname"};
  // "Bracket]" holds the character that closes a heading, and "-Dash" starts with the sign that
  // marks a deletion when it directly follows the opening bracket. The 255 character key is the
  // longest accepted.
  const std::vector<std::string> keys = {"Plain",       "With Space", "Bracket]",           "-Dash",
                                         "Caf\xC3\xA9", "Semi;colon", std::string(255, 'k')};

  for (const std::string& key : keys) {
    for (std::size_t i = 0; i < strings.size(); ++i)
      hive_.WriteValue("Round", key, Numbered("s", i), TRegValue::String(strings[i]));
    for (std::size_t i = 0; i < numbers.size(); ++i)
      hive_.WriteValue("Round", key, Numbered("n", i), TRegValue::Integer(numbers[i]));
    for (std::size_t i = 0; i < names.size(); ++i)
      hive_.WriteValue("Round", key + "\\Names", names[i], TRegValue::String(names[i]));
  }

  const std::string text = vcl::ExportRegistryText(hive_);
  // With the tree gone, whatever the checks below find must have come from the text.
  ASSERT_TRUE(hive_.DeleteKey("Round"));
  ASSERT_FALSE(hive_.KeyExists("Round"));
  vcl::ImportRegistryText(hive_, text, "round.reg");

  // Equal text alone would miss a loss that both exports share, so the loops below also compare
  // the stored values with the original lists.
  EXPECT_EQ(vcl::ExportRegistryText(hive_), text);
  for (const std::string& key : keys) {
    EXPECT_EQ(hive_.ReadSubKeys("Round\\" + key), std::vector<std::string>{"Names"});
    for (std::size_t i = 0; i < strings.size(); ++i)
      EXPECT_EQ(hive_.ReadValue("Round", key, Numbered("s", i)), TRegValue::String(strings[i]))
          << key << " s" << i;
    for (std::size_t i = 0; i < numbers.size(); ++i)
      EXPECT_EQ(hive_.ReadValue("Round", key, Numbered("n", i)), TRegValue::Integer(numbers[i]));
    // Each value here holds its own name as data, so a name that was altered shows up as a
    // mismatch without looking it up. The size check catches names that merged or vanished.
    const auto values = hive_.ReadValues("Round\\" + key + "\\Names");
    ASSERT_EQ(values.size(), names.size());
    for (const auto& value : values) EXPECT_EQ(value.value, TRegValue::String(value.name));
  }
}

TEST_F(RegTextTest, ImportReadsWhatTheRegistryEditorWrites) {
  // Three starting states for the merge: a key the text deletes, a value it deletes with "=-", and
  // a value it does not mention, which must remain.
  hive_.WriteValue("App", "Old", "gone", TRegValue::String("x"));
  hive_.WriteValue("App", "", "Stale", TRegValue::String("x"));
  hive_.WriteValue("App", "", "Kept", TRegValue::String("kept"));
  // Covers looser input than the exporter writes: a blank line before the signature, CRLF ends,
  // comments, a dword with two digits, hex data continued over lines, spaces around names and
  // data, and a root key in lower case.
  const std::string text =
      "\r\n"
      "REGEDIT4\r\n"
      "; a comment\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\App]\r\n"
      "@=\"unnamed\"\r\n"
      "\"Count\"=dword:2A\r\n"
      "\"Binary\"=hex:00,ff,\\\r\n"
      "    41\r\n"
      "\"Text\"=hex(1):68,\\\r\n"
      "  69,00\r\n"
      "\"Stale\"=-\r\n"
      "  \"Spaced\" = \"around\"  \r\n"
      "[-HKEY_CURRENT_USER\\App\\Old]\r\n"
      "[hkey_current_user\\App\\New\\Deep]\r\n"
      "\"Empty\"=hex:\r\n";
  vcl::ImportRegistryText(hive_, text, "editor.reg");

  EXPECT_EQ(hive_.ReadValue("App", "", ""), TRegValue::String("unnamed"));
  EXPECT_EQ(hive_.ReadValue("App", "", "Count"), TRegValue::Integer(42));
  // The literal is split because "\xffA" would be read as a single hex escape. The length of 3
  // keeps the leading NUL, giving the bytes 00, ff and 41 that the text spreads over two lines.
  EXPECT_EQ(hive_.ReadValue("App", "", "Binary"), TRegValue::Binary(std::string("\0\xff"
                                                                                "A",
                                                                                3)));
  // The bytes 68,69,00 read back as "hi": the final NUL ends the string and is not part of it.
  EXPECT_EQ(hive_.ReadValue("App", "", "Text"), TRegValue::String("hi"));
  EXPECT_EQ(hive_.ReadValue("App", "", "Stale"), std::nullopt);
  EXPECT_EQ(hive_.ReadValue("App", "", "Kept"), TRegValue::String("kept"));
  EXPECT_EQ(hive_.ReadValue("App", "", "Spaced"), TRegValue::String("around"));
  EXPECT_FALSE(hive_.KeyExists("App\\Old"));
  EXPECT_EQ(hive_.ReadValue("App", "New\\Deep", "Empty"), TRegValue::Binary(""));
}

// Encodes UTF-8 text as UTF-16LE with a BOM.
std::string Utf16Le(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  // Appends one 16-bit unit, low byte first. The argument must be below 0x10000; larger code
  // points are split into two units by the caller.
  const auto unit = [&out](std::uint32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  };
  // Decodes one code point per pass; the step at the end of the body depends on the sequence
  // length. The input must be well-formed UTF-8, as the lead byte alone decides how many bytes are
  // read.
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    std::uint32_t code;
    int extra;
    if (c < 0x80) {
      code = c, extra = 0;
    } else if (c < 0xE0) {
      code = c & 0x1F, extra = 1;
    } else if (c < 0xF0) {
      code = c & 0x0F, extra = 2;
    } else {
      code = c & 0x07, extra = 3;
    }
    // Each continuation byte adds its low six bits. For C3 A9 the lead byte gives 3, and (3 << 6)
    // | 0x29 is 0xE9. The mask also removes the sign bits where char is signed.
    for (int k = 1; k <= extra; ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
    i += 1 + extra;
    // Code points above the 16-bit range become a surrogate pair. For 0x1F600 the remainder is
    // 0xF600; its upper bits 0x3D give D83D and its lower ten bits 0x200 give DE00.
    if (code >= 0x10000) {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
  }
  return out;
}

TEST_F(RegTextTest, ImportReadsUtf16LeAndUtf8WithAByteOrderMark) {
  // Mixes one, two and four byte sequences, so the key, name and data all need both a plain unit
  // above ASCII and a surrogate pair.
  const std::string cafe = "caf\xC3\xA9 \xF0\x9F\x98\x80";
  const std::string version5 =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Unicode\\" +
      cafe +
      "]\r\n"
      "\"" +
      cafe + "\"=\"" + cafe +
      "\"\r\n"
      // hex(1) in a version 5.00 text holds UTF-16LE: "h\u00e9" and a NUL unit.
      "\"Wide\"=hex(1):68,00,e9,00,00,00\r\n";
  vcl::ImportRegistryText(hive_, Utf16Le(version5), "wide.reg");
  EXPECT_EQ(hive_.ReadValue("Unicode", cafe, cafe), TRegValue::String(cafe));
  EXPECT_EQ(hive_.ReadValue("Unicode", cafe, "Wide"), TRegValue::String("h\xC3\xA9"));

  // Here the mark is the three-byte UTF-8 one, directly before the signature; it must be skipped
  // for REGEDIT4 to be recognized.
  vcl::ImportRegistryText(hive_, "\xEF\xBB\xBFREGEDIT4\n[HKEY_CURRENT_USER\\Bom]\n\"a\"=\"b\"\n",
                          "bom.reg");
  EXPECT_EQ(hive_.ReadValue("Bom", "", "a"), TRegValue::String("b"));
}

TEST_F(RegTextTest, ABadImportNamesSourceAndLineAndChangesNothing) {
  hive_.WriteValue("App", "", "Keep", TRegValue::String("original"));
  // The yardstick for all cases: the export after each failed import must equal this text.
  const std::string before = vcl::ExportRegistryText(hive_);
  // Every text first makes changes that must be undone.
  const std::string good =
      "REGEDIT4\n"
      "[HKEY_CURRENT_USER\\App]\n"
      "\"Keep\"=\"changed\"\n"
      "[-HKEY_CURRENT_USER\\App]\n"
      "[HKEY_CURRENT_USER\\Other]\n";
  // One faulty text, the line number the message must give, and a fragment its reason must
  // contain.
  struct Case {
    std::string text;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {good + "[HKEY_LOCAL_MACHINE\\Software]\n", 6, "HKEY_CURRENT_USER"},
      {good + "\"x\"=\"y\"\n\"z\"=\"unterminated\n", 7, "closing quote"},
      {good + "\"x\"=dword:123456789\n", 6, "dword"},
      {good + "\"x\"=dword:xyz\n", 6, "dword"},
      {good + "\"x\"=hex:0g\n", 6, "hex"},
      {good + "\"x\"=hex:41,\\\n  4142\n", 7, "hex"},
      {good + "\"x\"=hex(4):01,02\n", 6, "needs 4 bytes"},
      {good + "\"x\"=hex(b):01\n", 6, "needs 8 bytes"},
      {good + "\"x\"=hex(zz):00\n", 6, "in hex"},
      {good + "\"x\"=hex(123456789):00\n", 6, "1 to 8 hex digits"},
      {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex(7):61,00,00\n", 3,
       "UTF-16LE"},
      {good + "\"x\"=hex:41,\\\n", 6, "past the end"},
      {good + "\"x\"=\"a\\n\"\n", 6, "backslash"},
      {good + "\"x\" \"y\"\n", 6, "'='"},
      {good + "\"x\"=\"y\" trailing\n", 6, "after the closing quote"},
      {good + "\"x\"=unquoted\n", 6, "data"},
      {good + "just words\n", 6, "neither"},
      {good + "[HKEY_CURRENT_USER\\open\n", 6, "']'"},
      {good + "[-HKEY_CURRENT_USER]\n", 6, "cannot be deleted"},
      {good + "[HKEY_CURRENT_USER\\" + std::string(256, 'k') + "]\n", 6, "at most 255"},
      {good + "\"" + std::string(16384, 'n') + "\"=\"v\"\n", 6, "at most 16383"},
      {good + "[-HKEY_CURRENT_USER\\Other]\n\"x\"=\"y\"\n", 7, "follow a key"},
      {"REGEDIT5\n[HKEY_CURRENT_USER\\App]\n", 1, "REGEDIT4"},
      {"", 1, "REGEDIT4"},
      {"\xFE\xFF\0R", 1, "big-endian"},
      {"\xFF\xFE" + std::string("R\0\n\0\x00\xD8", 6), 2, "UTF-16LE"},
  };
  for (const Case& c : cases) {
    // Clipped because some texts contain names of thousands of characters.
    SCOPED_TRACE(c.text.substr(0, 120));
    // The place first, as editors jump to it.
    EXPECT_THAT([&] { vcl::ImportRegistryText(hive_, c.text, "bad.reg"); },
                ThrowsMessage<ERegistryException>(AllOf(
                    StartsWith(Numbered("bad.reg:", c.line) + ": Cannot "), HasSubstr(c.reason))));
    // Checked inside the loop, so each case also starts from the unchanged hive and a leftover is
    // blamed on the text that caused it.
    EXPECT_EQ(vcl::ExportRegistryText(hive_), before);
  }
}

// Every registry type survives import then export: the same text, byte for
// byte, and values of the right types.
TEST_F(RegTextTest, EveryValueTypeSurvivesImportThenExport) {
  // Already in the exporter's own form, with sorted names, lower case digits and full-width
  // dwords; otherwise the byte for byte comparison could not hold. A list ends each string with 00
  // and adds one more 00 at the end, so the empty list is a single 00.
  const std::string text =
      "REGEDIT4\n"
      "\n"
      "[HKEY_CURRENT_USER\\Types]\n"
      "\"Binary\"=hex:ff\n"
      "\"Dword\"=dword:0000002a\n"
      "\"Empty binary\"=hex:\n"
      "\"Empty list\"=hex(7):00\n"
      "\"Expand\"=hex(2):25,48,4f,4d,45,25,00\n"
      "\"Kind 100\"=hex(100):01,02\n"
      "\"List\"=hex(7):61,00,62,63,00,00\n"
      "\"None\"=hex(0):\n"
      "\"Qword\"=hex(b):00,00,00,00,01,00,00,00\n"
      "\"String\"=\"text\"\n"
      "\n";
  vcl::ImportRegistryText(hive_, text, "types.reg");
  EXPECT_EQ(vcl::ExportRegistryText(hive_, "Types"), text);

  // Dereferences the optional without a check, so it may be used just for names that the text
  // above defines.
  const auto read = [&](const char* name) { return *hive_.ReadValue("Types", "", name); };
  EXPECT_EQ(read("Binary"), TRegValue::Binary("\xff"));
  EXPECT_EQ(read("Expand"), TRegValue::ExpandString("%HOME%"));
  EXPECT_EQ(read("List"), TRegValue::MultiString({"a", "bc"}));
  EXPECT_EQ(read("List").Strings(), (std::vector<std::string>{"a", "bc"}));
  EXPECT_EQ(read("Empty list").Strings(), std::vector<std::string>{});
  // Quadwords are stored low byte first: the 01 is the fifth byte, which makes the value 1 << 32.
  EXPECT_EQ(read("Qword"), TRegValue::Int64(std::int64_t{1} << 32));
  // The number in parentheses is hexadecimal, so hex(100) is type 0x100 and not type 100.
  EXPECT_EQ(read("Kind 100"), TRegValue::Untyped(0x100, "\x01\x02"));
  EXPECT_EQ(read("None").RegistryType(), 0u);
  EXPECT_EQ(read("None").type, vcl::rdUnknown);
  // hex(N) of a type with a form of its own is that type.
  EXPECT_EQ(TRegValue::Untyped(4, std::string("\x2a\0\0\0", 4)), TRegValue::Integer(42));
  EXPECT_EQ(TRegValue::Untyped(3, "x"), TRegValue::Binary("x"));
}

// A store reads a value of another type as it reads a wrong type: strings
// and numbers convert as before, everything else gives the default.
TEST_F(RegTextTest, AStoreReadsOtherTypesAsAWrongType) {
  struct Case {
    TRegValue value;
    std::string as_string;
    std::int32_t as_integer;
  };
  // An Int64 converts to an integer when it fits: -7 does, but 1 << 40 is beyond 32 bits, so it
  // reads as text and yet gives the default -99 as a number. Binary, list and untyped data give
  // the defaults even though their bytes spell "12".
  const Case cases[] = {
      {TRegValue::ExpandString("12"), "12", 12},
      {TRegValue::Int64(-7), "-7", -7},
      {TRegValue::Int64(std::int64_t{1} << 40), "1099511627776", -99},
      {TRegValue::Binary("12"), "def", -99},
      {TRegValue::MultiString({"12"}), "def", -99},
      {TRegValue::Untyped(0x100, "12"), "def", -99},
  };
  vcl::TRegIniFile store("Typed");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.as_string);
    hive_.WriteValue("Typed", "", "v", c.value);
    // Confirms that the hive kept the value with its own type, so the conversions below are the
    // work of the store's reads.
    EXPECT_EQ(hive_.ReadValue("Typed", "", "v"), c.value);
    EXPECT_EQ(store.ReadString("", "v", "def"), c.as_string);
    EXPECT_EQ(store.ReadInteger("", "v", -99), c.as_integer);
  }
}

// In this form text is written as UTF-16, and so are the bytes inside hex data: a terminator takes
// two bytes, as in e9,00,0a,00,00,00 for an accented letter and a line break. Wide itself gets a
// heading although values were written just below it.
TEST_F(RegTextTest, AUnicodeExportIsReadableAndImportsBackExactly) {
  const std::string zoe = "Zo\xC3\xAB \xF0\x9F\x98\x80";
  hive_.WriteValue("Wide\\" + zoe, "", zoe, TRegValue::String(zoe));
  hive_.WriteValue("Wide\\" + zoe, "", "Lines", TRegValue::String("\xC3\xA9\n"));
  hive_.WriteValue("Wide\\" + zoe, "", "Expand", TRegValue::ExpandString("%A%"));
  hive_.WriteValue("Wide\\" + zoe, "", "List", TRegValue::MultiString({"a", "\xC3\xA9"}));
  hive_.WriteValue("Wide\\" + zoe, "", "Number", TRegValue::Integer(1));
  const vcl::TRegTextOptions unicode{true};
  const std::string exported = vcl::ExportRegistryText(hive_, "Wide", unicode);
  EXPECT_EQ(exported, Utf16Le("Windows Registry Editor Version 5.00\r\n"
                              "\r\n"
                              "[HKEY_CURRENT_USER\\Wide]\r\n"
                              "\r\n"
                              "[HKEY_CURRENT_USER\\Wide\\" +
                              zoe +
                              "]\r\n"
                              "\"Expand\"=hex(2):25,00,41,00,25,00,00,00\r\n"
                              "\"Lines\"=hex(1):e9,00,0a,00,00,00\r\n"
                              "\"List\"=hex(7):61,00,00,00,e9,00,00,00,00,00\r\n"
                              "\"Number\"=dword:00000001\r\n"
                              "\"" +
                              zoe + "\"=\"" + zoe +
                              "\"\r\n"
                              "\r\n"));

  // Taken in the default notation, so the comparison after the import checks the hive's content
  // independently of the Unicode writer.
  const std::string before = vcl::ExportRegistryText(hive_, "Wide");
  hive_.DeleteKey("Wide");
  vcl::ImportRegistryText(hive_, exported, "wide.reg");
  EXPECT_EQ(vcl::ExportRegistryText(hive_, "Wide"), before);

  // Bytes that are not UTF-8 have no Unicode form: refused, naming the value.
  hive_.WriteValue("Wide", "", "Raw", TRegValue::String("\xFF"));
  EXPECT_THAT(
      [&] { vcl::ExportRegistryText(hive_, "Wide", unicode); },
      ThrowsMessage<ERegistryException>(AllOf(HasSubstr("value \"Raw\""), HasSubstr("not UTF-8"))));
  // The default notation can carry the same value, since it writes the raw byte ff and the
  // terminator without converting them.
  EXPECT_NE(vcl::ExportRegistryText(hive_, "Wide").find("\"Raw\"=hex(1):ff,00"), std::string::npos);
}

// Files as the registry editor writes them for the current user, written
// here in its notation: they import, and export again without loss.
TEST_F(RegTextTest, RegistryFilesFromTheWildImport) {
  const std::string fixtures = STORE_FIXTURES;
  // Planted so that the deletions in the first file have something to remove; without these two
  // writes the checks for their absence would pass on an import that ignored deletions.
  hive_.WriteValue("Control Panel\\Desktop", "", "Gone", TRegValue::String("x"));
  hive_.WriteValue("Software\\Old Stuff", "", "x", TRegValue::String("x"));
  vcl::ImportRegistryText(hive_, testing_support::ReadFile(fixtures + "/hkcu_unicode.reg"),
                          "hkcu_unicode.reg");
  // Returns the optional itself, so a missing value fails a comparison instead of being
  // dereferenced, and an absence can be compared with nullopt.
  const auto read = [&](const std::string& key, const char* name) {
    return hive_.ReadValue(key, "", name);
  };
  EXPECT_EQ(read("Software\\7-Zip", "Path"), TRegValue::String("C:\\Program Files\\7-Zip\\"));
  EXPECT_EQ(read("Software\\7-Zip\\FM", "PanelPath0"),
            TRegValue::String("C:\\Users\\Zo\xC3\xAB\\Downloads\\"));
  EXPECT_EQ(read("Software\\7-Zip\\FM", "ListMode"), TRegValue::Integer(0x303));
  EXPECT_EQ(read("Software\\7-Zip\\FM", "Editor"),
            TRegValue::ExpandString("%SystemRoot%\\notepad.exe"));
  EXPECT_EQ(read("Software\\7-Zip\\FM", "Recent"), TRegValue::MultiString({"a.txt", "b.txt"}));
  EXPECT_EQ(read("Software\\7-Zip\\FM", "Installed"), TRegValue::Int64(0x019db1ded53e8000));
  EXPECT_EQ(read("Software\\7-Zip\\FM", "Marker"), TRegValue::Untyped(0, ""));
  EXPECT_EQ(read("Software\\7-Zip\\FM", "Note"), TRegValue::String("line\r\n2"));
  EXPECT_EQ(read("Control Panel\\Desktop", "Name With = Sign"), TRegValue::String("a=b"));
  EXPECT_EQ(read("Control Panel\\Desktop", "Gone"), std::nullopt);
  EXPECT_FALSE(hive_.KeyExists("Software\\Old Stuff"));

  vcl::ImportRegistryText(hive_, testing_support::ReadFile(fixtures + "/hkcu_regedit4.reg"),
                          "hkcu_regedit4.reg");
  EXPECT_EQ(read("Software\\Old App", "Dir"), TRegValue::ExpandString("%TEMP%\\old"));
  EXPECT_EQ(read("Software\\Old App", "List"), TRegValue::MultiString({"one", "two"}));

  // Both notations carry the whole hive back.
  for (const bool unicode : {false, true}) {
    // The default export serves as the reference in both passes, while text is the notation under
    // test. Comparing in one notation lets the same check cover both.
    const std::string all = vcl::ExportRegistryText(hive_);
    const std::string text = vcl::ExportRegistryText(hive_, "", vcl::TRegTextOptions{unicode});
    testing_support::TempDir dir;
    // A new hive in a new directory per pass, so the second notation cannot pass on values left by
    // the first. It is declared after dir and therefore destroyed before it.
    vcl::THive copy((dir / "copy.sqlite").string());
    vcl::ImportRegistryText(copy, text, "copy.reg");
    EXPECT_EQ(vcl::ExportRegistryText(copy), all) << "unicode " << unicode;
  }

  // A file that also holds keys of another root fails naming that line.
  const std::string before = vcl::ExportRegistryText(hive_);
  EXPECT_THAT(
      [&] {
        vcl::ImportRegistryText(hive_, testing_support::ReadFile(fixtures + "/hklm_mixed.reg"),
                                "hklm_mixed.reg");
      },
      ThrowsMessage<ERegistryException>(StartsWith("hklm_mixed.reg:6: Cannot ")));
  EXPECT_EQ(vcl::ExportRegistryText(hive_), before);
}

TEST_F(RegTextTest, AFailedImportDoesNotCreateTheHiveFile) {
  testing_support::TempDir dir;
  vcl::THive fresh((dir / "hive.sqlite").string());
  EXPECT_THROW(vcl::ImportRegistryText(fresh, "REGEDIT4\n[HKEY_USERS\\x]\n", "x.reg"),
               ERegistryException);
  // The check would also catch a file created by constructing the hive object, before the import
  // began.
  EXPECT_FALSE(std::filesystem::exists(dir / "hive.sqlite"));
}

TEST_F(RegTextTest, ExportOfAStoreShowsWhatTheStoreWrote) {
  vcl::TRegIniFile store("Software\\Acme\\Demo");
  store.WriteInteger("Window", "Left", 10);
  store.WriteString("Window", "Caption", "Main");
  // This overload takes no hive and must find the data the store has just written. The section
  // Window becomes a key below the store's path, and Caption precedes Left although it was written
  // second; 10 appears as 0000000a.
  EXPECT_EQ(vcl::ExportRegistryText("Software\\Acme\\Demo\\Window"),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Acme\\Demo\\Window]\n"
            "\"Caption\"=\"Main\"\n\"Left\"=dword:0000000a\n\n");
}

}  // namespace
