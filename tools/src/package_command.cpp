// inicontrols package PACKAGE [--icon OUT.ico]
//
// What a package declares about itself, read from its records without
// loading it or running any of its code.
#include <vcl/message.h>
#include <vcl/packages.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "command.h"
#include "json.h"
#include "terminal_text.h"
#include "tool_error.h"
#include "whole_file.h"

namespace inicontrols {

namespace {

// Filled by the parser and read by ShowPackage; an empty `icon` means that no icon file is to be
// written.
struct PackageOptions {
  std::string package;
  std::string icon;
  bool json = false;
};

const char* const kPackageFooter = R"(Examples:
  inicontrols package build/package/zanReg.so
  inicontrols package build/package/zanReg.so --json
  inicontrols package /usr/lib/zanReg.so --icon zanReg.ico)";

// The switch has no default: a kind that is none of the three leaves it and is shown as unknown
// with its number, so odd packages can still be described.
std::string KindName(vcl::TModuleKind kind) {
  switch (kind) {
    case vcl::mkPackage:
      return "package";
    case vcl::mkLibrary:
      return "library";
    case vcl::mkProgram:
      return "program";
  }
  return "unknown (" + std::to_string(static_cast<std::uint32_t>(kind)) + ")";
}

// Joins the names of the options that are set, in a fixed order, e.g. "design only, never build";
// an empty set gives "none".
std::string OptionsText(vcl::TPackageOptions options) {
  std::string text;
  auto add = [&](vcl::TPackageOption option, const char* name) {
    if (options.Contains(option)) text += (text.empty() ? "" : ", ") + std::string(name);
  };
  add(vcl::poDesignOnly, "design only");
  add(vcl::poRunOnly, "run only");
  add(vcl::poNeverBuild, "never build");
  return text.empty() ? "none" : text;
}

// Appends the unit's flags in brackets, e.g. "Name (main unit, package unit)"; a unit with neither
// flag is its bare name.
std::string UnitText(const vcl::TContainedUnit& unit) {
  std::string flags;
  if (unit.Flags.Contains(vcl::ufMainUnit)) flags = "main unit";
  if (unit.Flags.Contains(vcl::ufPackageUnit))
    flags += (flags.empty() ? "" : ", ") + std::string("package unit");
  return flags.empty() ? unit.Name : unit.Name + " (" + flags + ")";
}

// The mask keeps the value to 16 bits, so four digits and the terminator fit the buffer; 0x409
// becomes "0409".
std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFFu);
  return text;
}

// major.minor.release.build from the two halves of a fixed version.
std::string VersionText(std::uint32_t ms, std::uint32_t ls) {
  return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
         std::to_string(ls >> 16) + "." + std::to_string(ls & 0xFFFF);
}

// Keys and values read from the package pass through ForStdout before they are printed; the
// numbers are formatted here, the language in hexadecimal and the code page in decimal.
void PrintVersion(std::ostream& out, const vcl::TVersionInfo& version) {
  const vcl::TFixedFileInfo& fixed = version.Fixed;
  out << "Version:\n"
      << "  file version: " << VersionText(fixed.FileVersionMS, fixed.FileVersionLS) << '\n'
      << "  product version: " << VersionText(fixed.ProductVersionMS, fixed.ProductVersionLS)
      << '\n';
  for (const vcl::TTranslation& t : version.Translations)
    out << "  translation: language " << Hex4(t.Language) << ", code page " << t.CodePage << '\n';
  for (const vcl::TVersionStringTable& table : version.StringTables) {
    out << "  strings " << ForStdout(table.Key) << ":\n";
    for (const vcl::TVersionString& s : table.Strings)
      out << "    " << ForStdout(s.Key) << " = '" << ForStdout(s.Value) << "'\n";
  }
}

// Colours an image can show: its palette size, or 2^bits when it has no
// palette entry count.
std::string ColoursText(const vcl::TIconImage& image) {
  // A palette size stated by the image wins over the one worked out from its bit depth.
  if (image.ColorCount > 0) return std::to_string(image.ColorCount) + " colours";
  // The upper bound keeps the shift within a signed 32-bit long. A depth of 8 gives 256 colours
  // and 24 gives 16777216, while 0 or 32 falls through to "no palette".
  if (image.BitCount > 0 && image.BitCount < 31)
    return std::to_string(1L << image.BitCount) + " colours";
  return "no palette";
}

