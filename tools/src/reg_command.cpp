// inicontrols reg export|import|get|set|delete
//
// The hive as text in the registry editor's export notation, and single
// values by key, section and item, as a store sees them.
#include <vcl/hive.h>
#include <vcl/message.h>
#include <vcl/regtext.h>
#include <vcl/sysutils.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "command.h"
#include "json.h"
#include "suggest.h"
#include "table.h"
#include "terminal_text.h"
#include "tool_error.h"
#include "unit_functions.h"
#include "whole_file.h"

namespace inicontrols {

namespace {

// One instance is shared by all the subcommands built on it: parsing fills the fields and the
// selected action reads them afterwards. A subcommand binds just the fields it needs, the others
// keep these defaults.
struct RegOptions {
  std::string key;
  std::string section;
  std::string item;
  // Tells an ITEM of '' (the unnamed value) from an ITEM left out; item is empty in both cases,
  // but Delete removes one value in the first and a whole section in the second.
  bool item_given = false;
  std::string value;
  bool integer = false;
  std::string file;
  std::string out;
  bool recursive = false;
  bool force = false;
  bool unicode = false;
  bool json = false;
  bool type = false;
};

const char* const kKeyNotes = R"(
KEY is a key path below the user's root, components separated by '\'; a
leading HKEY_CURRENT_USER\ (or HKCU\) is allowed. SECTION is a key path below
KEY ('' for KEY itself), ITEM a value name ('' for the unnamed value).
Exit status 3 when the hive, the key, the section or the item is missing.)";

const char* const kRegFooter = R"(Examples:
  inicontrols reg list 'Software\inicontrols\Example'
  inicontrols reg get 'Software\inicontrols\Example' User Name
  inicontrols reg set 'Software\inicontrols\Example' Appearance Theme 1 --integer
  inicontrols reg export 'Software\inicontrols\Example' -o example.reg
  inicontrols reg import example.reg
  inicontrols reg delete 'Software\inicontrols\Example' Editor
  inicontrols reg watch 'Software\inicontrols\Example')";

// The examples must end in a newline: the notes begin with one, and the two together make the
// blank line between them.
std::string Footer(const char* examples) {
  return std::string("Examples:\n") + examples + kKeyNotes;
}

const char* const kKeyHelp = "A key path below the user's root, e.g. Software\\Acme\\App";
const char* const kSectionHelp = "A key path below KEY ('' for KEY itself)";
const char* const kItemHelp = "A value name ('' for the unnamed value)";

// The roots of the registry that are not the current user's: the hive has
// none of them.
bool NamesAnotherRoot(const std::string& first) {
  // HKEY_CURRENT_USER matches here as well, so KeyPath has to test for it before it calls this
  // function.
  if (first.size() > 5 && vcl::SameText(first.substr(0, 5), "HKEY_")) return true;
  // Abbreviations are compared with the whole first component, so a key that merely begins with
  // one, such as HKLMTools, stays an ordinary key.
  for (const char* abbreviation : {"HKLM", "HKCR", "HKU", "HKCC", "HKDD", "HKPD"})
    if (vcl::SameText(first, abbreviation)) return true;
  return false;
}

// KEY without a leading root name, as the export notation writes it. Raises
// ToolError for a key under another root.
std::string KeyPath(const std::string& key) {
  // Without a backslash find gives npos and the whole key is the first component, so a bare HKCU
  // is recognised too.
  const std::string first = key.substr(0, key.find('\\'));
  // The separator stays in front: HKCU\Software becomes \Software, and HKCU alone becomes the
  // empty path, the root. Code that compares or prints the result must allow for that leading
  // backslash, as Components does by dropping empty parts.
  if (vcl::SameText(first, "HKEY_CURRENT_USER") || vcl::SameText(first, "HKCU"))
    return key.substr(first.size());
  if (NamesAnotherRoot(first))
    throw ToolError("Cannot use the key " + vcl::QuoteForMessage(key) +
                    ": it is not under HKEY_CURRENT_USER; the hive holds only the current user's "
                    "keys");
  return key;
}

// An empty section means the key itself, so no separator is added; otherwise the path would end in
// a backslash.
std::string SectionKey(const std::string& key, const std::string& section) {
  return section.empty() ? key : key + "\\" + section;
}

