// Form files as applications have them (fixtures/): forms of their own root
// classes, controls of other libraries, frames placed inline, inherited
// forms, fonts in two character sets, hex colours, CR LF line breaks and
// lines out of published order. Each loads leniently with the warnings it
// should give, is refused by a strict load where it should be, and is
// written back byte for byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "probe_components.h"
#include "vcl/vcl.h"

namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::ThrowsMessage;

std::string Fixture(const std::string& name) {
  return std::string(INICONTROLS_FORM_FIXTURES) + "/" + name;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Lenient {
  std::vector<std::string> warnings;
  std::unique_ptr<vcl::TComponent> root;
};

Lenient LoadLeniently(const std::string& text, const std::string& source = "<text>") {
  Lenient loaded;
  vcl::TFormReadOptions options;
  options.placeholders = true;
  options.source_name = source;
  options.warnings = &loaded.warnings;
  loaded.root = vcl::ReadFormText(text, options);
  return loaded;
}

template <class C>
C& Find(vcl::TComponent& root, const char* name) {
  auto* c = dynamic_cast<C*>(root.FindComponent(name));
  if (c == nullptr) throw std::runtime_error(std::string("no ") + name + " of that class");
  return *c;
}

struct FileCase {
  const char* file;
  const char* strict_refusal;  // after "path:"
  // Warnings the lenient load gives (among others the known classes may
  // give for the properties they do not publish yet).
  std::vector<std::string> warnings;
};

class FormFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(FormFiles, LoadLenientlyAreRefusedStrictlyAndWriteBackByteForByte) {
  const FileCase& c = GetParam();
  const std::string path = Fixture(c.file);
  const std::string text = Bytes(path);
  ASSERT_FALSE(text.empty()) << path;

  Lenient loaded = LoadLeniently(text, c.file);
  for (const std::string& warning : c.warnings) EXPECT_THAT(loaded.warnings, Contains(warning));
  for (const std::string& warning : loaded.warnings)
    EXPECT_THAT(warning, StartsWith(std::string(c.file) + ":")) << warning;
  EXPECT_EQ(vcl::WriteFormText(*loaded.root), text);
  // What was written loads again to the same text.
  EXPECT_EQ(vcl::WriteFormText(*LoadLeniently(vcl::WriteFormText(*loaded.root)).root), text);

  EXPECT_THAT([&] { vcl::ReadFormFile(path); },
              ThrowsMessage<vcl::EReadError>(StartsWith(path + ":" + c.strict_refusal)));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FormFiles,
    ::testing::Values(
        FileCase{"options_dialog.form", "1:20: Cannot find the class TOptionsDlg", {}},
        FileCase{"frame_inline.form",
                 "1:18: Cannot find the class TMainForm",
                 {"frame_inline.form:17:3: TAddressFrame AddressFrame is a frame placed inline "
                  "whose own form is not at hand; only the properties written here are loaded"}},
        FileCase{"inherited_form.form",
                 "1:24: Cannot find the class TCustomerDlg",
                 {"inherited_form.form:1:1: TCustomerDlg CustomerDlg is inherited from an "
                  "ancestor form that is not at hand; only the properties written here are "
                  "loaded"}},
        FileCase{"data_entry.form", "1:19: Cannot find the class TOrderForm", {}}),
    [](const auto& info) {
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

// The options dialog's strings read in their objects' character sets: the
// form's default (CP1252) for the general box, RUSSIAN_CHARSET for the box
// that sets it and the label that takes its parent's font.
TEST(FormFileText, CharactersFollowEachObjectsCharacterSet) {
  Lenient loaded = LoadLeniently(Bytes(Fixture("options_dialog.form")));
  vcl::TComponent& root = *loaded.root;
  EXPECT_EQ(Find<vcl::TLabel>(root, "CafeLabel").GetCaption(), "Caf\u00e9 name:");
  EXPECT_EQ(Find<vcl::TEdit>(root, "NameEdit").GetText(), "M\u00fcller");
  EXPECT_EQ(Find<vcl::TGroupBox>(root, "RussianBox").GetCaption(), "\u042f\u0437\u044b\u043a");
  EXPECT_EQ(Find<vcl::TLabel>(root, "LanguageLabel").GetCaption(),
            "\u0422\u0435\u043a\u0441\u0442");
  EXPECT_EQ(Find<vcl::TRadioGroup>(root, "Languages").GetItems().ToVector(),
            (std::vector<std::string>{"\u0420\u0443\u0441\u0441\u043a\u0438\u0439", "English"}));
}

// Changes are written where the lines stand, CR LF kept: a changed string
// by Unicode codes, a control moved to 0 keeps its line (bounds are always
// written). A form that gives its client size keeps writing that when its
// size changes.
TEST(FormFileText, ChangesAreWrittenInPlaceWithTheFilesLineBreaks) {
  Lenient loaded = LoadLeniently(Bytes(Fixture("options_dialog.form")));
  vcl::TComponent& root = *loaded.root;
  Find<vcl::TLabel>(root, "CafeLabel").SetCaption("Caf\u00e9 \u0438 name:");
  Find<vcl::TLabel>(root, "LanguageLabel").SetLeft(0);
  Find<vcl::TButton>(root, "CancelButton").SetCaption("Close");
  std::string text = vcl::WriteFormText(root);
  EXPECT_EQ(text.find("\r\n  Width ="), std::string::npos);
  dynamic_cast<vcl::TForm&>(root).SetWidth(500);
  text = vcl::WriteFormText(root);
  EXPECT_THAT(text, HasSubstr("  ClientHeight = 301\r\n  ClientWidth = 500\r\n"));
  EXPECT_EQ(text.find("\r\n  Width ="), std::string::npos);
  EXPECT_THAT(text, HasSubstr("      Caption = 'Caf'#0233' '#1080' name:'\r\n"));
  EXPECT_THAT(
      text, HasSubstr("    object LanguageLabel: TLabel\r\n      Left = 0\r\n      Top = 24\r\n"));
  EXPECT_THAT(text, HasSubstr("    Left = 329\r\n    Caption = 'Close'\r\n    Top = 268\r\n"));
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
  EXPECT_EQ(text.find(" \n"), std::string::npos);
  Lenient again = LoadLeniently(text);
  EXPECT_EQ(Find<vcl::TLabel>(*again.root, "CafeLabel").GetCaption(), "Caf\u00e9 \u0438 name:");
}

TEST(FormFileText, LinesKeptAsReadAreListedAndWarnedOfOncePerClass) {
  Lenient loaded = LoadLeniently(Bytes(Fixture("options_dialog.form")), "options.form");
  vcl::TComponent& root = *loaded.root;
  std::vector<std::string> kept;
  for (const vcl::TFormLine& line : vcl::KeptFormLines(Find<vcl::TEdit>(root, "NameEdit")))
    kept.push_back(line.name + " = " + line.text);
  EXPECT_THAT(kept, Contains("TextHint = 'Your name'"));
  // Each class is named in one warning, however many of its lines are kept.
  int edits = 0;
  for (const std::string& warning : loaded.warnings)
    if (warning.find("the class TEdit publishes no") != std::string::npos) ++edits;
  EXPECT_EQ(edits, 1);
  EXPECT_THAT(loaded.warnings,
              Contains(AllOf(StartsWith("options.form:"), HasSubstr("the class TEdit publishes no"),
                             HasSubstr("TextHint"))));
  // A stand-in's lines are its own and give no warning.
  EXPECT_THAT(loaded.warnings, Not(Contains(HasSubstr("TOptionsDlg"))));
}

TEST(FormFileText, InheritedAndInlineObjectsKeepTheirKeywordAndOrderIndex) {
  Lenient dialog = LoadLeniently(Bytes(Fixture("inherited_form.form")));
  auto& notes = Find<vcl::TGroupBox>(*dialog.root, "NotesBox");
  notes.SetCaption("Remarks");
  const std::string text = vcl::WriteFormText(*dialog.root);
  EXPECT_THAT(text, StartsWith("inherited CustomerDlg: TCustomerDlg\n"));
  EXPECT_THAT(text, HasSubstr("  inherited ButtonPanel: TPanel\n    Top = 159\n"
                              "    inherited OKButton: TButton\n"));
  EXPECT_THAT(text, HasSubstr("  object NotesBox: TGroupBox [2]\n"));
  EXPECT_THAT(text, HasSubstr("    Caption = 'Remarks'\n"));

  Lenient main = LoadLeniently(Bytes(Fixture("frame_inline.form")));
  auto& frame = Find<vcl::TPlaceholder>(*main.root, "AddressFrame");
  EXPECT_EQ(frame.FormClassName(), "TAddressFrame");
  EXPECT_EQ(Find<vcl::TEdit>(*main.root, "StreetEdit").GetParent(), &frame);
  EXPECT_EQ(Find<vcl::TEdit>(*main.root, "StreetEdit").GetText(), "Main Street 1");
  // Lines of newer designers are kept without a word.
  EXPECT_THAT(main.warnings, Not(Contains(HasSubstr("Explicit"))));
}

TEST(FormFileText, HandlersTheFormNamesAreListed) {
  Lenient loaded = LoadLeniently(Bytes(Fixture("data_entry.form")));
  std::vector<std::string> handlers;
  for (const vcl::TFormHandler& h : vcl::FormEventHandlers(*loaded.root))
    handlers.push_back(h.component + "." + h.event + " = " + h.method);
  EXPECT_THAT(handlers,
              ElementsAre("OrderForm.OnShow = FormShow", "NumberEdit.OnExit = NumberEditExit"));
}

// Font.Charset and ParentFont decide the code page of an object's 8-bit
// characters, resolved on the parsed tree (so also for stand-ins, and
// whatever the order of the lines); codes above 255, and codes written
// with four digits, are Unicode characters.
struct CharsetCase {
  const char* lines;    // the outer probe's lines
  const char* caption;  // the inner probe's Caption value as written
  const char* inner;    // the inner probe's other lines
  const char* expected;
};

class Charsets : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(Charsets, DecodeToUtf8AndWriteBackAsRead) {
  const CharsetCase& c = GetParam();
  const std::string text = std::string("object Outer: TProbe\n") + c.lines +
                           "  object Inner: TProbe\n    Caption = " + c.caption + "\n" + c.inner +
                           "  end\nend\n";
  Lenient loaded = LoadLeniently(text);
  EXPECT_EQ(Find<probes::TProbe>(*loaded.root, "Inner").GetCaption(), c.expected) << text;
  EXPECT_EQ(vcl::WriteFormText(*loaded.root), text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Charsets,
    ::testing::Values(
        CharsetCase{"", "'Caf'#233", "", "Caf\u00e9"},
        CharsetCase{"  Font.Charset = DEFAULT_CHARSET\n", "'Caf'#233", "", "Caf\u00e9"},
        CharsetCase{"  Font.Charset = RUSSIAN_CHARSET\n", "'Caf'#233", "", "Caf\u0439"},
        // The charset may follow the caption in the object.
        CharsetCase{"", "'Caf'#233", "    Font.Charset = RUSSIAN_CHARSET\n", "Caf\u0439"},
        CharsetCase{"  Font.Charset = 204\n", "'Caf'#233", "", "Caf\u0439"},
        CharsetCase{"  Font.Charset = RUSSIAN_CHARSET\n", "'Caf'#233", "    ParentFont = False\n",
                    "Caf\u00e9"},
        CharsetCase{"  Font.Charset = RUSSIAN_CHARSET\n", "'Caf'#233", "    ParentFont = True\n",
                    "Caf\u0439"},
        CharsetCase{"  Font.Charset = EASTEUROPE_CHARSET\n", "#232'esky'", "", "\u010desky"},
        CharsetCase{"  Font.Charset = GREEK_CHARSET\n", "#225", "", "\u03b1"},
        CharsetCase{"  Font.Charset = TURKISH_CHARSET\n", "#253", "", "\u0131"},
        CharsetCase{"  Font.Charset = SHIFTJIS_CHARSET\n", "#130#160", "", "\u3042"},
        CharsetCase{"  Font.Charset = MAC_CHARSET\n", "#142", "", "\u00e9"},
        CharsetCase{"  Font.Charset = OEM_CHARSET\n", "#130", "", "\u00e9"},
        CharsetCase{"  Font.Charset = HEBREW_CHARSET\n", "#224", "", "\u05d0"},
        // Quoted 8-bit bytes are in the code page too.
        CharsetCase{"  Font.Charset = RUSSIAN_CHARSET\n", "'\xc4\xe0'", "", "\u0414\u0430"},
        // Unicode codes, whatever the charset; beyond U+FFFF as a UTF-16 pair.
        CharsetCase{"  Font.Charset = RUSSIAN_CHARSET\n", "#1081#0233", "", "\u0439\u00e9"},
        CharsetCase{"", "#55357#56832", "", "\U0001F600"},
        // A string with a code above 255 takes its #128..#255 as codes too.
        CharsetCase{"  Font.Charset = RUSSIAN_CHARSET\n", "'Caf'#233#1081", "", "Caf\u00e9\u0439"},
        // A byte the code page has no character for.
        CharsetCase{"  Font.Charset = SHIFTJIS_CHARSET\n", "'a'#160'b'", "", "a\ufffdb"},
        // Parts joined with + decode as one string.
        CharsetCase{"  Font.Charset = RUSSIAN_CHARSET\n", "\n      'Caf' +\n      #233", "",
                    "Caf\u0439"}));

// A file saved as UTF-8 with a byte order mark has UTF-8 in its quotes.
TEST(FormFileText, AUtf8FileWithAByteOrderMarkHasUtf8InItsQuotes) {
  const std::string text =
      "\xEF\xBB\xBFobject Outer: TProbe\n  Font.Charset = RUSSIAN_CHARSET\n"
      "  Caption = 'Caf\xC3\xA9'#233\nend\n";
  Lenient loaded = LoadLeniently(text);
  EXPECT_EQ(dynamic_cast<probes::TProbe&>(*loaded.root).GetCaption(), "Caf\u00e9\u00e9");
  EXPECT_EQ(vcl::WriteFormText(*loaded.root), text);
}

// Values keep their spelling while unchanged; a changed one is written in
// the notation where its line stands, or left out at its default; a stored
// property the file did not give goes where published order puts it.
TEST(FormFileText, ValuesKeepTheirSpellingUntilChanged) {
  const std::string text =
      "object R: TProbe\n"
      "  Limit = lmSome\n"
      "  Count = $0000FF\n"
      "  Caption = 'a' +\n"
      "    'b'\n"
      "  Lines.Strings = (\n"
      "    'x'\n"
      "    'y')\n"
      "  OnClick = RClick\n"
      "end\n";
  Lenient loaded = LoadLeniently(text);
  auto& probe = dynamic_cast<probes::TProbe&>(*loaded.root);
  EXPECT_EQ(probe.GetCaption(), "ab");
  EXPECT_EQ(probe.GetCount(), 255);
  EXPECT_EQ(vcl::WriteFormText(probe), text);

  probe.SetCount(16);
  probe.SetLimit(0);
  probe.SetShade(probes::shDark);
  probe.SetEventMethod("OnClick", "Clicked");
  EXPECT_EQ(vcl::WriteFormText(probe),
            "object R: TProbe\n"
            "  Count = 16\n"
            "  Caption = 'a' +\n"
            "    'b'\n"
            "  Shade = shDark\n"
            "  Lines.Strings = (\n"
            "    'x'\n"
            "    'y')\n"
            "  OnClick = Clicked\n"
            "end\n");
}

// A strict load keeps the lines too, and still refuses a property the
// class does not publish; lines of newer designers are taken in both.
TEST(FormFileText, StrictLoadsRefuseUnknownLinesButNotDesignersOnes) {
  const std::string text = "object R: TProbe\n  ExplicitLeft = 3\n  Margins.Top = 2\nend\n";
  EXPECT_EQ(vcl::WriteFormText(*vcl::ReadFormText(text)), text);
  EXPECT_THAT([] { vcl::ReadFormText("object R: TProbe\n  Colour = 1\nend\n"); },
              ThrowsMessage<vcl::EReadError>(StartsWith(
                  "<text>:2:3: Cannot set \"Colour\" of TProbe R: the class TProbe has no "
                  "published property of that name")));
  Lenient loaded = LoadLeniently(
      "object R: TProbe\n  Colour = 1\n  object S: TProbe\n    Shape = 2\n    Colour = 3\n"
      "  end\nend\n");
  EXPECT_THAT(loaded.warnings,
              ElementsAre("<text>:2:3: the class TProbe publishes no Colour or Shape; its 3 lines "
                          "are kept as read and written back"));
  EXPECT_THAT(vcl::KeptFormLines(*loaded.root->FindComponent("S")), Not(IsEmpty()));
}

}  // namespace
