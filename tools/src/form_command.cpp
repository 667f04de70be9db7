// inicontrols form FILE [--json]
//
// Shows the object tree of any form file with the parser layer alone: no
// package is loaded and no component is created, so classes this program
// does not have are fine.
#include <vcl/formtext.h>

#include <iostream>
#include <memory>
#include <string>

#include "command.h"
#include "json.h"
#include "whole_file.h"

namespace inicontrols {

namespace {

struct FormOptions {
  std::string file;
  bool json = false;
};

const char* const kFormFooter = R"(Examples:
  inicontrols form examples/settings.form
  inicontrols form other.form --json

Each object shows as NAME: CLASS, with its properties (values in the form
notation) and, indented below, its children.)";

// An inherited object Ok of class TButton with index 2 gives "inherited Ok: TButton [2]"; without
// a name it gives "inherited TButton [2]". The index is tested for presence and not for value, so
// an index of 0 still shows as "[0]".
std::string Heading(const vcl::TFormObject& object) {
  std::string text;
  if (object.kind == vcl::TFormObjectKind::Inherited) text = "inherited ";
  if (object.kind == vcl::TFormObjectKind::Inline) text = "inline ";
  if (!object.name.empty()) text += object.name + ": ";
  text += object.class_name;
  if (object.index) text += " [" + std::to_string(*object.index) + "]";
  return text;
}

// Recurses with `depth` as the nesting level, two spaces each. Properties are indented by one more
// step, so they line up with the headings of the children that follow them.
void PrintTree(std::ostream& out, const vcl::TFormObject& object, int depth) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  out << indent << Heading(object) << '\n';
  for (const vcl::TFormProperty& p : object.properties)
    out << indent << "  " << p.name << " = " << vcl::FormatFormValue(p.value) << '\n';
  for (const vcl::TFormObject& child : object.children) PrintTree(out, child, depth + 1);
}

const char* KindName(vcl::TFormObjectKind kind) {
  switch (kind) {
    case vcl::TFormObjectKind::Inherited:
      return "inherited";
    case vcl::TFormObjectKind::Inline:
      return "inline";
    // Leaves the switch for the return below, which also gives every path a result. Having no
    // default label lets a compiler warn when an enumerator is added and not handled here.
    case vcl::TFormObjectKind::Object:
      break;
  }
  return "object";
}

// {"kind", "name", "class", "index", "properties": [{"name", "value"}],
// "children": [...]}, values as text in the notation.
void PrintJson(std::ostream& out, const vcl::TFormObject& object, int depth) {
  const std::string in(static_cast<std::size_t>(depth) * 2, ' ');
  // The opening brace gets no indentation, since the caller has already written what stands before
  // it on the line; `in` indents the keys and the closing brace.
  out << "{\n"
      << in << "  \"kind\": " << JsonString(KindName(object.kind)) << ",\n"
      << in << "  \"name\": " << JsonString(object.name) << ",\n"
      << in << "  \"class\": " << JsonString(object.class_name) << ",\n";
  if (object.index) out << in << "  \"index\": " << *object.index << ",\n";
  out << in << "  \"properties\": [";
  // Written before each entry: a bare newline first, then ",\n", so no comma trails the last one.
  // With no entries nothing is written and the closing newline is dropped too, giving "[]".
  const char* separator = "\n";
  for (const vcl::TFormProperty& p : object.properties) {
    out << separator << in << "    {\"name\": " << JsonString(p.name)
        << ", \"value\": " << JsonString(vcl::FormatFormValue(p.value)) << '}';
    separator = ",\n";
  }
  out << (object.properties.empty() ? "" : "\n" + in + "  ") << "],\n";
  out << in << "  \"children\": [";
  separator = "\n";
  for (const vcl::TFormObject& child : object.children) {
    out << separator << in << "    ";
    // Two levels deeper, to match the four spaces just written: for a root at depth 0 the child's
    // braces stand at column 4 and its keys at column 6.
    PrintJson(out, child, depth + 2);
    separator = ",\n";
  }
  out << (object.children.empty() ? "" : "\n" + in + "  ") << "]\n" << in << '}';
}

void ShowForm(const FormOptions& options) {
  // The whole text is parsed before the first character is printed, so a form that fails to parse
  // leaves no partial tree.
  vcl::TFormObject root = vcl::ParseFormText(ReadInput(options.file, "form file"), options.file);
  if (options.json) {
    PrintJson(std::cout, root, 0);
    // PrintJson ends at the brace without a newline, because a nested object may be followed by a
    // comma; the outermost one gets its newline here.
    std::cout << '\n';
  } else {
    PrintTree(std::cout, root, 0);
  }
}

}  // namespace

void AddFormCommand(CLI::App& app, CommandAction& selected) {
  auto options = std::make_shared<FormOptions>();
  CLI::App* form = app.add_subcommand(
      "form", "Show the object tree of a form file without creating any component");
  form->add_option("FILE", options->file, "The form file")->required();
  form->add_flag("--json", options->json, "Print the tree as JSON");
  form->footer(kFormFooter);
  form->callback([options, &selected] { selected = [options] { ShowForm(*options); }; });
}

}  // namespace inicontrols