// Shows key and section as the user typed them, not as KeyPath rewrites them, so the message
// matches the command line.
std::string Where(const RegOptions& o) {
  return "section " + vcl::QuoteForMessage(o.section) + " of the key " +
         vcl::QuoteForMessage(o.key);
}

std::string InHive(const vcl::THive& hive) {
  return " in the hive " + vcl::QuoteForMessage(hive.GetFileName());
}

// Asks the file system without constructing a THive, so that a command can stop before it opens
// one. The error_code overload does not throw on a file system error; the answer is then false.
bool HiveFileExists() {
  std::error_code error;
  return std::filesystem::exists(vcl::HiveFileName(), error);
}

// "the hive "FILE" does not exist", raised as ToolNotFound after `what`.
[[noreturn]] void NoHive(const std::string& what) {
  // The text in front is expected to end in ": ", since the reason is appended directly to it.
  throw ToolNotFound(what + "the hive " + vcl::QuoteForMessage(vcl::HiveFileName()) +
                     " does not exist");
}

// The components of a key path, the empty ones left out.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  // The bound is inclusive, which also gives the empty path one harmless turn. \Software\\Acme
  // yields Software and Acme: the empty pieces before, between and after separators have to ==
  // from and are not stored.
  while (from <= path.size()) {
    std::size_t to = path.find('\\', from);
    if (to == std::string::npos) to = path.size();
    if (to > from) parts.push_back(path.substr(from, to - from));
    from = to + 1;
  }
  return parts;
}

// For a key path `below` `base` that does not exist: the nearest path that
// does, found by following the components down and replacing the first
// missing one with the nearest subkey's name, as a "; did you mean" (of
// `base` + the path when `whole`, else of the path below base alone). A
// path written with '/' instead of '\' is pointed out too.
std::string NearestKey(const vcl::THive& hive, const std::string& base, const std::string& below,
                       bool whole) {
  // Tried before the walk below, and offered only when the turned path really exists, because '/'
  // may also be part of a key's name.
  if (below.find('/') != std::string::npos) {
    std::string turned = below;
    std::replace(turned.begin(), turned.end(), '/', '\\');
    if (hive.KeyExists(base.empty() ? turned : base + "\\" + turned))
      return "; did you mean " +
             vcl::QuoteForMessage(whole && !base.empty() ? base + "\\" + turned : turned) +
             "? (key paths separate their components with '\\', not '/')";
  }
  // Two paths advance side by side: at is the full path used for lookups, shown is what the
  // message will print. When whole is false, shown starts empty, so the suggestion for a section
  // is relative to KEY and can be typed as SECTION.
  std::string at = base;
  std::string shown = whole ? base : std::string();
  const std::vector<std::string> parts = Components(below);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string next = at.empty() ? parts[i] : at + "\\" + parts[i];
    const auto join = [&](const std::string& part) {
      return shown.empty() ? part : shown + "\\" + part;
    };
    if (hive.KeyExists(next)) {
      at = next;
      shown = join(parts[i]);
      continue;
    }
    // Only the first missing component is replaced; those after it are appended unchecked. For
    // Software\Acmee\App, with Acme as the nearest subkey of Software, the suggestion is
    // Software\Acme\App, even if Acme has no App.
    if (std::optional<std::string> near = Nearest(parts[i], hive.ReadSubKeys(at))) {
      std::string path = join(*near);
      for (std::size_t k = i + 1; k < parts.size(); ++k) path += "\\" + parts[k];
      return "; did you mean " + vcl::QuoteForMessage(path) + "?";
    }
    // With no similar name at this level there is no parent in which to look for the deeper
    // components.
    break;
  }
  // Reached when no suggestion was found. A path with '/' and no '\' at all still gets the hint
  // about separators; in a mixed path the '/' may belong to a name.
  if (below.find('/') != std::string::npos && below.find('\\') == std::string::npos)
    return "; key paths separate their components with '\\', not '/'";
  return {};
}

// Raises ToolNotFound when a key other than the root is missing (or its
// hive): a key asked for that is not there is "not set", exit status 3.
void RequireKey(const vcl::THive& hive, const std::string& key, const std::string& what) {
  // A path of nothing but separators counts as the root too. It passes even when the hive file is
  // missing, so a caller that needs the file must check for it first, as List does.
  if (Components(key).empty()) return;  // the root is always there
  if (!hive.FileExists()) NoHive(what);
  if (!hive.KeyExists(key))
    throw ToolNotFound(what + "there is no such key" + InHive(hive) +
                       NearestKey(hive, "", key, true));
}

