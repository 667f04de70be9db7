// inicontrols reg export|import|get|set|delete
//
// The hive as text in the registry editor's export notation, and single
// values by key, section and item, as a store sees them.
#include <vcl/hive.h>
#include <vcl/regtext.h>
#include <vcl/sysutils.h>

#include <charconv>
#include <iostream>
#include <memory>
#include <string>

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
};

const char* const kRegFooter = R"(Examples:
  inicontrols reg export 'Software\inicontrols\Example' -o example.reg
  inicontrols reg import example.reg
  inicontrols reg get 'Software\inicontrols\Example' User Name
  inicontrols reg set 'Software\inicontrols\Example' Appearance Theme 1 --integer
  inicontrols reg delete 'Software\inicontrols\Example' Editor

KEY is a key path below the user's root, components separated by '\'; a
leading HKEY_CURRENT_USER\ (or HKCU\) is allowed. SECTION is a key path below
KEY ('' for KEY itself), ITEM a value name ('' for the unnamed value).)";

const char* const kKeyHelp = "A key path below the user's root, e.g. Software\\Acme\\App";
const char* const kSectionHelp = "A key path below KEY ('' for KEY itself)";
const char* const kItemHelp = "A value name ('' for the unnamed value)";

// KEY without a leading root name, as the export notation writes it.
std::string KeyPath(const std::string& key) {
  for (std::string root : {"HKEY_CURRENT_USER", "HKCU"}) {
    if (key.size() >= root.size() && vcl::SameText(key.substr(0, root.size()), root) &&
        (key.size() == root.size() || key[root.size()] == '\\'))
      return key.substr(root.size());
  }
  return key;
}

std::string Where(const RegOptions& o) {
  return "section '" + o.section + "' of key '" + o.key + "'";
}

void Export(const RegOptions& o) {
  vcl::THive hive;
  std::string text = vcl::ExportRegistryText(hive, KeyPath(o.key));
  if (o.out.empty())
    std::cout << text;
  else
    WriteFileAtomically(o.out, text);
}

void Import(const RegOptions& o) {
  std::string text = ReadWholeFile(o.file);
  vcl::THive hive;
  vcl::ImportRegistryText(hive, text, o.file == "-" ? "<stdin>" : o.file);
}

void Get(const RegOptions& o) {
  vcl::THive hive;
  std::optional<vcl::TRegValue> value = hive.ReadValue(KeyPath(o.key), o.section, o.item);
  if (!value)
    throw ToolError("no item '" + o.item + "' in " + Where(o) + " (hive " + hive.GetFileName() +
                    ")");
  std::cout << value->AsString() << '\n';
}

void Set(const RegOptions& o, const vcl::TRegValue& value) {
  vcl::THive hive;
  hive.WriteValue(KeyPath(o.key), o.section, o.item, value);
}

void Delete(const RegOptions& o) {
  vcl::THive hive;
  const std::string key = KeyPath(o.key);
  if (o.item_given) {
    if (!hive.DeleteValue(key, o.section, o.item))
      throw ToolError("cannot delete item '" + o.item + "' in " + Where(o) +
                      ": there is no such item (hive " + hive.GetFileName() + ")");
    return;
  }
  const std::string section_key = o.section.empty() ? key : key + "\\" + o.section;
  if (!hive.DeleteKey(section_key))
    throw ToolError("cannot erase " + Where(o) + ": there is no such section (hive " +
                    hive.GetFileName() + ")");
}

// VALUE as a 32-bit integer for --integer; a usage error otherwise.
vcl::TRegValue IntegerValue(const std::string& text) {
  std::int32_t number = 0;
  const char* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(begin, end, number);
  if (text.empty() || error != std::errc() || stop != end)
    throw CLI::ValidationError("VALUE", "'" + text + "' is no 32-bit integer (for --integer)");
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
  exp->add_option("-o,--output", o->out, "Write to this file instead of standard output")
      ->type_name("FILE");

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

  CLI::App* del = Sub(*reg, "delete", "Delete one value, or without ITEM erase the section", o,
                      selected, Delete);
  del->add_option("KEY", o->key, kKeyHelp)->required();
  del->add_option("SECTION", o->section, kSectionHelp)->required();
  CLI::Option* item = del->add_option("ITEM", o->item, kItemHelp);
  del->callback([o, item, &selected] {
    o->item_given = item->count() > 0;
    selected = [o] { Delete(*o); };
  });
}

}  // namespace inicontrols