// Prints one line for each icon group, with the size of its whole .ico data, then one line for
// each image that ReadIconImages finds in that data.
void PrintIcons(std::ostream& out, const std::vector<vcl::TIconGroup>& icons) {
  out << "Icons:" << (icons.empty() ? " none" : "") << '\n';
  for (const vcl::TIconGroup& icon : icons) {
    out << "  " << ForStdout(icon.Name) << " (language " << Hex4(icon.Language) << ", "
        << icon.Ico.size() << " bytes)\n";
    for (const vcl::TIconImage& image : vcl::ReadIconImages(icon.Ico))
      out << "    " << image.Width << "x" << image.Height << ", " << ColoursText(image) << " ("
          << image.BitCount << " bits per pixel)\n";
  }
}

// Every heading is printed even when there is nothing under it, with "nothing", "none" or "(none)"
// saying so, which keeps the layout the same for all packages.
void PrintPackage(std::ostream& out, const vcl::TPackageInfo& info) {
  const vcl::TPackageDescription& d = info.Description;
  out << "File: " << info.File << '\n'
      << "Kind: " << KindName(d.Kind) << '\n'
      << "Options: " << OptionsText(d.Options) << '\n'
      << "Description: " << (d.Description.empty() ? "(none)" : ForStdout(d.Description)) << '\n'
      << "Requires:" << (d.Requires.empty() ? " nothing" : "") << '\n';
  for (const std::string& r : d.Requires) out << "  " << ForStdout(r) << '\n';
  out << "Contains:" << (d.Contains.empty() ? " nothing" : "") << '\n';
  for (const vcl::TContainedUnit& unit : d.Contains)
    out << "  " << ForStdout(UnitText(unit)) << '\n';
  // The version is optional, so it is dereferenced only after this test.
  if (info.Version)
    PrintVersion(out, *info.Version);
  else
    out << "Version: none\n";
  PrintIcons(out, info.Icons);
}

// Each item is quoted and escaped by JsonString; no items give "[]".
std::string JsonList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i > 0 ? ", " : "") + JsonString(items[i]);
  return out + "]";
}