// The key and everything below it as JSON: one object per key, depth
// first, as the export notation orders them.
void ExportJson(const vcl::THive& hive, const std::string& key, std::string& out,
                const char*& separator) {
  // The separator is passed by reference through the whole recursion: it is the caller's "\n" for
  // the first object and ",\n" for each later one, whatever its depth.
  out += separator;
  separator = ",\n";
  out += "  {\"key\": " + JsonString(key) + ", \"values\": [";
  const char* comma = "";
  for (const vcl::TRegNamedValue& v : hive.ReadValues(key)) {
    out += comma;
    comma = ", ";
    out += "{\"name\": " + JsonString(v.name) + ", \"type\": \"" + TypeName(v.value.type) +
           "\", \"value\": " + JsonValue(v.value) + "}";
  }
  // The object is closed before the subkeys are visited, so they follow it as further elements of
  // one flat array instead of being nested in it.
  out += "]}";
  for (const std::string& sub : hive.ReadSubKeys(key))
    ExportJson(hive, key.empty() ? sub : key + "\\" + sub, out, separator);
}

// Builds the complete text first and writes it last, so an exception while the hive is read leaves
// the output untouched.
void Export(const RegOptions& o) {
  const std::string key = KeyPath(o.key);
  vcl::THive hive;
  RequireKey(hive, key, "Cannot export the key " + vcl::QuoteForMessage(o.key) + ": ");
  std::string text;
  if (o.json) {
    const char* separator = "\n";
    text = "[";
    const std::vector<std::string> parts = Components(key);
    std::string path;
    // Joins the components again so that the JSON shows clean paths: HKCU\Software arrives here as
    // \Software and is printed as Software. ExportJson then extends this path for the subkeys.
    for (const std::string& part : parts) path += (path.empty() ? "" : "\\") + part;
    ExportJson(hive, path, text, separator);
    // No case for an empty array is needed, as ExportJson writes at least the object of the
    // starting key.
    text += "\n]\n";
  } else {
    text = vcl::ExportRegistryText(hive, key, vcl::TRegTextOptions{o.unicode});
  }
  if (o.out.empty())
    std::cout << text;
  else
    WriteOutput(o.out, text, "registry text");
}

// The subkeys and values of one key, with their types.
void List(const RegOptions& o) {
  const std::string key = KeyPath(o.key);
  const std::string what = "Cannot list the key " + vcl::QuoteForMessage(o.key) + ": ";
  // RequireKey lets the root pass without looking at the file, so listing the root of a missing
  // hive is caught only here.
  if (!HiveFileExists()) NoHive(what);
  vcl::THive hive;
  RequireKey(hive, key, what);
  const std::vector<std::string> subkeys = hive.ReadSubKeys(key);
  const std::vector<vcl::TRegNamedValue> values = hive.ReadValues(key);
  if (o.json) {
    // The key appears as it was typed, including a leading HKCU\, unlike in the JSON of Export.
    std::string out = "{\"key\": " + JsonString(o.key) + ", \"subkeys\": [";
    for (std::size_t i = 0; i < subkeys.size(); ++i)
      out += (i > 0 ? ", " : "") + JsonString(subkeys[i]);
    out += "], \"values\": [";
    for (std::size_t i = 0; i < values.size(); ++i)
      out += std::string(i > 0 ? ", " : "") + "{\"name\": " + JsonString(values[i].name) +
             ", \"type\": \"" + TypeName(values[i].value.type) +
             "\", \"value\": " + JsonValue(values[i].value) + "}";
    std::cout << out << "]}\n";
    return;
  }
  // A subkey ends in '\\', the unnamed value is @, as the export notation
  // writes them.
  Table table({"NAME", "TYPE", "VALUE"});
  for (const std::string& sub : subkeys) table.AddRow({sub + "\\", "key", ""});
  for (const vcl::TRegNamedValue& v : values)
    table.AddRow({v.name.empty() ? "@" : v.name, TypeName(v.value.type), v.value.AsString()});
  table.Print(std::cout);
}

