// inicontrols reg export|import|get|set|delete
//
// The hive as text in the registry editor's export notation, and single
// values by key, section and item, as a store sees them.
#include <vcl/hive.h>
#include <vcl/message.h>
#include <vcl/regtext.h>
#include <vcl/sysutils.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "command.h"
#include "tool_error.h"
#include "whole_file.h"

namespace inicontrols {

namespace {

struct RegOptions {
  std::string key;
  std::string section;
  std::string item;
  bool item_given = false;
  std::string value;
  bool integer = false;
  std::string file;
  std::string out;
  bool recursive = false;
  bool unicode = false;
};

const char* const kRegFooter = R"(Examples:
  inicontrols reg export 'Software\inicontrols\Example' -o example.reg
  inicontrols reg import example.reg
  inicontrols reg get 'Software\inicontrols\Example' User Name
  inicontrols reg set 'Software\inicontrols\Example' Appearance Theme 1 --integer
  inicontrols reg delete 'Software\inicontrols\Example' Editor

KEY is a key path below the user's root, components separated by '\'; a
leading HKEY_CURRENT_USER\ (or HKCU\) is allowed. SECTION is a key path below
KEY ('' for KEY itself), ITEM a value name ('' for the unnamed value).
reg get exits with 3 when the hive, the key, the section or the item is
missing.)";

const char* const kKeyHelp = "A key path below the user's root, e.g. Software\\Acme\\App";
const char* const kSectionHelp = "A key path below KEY ('' for KEY itself)";
const char* const kItemHelp = "A value name ('' for the unnamed value)";

// The roots of the registry that are not the current user's: the hive has
// none of them.
bool NamesAnotherRoot(const std::string& first) {
  if (first.size() > 5 && vcl::SameText(first.substr(0, 5), "HKEY_")) return true;
  for (const char* abbreviation : {"HKLM", "HKCR", "HKU", "HKCC", "HKDD", "HKPD"})
    if (vcl::SameText(first, abbreviation)) return true;
  return false;
}

// KEY without a leading root name, as the export notation writes it. Raises
// ToolError for a key under another root.
std::string KeyPath(const std::string& key) {
  const std::string first = key.substr(0, key.find('\\'));
  if (vcl::SameText(first, "HKEY_CURRENT_USER") || vcl::SameText(first, "HKCU"))
    return key.substr(first.size());
  if (NamesAnotherRoot(first))
    throw ToolError("Cannot use the key " + vcl::QuoteForMessage(key) +
                    ": it is not under HKEY_CURRENT_USER; the hive holds only the current user's "
                    "keys");
  return key;
}

std::string SectionKey(const std::string& key, const std::string& section) {
  return section.empty() ? key : key + "\\" + section;
}

std::string Where(const RegOptions& o) {
  return "section " + vcl::QuoteForMessage(o.section) + " of the key " +
         vcl::QuoteForMessage(o.key);
}

std::string InHive(const vcl::THive& hive) {
  return " in the hive " + vcl::QuoteForMessage(hive.GetFileName());
}

bool HiveFileExists() {
  std::error_code error;
  return std::filesystem::exists(vcl::HiveFileName(), error);
}

void Export(const RegOptions& o) {
  const std::string key = KeyPath(o.key);
  vcl::THive hive;
  std::string text = vcl::ExportRegistryText(hive, key, vcl::TRegTextOptions{o.unicode});
  if (o.out.empty())
    std::cout << text;
  else
    WriteOutput(o.out, text, "registry text");
}

void Import(const RegOptions& o) {
  std::string text = ReadInput(o.file, "registry text");
  vcl::THive hive;
  vcl::ImportRegistryText(hive, text, o.file == "-" ? "<stdin>" : o.file);
}

// Says which of hive, key, section and item is missing, first to last.
void Get(const RegOptions& o) {
  const std::string key = KeyPath(o.key);
  const std::string what =
      "Cannot read the item " + vcl::QuoteForMessage(o.item) + " in " + Where(o) + ": ";
  if (!HiveFileExists())
    throw ToolNotFound(what + "the hive " + vcl::QuoteForMessage(vcl::HiveFileName()) +
                       " does not exist");
  vcl::THive hive;
  if (std::optional<vcl::TRegValue> value = hive.ReadValue(key, o.section, o.item)) {
    std::cout << value->AsString() << '\n';
    return;
  }
  if (!hive.KeyExists(key)) throw ToolNotFound(what + "there is no such key" + InHive(hive));
  if (!hive.KeyExists(SectionKey(key, o.section)))
    throw ToolNotFound(what + "there is no such section" + InHive(hive));
  throw ToolNotFound(what + "there is no such item" + InHive(hive));
}

void Set(const RegOptions& o, const vcl::TRegValue& value) {
  const std::string key = KeyPath(o.key);
  vcl::THive hive;
  hive.WriteValue(key, o.section, o.item, value);
}

// Deleting what is not there succeeds: a reset is the same whether or not
// the value was ever set. A key with subkeys goes only with --recursive, and
// the root never: one slip would wipe every application's settings.
void Delete(const RegOptions& o) {
  const std::string key = KeyPath(o.key);
  if (!HiveFileExists()) return;  // nothing to delete, and no hive to create
  vcl::THive hive;
  if (o.item_given) {
    hive.DeleteValue(key, o.section, o.item);
    return;
  }
  const std::string section_key = SectionKey(key, o.section);
  if (section_key.find_first_not_of('\\') == std::string::npos)
    throw ToolError("Cannot erase " + Where(o) +
                    ": it is the root, which holds every application's settings; erase the "
                    "keys below it one by one, or remove the hive file " +
                    vcl::QuoteForMessage(hive.GetFileName()));
  if (!o.recursive) {
    const std::vector<std::string> subkeys = hive.ReadSubKeys(section_key);
    if (!subkeys.empty())
      throw ToolError("Cannot erase " + Where(o) + ": it has " + std::to_string(subkeys.size()) +
                      (subkeys.size() == 1 ? " subkey (" : " subkeys (") +
                      vcl::QuoteForMessage(subkeys.front()) +
                      (subkeys.size() > 1 ? ", ...)" : ")") +
                      "; add --recursive to erase it with everything below it");
  }
  hive.DeleteKey(section_key);
}

// VALUE as a 32-bit integer for --integer; a usage error otherwise.
vcl::TRegValue IntegerValue(const std::string& text) {
  std::int32_t number = 0;
  const char* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(begin, end, number);
  if (text.empty() || error != std::errc() || stop != end)
    throw CLI::ValidationError(
        "VALUE", vcl::QuoteForMessage(text) + " is no 32-bit integer (for --integer)");
  return vcl::TRegValue::Integer(number);
}

using Action = void (*)(const RegOptions&);

CLI::App* Sub(CLI::App& reg, const std::string& name, const std::string& help,
              std::shared_ptr<RegOptions> options, CommandAction& selected, Action action) {
  CLI::App* sub = reg.add_subcommand(name, help);
  sub->footer(kRegFooter);
  sub->callback(
      [options, action, &selected] { selected = [options, action] { action(*options); }; });
  return sub;
}

}  // namespace