// The same facts as PrintPackage, as one JSON object: lists for the
// options, requirements, units and icons, null for what is missing.
void PrintPackageJson(std::ostream& out, const vcl::TPackageInfo& info) {
  const vcl::TPackageDescription& d = info.Description;
  // Uses the same words and order as OptionsText, so a new option has to be added in both places.
  // With none set the JSON holds an empty list, not the word "none".
  std::vector<std::string> options;
  if (d.Options.Contains(vcl::poDesignOnly)) options.emplace_back("design only");
  if (d.Options.Contains(vcl::poRunOnly)) options.emplace_back("run only");
  if (d.Options.Contains(vcl::poNeverBuild)) options.emplace_back("never build");
  out << "{\"file\": " << JsonString(info.File) << ",\n \"kind\": " << JsonString(KindName(d.Kind))
      << ",\n \"options\": " << JsonList(options)
      << ",\n \"description\": " << (d.Description.empty() ? "null" : JsonString(d.Description))
      << ",\n \"requires\": " << JsonList(d.Requires) << ",\n \"contains\": [";
  // Here and in the loops below, a comma goes before every element but the first, so none trails
  // and an empty list stays valid JSON.
  for (std::size_t i = 0; i < d.Contains.size(); ++i) {
    const vcl::TContainedUnit& unit = d.Contains[i];
    std::vector<std::string> flags;
    if (unit.Flags.Contains(vcl::ufMainUnit)) flags.emplace_back("main unit");
    if (unit.Flags.Contains(vcl::ufPackageUnit)) flags.emplace_back("package unit");
    out << (i > 0 ? ", " : "") << "{\"name\": " << JsonString(unit.Name)
        << ", \"flags\": " << JsonList(flags) << "}";
  }
  out << "],\n \"version\": ";
  // The key is already written, so both branches must supply a value: an object, or null for a
  // package without a version.
  if (info.Version) {
    const vcl::TFixedFileInfo& fixed = info.Version->Fixed;
    out << "{\"file version\": "
        << JsonString(VersionText(fixed.FileVersionMS, fixed.FileVersionLS))
        << ", \"product version\": "
        << JsonString(VersionText(fixed.ProductVersionMS, fixed.ProductVersionLS))
        << ", \"translations\": [";
    for (std::size_t i = 0; i < info.Version->Translations.size(); ++i) {
      const vcl::TTranslation& t = info.Version->Translations[i];
      out << (i > 0 ? ", " : "") << "{\"language\": " << JsonString(Hex4(t.Language))
          << ", \"code page\": " << t.CodePage << "}";
    }
    // Unlike the lists around it, this is an object: each table's key maps to an object of its own
    // strings.
    out << "], \"strings\": {";
    for (std::size_t i = 0; i < info.Version->StringTables.size(); ++i) {
      const vcl::TVersionStringTable& table = info.Version->StringTables[i];
      out << (i > 0 ? ", " : "") << JsonString(table.Key) << ": {";
      for (std::size_t k = 0; k < table.Strings.size(); ++k)
        out << (k > 0 ? ", " : "") << JsonString(table.Strings[k].Key) << ": "
            << JsonString(table.Strings[k].Value);
      out << "}";
    }
    out << "}}";
  } else {
    out << "null";
  }
  out << ",\n \"icons\": [";
  for (std::size_t i = 0; i < info.Icons.size(); ++i) {
    const vcl::TIconGroup& icon = info.Icons[i];
    // "bytes" is the size of the group's whole .ico data, not of a single image.
    out << (i > 0 ? ", " : "") << "{\"name\": " << JsonString(icon.Name)
        << ", \"language\": " << JsonString(Hex4(icon.Language))
        << ", \"bytes\": " << icon.Ico.size() << ", \"images\": [";
    const std::vector<vcl::TIconImage> images = vcl::ReadIconImages(icon.Ico);
    for (std::size_t k = 0; k < images.size(); ++k)
      out << (k > 0 ? ", " : "") << "{\"width\": " << images[k].Width
          << ", \"height\": " << images[k].Height << ", \"bits per pixel\": " << images[k].BitCount
          << "}";
    out << "]}";
  }
  out << "]}\n";
}

// Checks and reads the package, then writes the icon, and prints the description last. When an
// icon is asked for and the package has none, the command therefore fails before any description
// is printed.
void ShowPackage(const PackageOptions& options) {
  RequireRegularFile(options.package, "package");
  vcl::TPackageInfo info = vcl::ReadPackageInfo(options.package);
  if (!options.icon.empty()) {
    if (info.Icons.empty())
      throw ToolError("Cannot write the icon of the package " +
                      vcl::QuoteForMessage(options.package) + " to " +
                      vcl::QuoteForMessage(options.icon) + ": the package" + " carries no icon");
    // The check above ensures there is a first group. The reference points into `info`, which must
    // outlive the write.
    const std::vector<std::uint8_t>& ico = info.Icons.front().Ico;
    // The length is passed explicitly because icon data can contain zero bytes, which would
    // otherwise end the text early.
    WriteOutput(options.icon,
                std::string_view(reinterpret_cast<const char*>(ico.data()), ico.size()), "icon");
  }
  if (options.json)
    PrintPackageJson(std::cout, info);
  else
    PrintPackage(std::cout, info);
}

}  // namespace

void AddPackageCommand(CLI::App& app, CommandAction& selected) {
  // Parsing writes into these options after this function has returned, and the stored action
  // reads them later still; the shared pointer captured by both lambdas keeps them alive. The
  // callback only selects the work and does none of it.
  auto options = std::make_shared<PackageOptions>();
  CLI::App* package =
      app.add_subcommand("package",
                         "Show what a package declares (description, units, version, icon) "
                         "without loading it");
  package->add_option("PACKAGE", options->package, "The package file, e.g. zanReg.so")->required();
  package->add_option("--icon", options->icon, "Write the package's first icon to this .ico file")
      ->type_name("OUT.ico");
  package->add_flag("--json", options->json, "Print a JSON object instead of text");
  package->footer(kPackageFooter);
  package->callback([options, &selected] { selected = [options] { ShowPackage(*options); }; });
}

}  // namespace inicontrols