void Import(const RegOptions& o) {
  // The input is read in full before the hive is opened, so an unreadable file ends the command
  // without touching the hive.
  std::string text = ReadInput(o.file, "registry text");
  vcl::THive hive;
  vcl::ImportRegistryText(hive, text, o.file == "-" ? "<stdin>" : o.file);
}

// Says which of hive, key, section and item is missing, first to last,
// with the nearest name there is.
void Get(const RegOptions& o) {
  const std::string key = KeyPath(o.key);
  const std::string what =
      "Cannot read the item " + vcl::QuoteForMessage(o.item) + " in " + Where(o) + ": ";
  if (!HiveFileExists()) NoHive(what);
  vcl::THive hive;
  // The normal case needs this one lookup. The checks after it run only to explain a failure, and
  // they go from the outside in, because a missing key implies a missing section and item.
  if (std::optional<vcl::TRegValue> value = hive.ReadValue(key, o.section, o.item)) {
    // With both flags given, --json wins over --type, and its output holds the type anyway.
    if (o.json)
      std::cout << "{\"key\": " << JsonString(o.key) << ", \"section\": " << JsonString(o.section)
                << ", \"item\": " << JsonString(o.item) << ", \"type\": \"" << TypeName(value->type)
                << "\", \"value\": " << JsonValue(*value) << "}\n";
    else if (o.type)
      std::cout << TypeName(value->type) << '\n';
    else
      std::cout << ForStdout(value->AsString()) << '\n';
    return;
  }
  if (!hive.KeyExists(key))
    throw ToolNotFound(what + "there is no such key" + InHive(hive) +
                       NearestKey(hive, "", key, true));
  // For an empty section this asks about the key again, which was just found, so the search moves
  // on to the item.
  if (!hive.KeyExists(SectionKey(key, o.section)))
    throw ToolNotFound(what + "there is no such section" + InHive(hive) +
                       NearestKey(hive, key, o.section, false));
  // The names of the values that do exist in the section are the choices for the suggestion.
  std::vector<std::string> names;
  for (const vcl::TRegNamedValue& v : hive.ReadValues(SectionKey(key, o.section)))
    names.push_back(v.name);
  throw ToolNotFound(what + "there is no such item" + InHive(hive) + DidYouMean(o.item, names));
}

// The value arrives already converted, so a bad number for --integer has ended the command before
// a hive is opened here. Unlike Get, this does not ask whether the key or section exists.
void Set(const RegOptions& o, const vcl::TRegValue& value) {
  const std::string key = KeyPath(o.key);
  vcl::THive hive;
  hive.WriteValue(key, o.section, o.item, value);
}

// The keys (the key itself included) and values a recursive erase of `key`
// deletes.
void CountBelow(const vcl::THive& hive, const std::string& key, std::size_t& keys,
                std::size_t& values) {
  // Adds to the caller's counters, which must start at zero. A key with two values and one subkey
  // holding three values gives 2 keys and 5 values.
  ++keys;
  values += hive.ReadValues(key).size();
  // Joins without the test for an empty key that ExportJson has: Delete turns the root away before
  // it counts.
  for (const std::string& sub : hive.ReadSubKeys(key))
    CountBelow(hive, key + "\\" + sub, keys, values);
}