void AddRegCommand(CLI::App& app, CommandAction& selected) {
  auto o = std::make_shared<RegOptions>();
  CLI::App* reg = app.add_subcommand("reg",
                                     "Read and change the hive, in the registry "
                                     "editor's text notation");
  reg->require_subcommand(1);
  reg->footer(kRegFooter);

  CLI::App* exp = Sub(*reg, "export", "Print a key and everything below it (default: all)", o,
                      selected, Export);
  exp->add_option("KEY", o->key, "The key to export (default: the user's root)");
  exp->add_option("-o,--output", o->out,
                  "Write to this file instead of standard output (- is standard output)")
      ->type_name("FILE");
  exp->add_flag("--unicode", o->unicode,
                "Write version 5.00 text in UTF-16LE, as the registry editor does, not REGEDIT4");

  CLI::App* imp = Sub(*reg, "import", "Apply a registry text file to the hive, all or nothing", o,
                      selected, Import);
  imp->add_option("FILE", o->file, "The file to import; - reads standard input")->required();

  CLI::App* get = Sub(*reg, "get", "Print one value", o, selected, Get);
  get->add_option("KEY", o->key, kKeyHelp)->required();
  get->add_option("SECTION", o->section, kSectionHelp)->required();
  get->add_option("ITEM", o->item, kItemHelp)->required();

  CLI::App* set = reg->add_subcommand("set",
                                      "Store one value (a string, or with --integer a "
                                      "32-bit integer)");
  set->footer(kRegFooter);
  set->add_option("KEY", o->key, kKeyHelp)->required();
  set->add_option("SECTION", o->section, kSectionHelp)->required();
  set->add_option("ITEM", o->item, kItemHelp)->required();
  set->add_option("VALUE", o->value, "The text to store (with --integer: the number)")->required();
  set->add_flag("--integer", o->integer, "Store VALUE as an integer");
  set->callback([o, &selected] {
    vcl::TRegValue value = o->integer ? IntegerValue(o->value) : vcl::TRegValue::String(o->value);
    selected = [o, value] { Set(*o, value); };
  });

  CLI::App* del = Sub(*reg, "delete",
                      "Delete one value, or without ITEM erase the section (with --recursive "
                      "also when it has subkeys); what is not there is no failure",
                      o, selected, Delete);
  del->add_option("KEY", o->key, kKeyHelp)->required();
  del->add_option("SECTION", o->section, kSectionHelp)->required();
  CLI::Option* item = del->add_option("ITEM", o->item, kItemHelp);
  del->add_flag("-r,--recursive", o->recursive,
                "Erase the section also when it has subkeys, with everything below it");
  del->callback([o, item, &selected] {
    o->item_given = item->count() > 0;
    selected = [o] { Delete(*o); };
  });
}

}  // namespace inicontrols