// Deleting what is not there succeeds: a reset is the same whether or not
// the value was ever set. A key with subkeys goes only with --recursive, and
// the root never: one slip would wipe every application's settings. A key
// with subkeys needs --force too (as dconf asks -f for a whole dir), and
// without it the message says how much would go.
void Delete(const RegOptions& o) {
  const std::string key = KeyPath(o.key);
  if (!HiveFileExists()) return;  // nothing to delete, and no hive to create
  vcl::THive hive;
  // Tests item_given rather than an empty item, so that ITEM '' deletes the unnamed value instead
  // of erasing the section. This branch ends before the root check, which guards only the erasing
  // of whole keys.
  if (o.item_given) {
    hive.DeleteValue(key, o.section, o.item);
    return;
  }
  const std::string section_key = SectionKey(key, o.section);
  // Holds for the empty path and for one made of backslashes alone, such as KEY 'HKCU\' with
  // SECTION ''. It comes before the flags are looked at, so --recursive --force cannot get past
  // it.
  if (section_key.find_first_not_of('\\') == std::string::npos)
    throw ToolError("Cannot erase " + Where(o) +
                    ": it is the root, which holds every application's settings; erase the "
                    "keys below it one by one, or remove the hive file " +
                    vcl::QuoteForMessage(hive.GetFileName()));
  const std::vector<std::string> subkeys = hive.ReadSubKeys(section_key);
  // Both flags are needed. With --force alone the first message below is raised, with --recursive
  // alone the second. The tree is counted only when the command is about to refuse.
  if (!subkeys.empty() && !(o.recursive && o.force)) {
    std::size_t keys = 0, values = 0;
    CountBelow(hive, section_key, keys, values);
    const std::string listed =
        std::to_string(subkeys.size()) + (subkeys.size() == 1 ? " subkey (" : " subkeys (") +
        vcl::QuoteForMessage(subkeys.front()) + (subkeys.size() > 1 ? ", ...)" : ")");
    const std::string would = "it would delete " + std::to_string(keys) +
                              (keys == 1 ? " key and " : " keys and ") + std::to_string(values) +
                              (values == 1 ? " value" : " values");
    if (!o.recursive)
      throw ToolError("Cannot erase " + Where(o) + ": it has " + listed + "; " + would +
                      "; add --recursive --force to erase it with everything below it");
    throw ToolError("Cannot erase " + Where(o) + " with everything below it: it has " + listed +
                    "; " + would + "; add --force (-f) to do so");
  }
  // A key without subkeys gets here with neither flag, whatever values it holds.
  hive.DeleteKey(section_key);
}

// VALUE as a 32-bit integer for --integer; a usage error otherwise.
vcl::TRegValue IntegerValue(const std::string& text) {
  std::int32_t number = 0;
  // from_chars accepts a minus sign but no plus, so a leading plus is stepped over. A lone "+" is
  // left in place and then fails to parse.
  const char* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(begin, end, number);
  // Comparing stop with end rejects trailing text: "12abc" parses as 12 but stops at the 'a'. A
  // number outside the range, such as 2147483648, is reported through error instead.
  if (text.empty() || error != std::errc() || stop != end)
    throw CLI::ValidationError(
        "VALUE", vcl::QuoteForMessage(text) + " is no 32-bit integer (for --integer)");
  return vcl::TRegValue::Integer(number);
}

using Action = void (*)(const RegOptions&);

// Adds a subcommand whose callback runs nothing itself: parsing only stores the action in
// selected, for the caller to run later. The lambdas hold the shared options and so keep them
// alive after AddRegCommand returns, but selected is captured by reference and must outlive the
// parsing.
CLI::App* Sub(CLI::App& reg, const std::string& name, const std::string& help,
              std::shared_ptr<RegOptions> options, CommandAction& selected, Action action,
              const char* examples) {
  CLI::App* sub = reg.add_subcommand(name, help);
  sub->footer(Footer(examples));
  sub->callback(
      [options, action, &selected] { selected = [options, action] { action(*options); }; });
  return sub;
}

}  // namespace

void AddRegCommand(CLI::App& app, CommandAction& selected) {
  // Several subcommands bind the same fields, for example json and key. That works because exactly
  // one subcommand is accepted per run, so only its options are filled in.
  auto o = std::make_shared<RegOptions>();
  CLI::App* reg = app.add_subcommand("reg",
                                     "Read and change the hive, in the registry "
                                     "editor's text notation");
  reg->require_subcommand(1);
  reg->footer(kRegFooter);

  CLI::App* list = Sub(*reg, "list", "Print the subkeys and values of a key, with their types", o,
                       selected, List,
                       "  inicontrols reg list 'Software\\inicontrols\\Example'\n"
                       "  inicontrols reg list 'Software\\inicontrols\\Example\\User' --json\n");
  list->add_option("KEY", o->key, kKeyHelp)->required();
  list->add_flag("--json", o->json, "Print a JSON object instead of a table");

  CLI::App* exp =
      Sub(*reg, "export", "Print a key and everything below it (default: all)", o, selected, Export,
          "  inicontrols reg export 'Software\\inicontrols\\Example' -o example.reg\n"
          "  inicontrols reg export 'Software\\inicontrols\\Example' --json\n");
  // Not required, unlike in the other subcommands that take a KEY: left out, the key stays empty
  // and Export starts at the root.
  exp->add_option("KEY", o->key, "The key to export (default: the user's root)");
  exp->add_option("-o,--output", o->out,
                  "Write to this file instead of standard output (- is standard output)")
      ->type_name("FILE");
  exp->add_flag("--unicode", o->unicode,
                "Write version 5.00 text in UTF-16LE, as the registry editor does, not REGEDIT4");
  exp->add_flag("--json", o->json,
                "Print a JSON array, one object per key with its typed values, instead");

  CLI::App* imp = Sub(*reg, "import", "Apply a registry text file to the hive, all or nothing", o,
                      selected, Import,
                      "  inicontrols reg import example.reg\n"
                      "  inicontrols reg export 'Software\\Old' | sed 's/Old/New/' | "
                      "inicontrols reg import -\n");
  imp->add_option("FILE", o->file, "The file to import; - reads standard input")->required();

  CLI::App* get = Sub(*reg, "get", "Print one value", o, selected, Get,
                      "  inicontrols reg get 'Software\\inicontrols\\Example' User Name\n"
                      "  inicontrols reg get 'Software\\inicontrols\\Example' Appearance Theme "
                      "--type\n"
                      "  inicontrols reg get 'Software\\inicontrols\\Example' Appearance Theme "
                      "--json\n");
  get->add_option("KEY", o->key, kKeyHelp)->required();
  get->add_option("SECTION", o->section, kSectionHelp)->required();
  get->add_option("ITEM", o->item, kItemHelp)->required();
  get->add_flag("--type", o->type, "Print the value's type (string, integer, ...) instead");
  get->add_flag("--json", o->json, "Print a JSON object with the type and the typed value");

  // Built without Sub, because its action needs the converted value as well as the options.
  CLI::App* set = reg->add_subcommand("set",
                                      "Store one value (a string, or with --integer a "
                                      "32-bit integer)");
  set->footer(
      Footer("  inicontrols reg set 'Software\\inicontrols\\Example' User Name 'Ada "
             "Lovelace'\n"
             "  inicontrols reg set 'Software\\inicontrols\\Example' Appearance Theme 1 "
             "--integer\n"));
  set->add_option("KEY", o->key, kKeyHelp)->required();
  set->add_option("SECTION", o->section, kSectionHelp)->required();
  set->add_option("ITEM", o->item, kItemHelp)->required();
  set->add_option("VALUE", o->value, "The text to store (with --integer: the number)")->required();
  set->add_flag("--integer", o->integer, "Store VALUE as an integer");
  // The conversion happens inside the parse callback, so that the ValidationError from
  // IntegerValue surfaces as a usage error of the command line. The action then carries its own
  // copy of the value.
  set->callback([o, &selected] {
    vcl::TRegValue value = o->integer ? IntegerValue(o->value) : vcl::TRegValue::String(o->value);
    selected = [o, value] { Set(*o, value); };
  });

  CLI::App* del = Sub(*reg, "delete",
                      "Delete one value, or without ITEM erase the section (with --recursive "
                      "also when it has subkeys); what is not there is no failure",
                      o, selected, Delete,
                      "  inicontrols reg delete 'Software\\inicontrols\\Example' User Name\n"
                      "  inicontrols reg delete 'Software\\inicontrols\\Example' Editor\n"
                      "  inicontrols reg delete 'Software\\inicontrols' Example -r -f\n");
  del->add_option("KEY", o->key, kKeyHelp)->required();
  del->add_option("SECTION", o->section, kSectionHelp)->required();
  // The option is kept because only its count can tell whether ITEM was given; the bound string is
  // empty both for '' and for no ITEM.
  CLI::Option* item = del->add_option("ITEM", o->item, kItemHelp);
  del->add_flag("-r,--recursive", o->recursive,
                "Erase the section also when it has subkeys, with everything below it (with "
                "--force)");
  del->add_flag("-f,--force", o->force,
                "With --recursive: erase a section that has subkeys; without it the command "
                "says what would go");
  // Replaces the callback that Sub installed. The count is known only once the arguments are
  // parsed, so it has to be read in here, before Delete runs.
  del->callback([o, item, &selected] {
    o->item_given = item->count() > 0;
    selected = [o] { Delete(*o); };
  });
}

}  // namespace inicontrols
