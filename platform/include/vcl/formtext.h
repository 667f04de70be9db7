// Form text, the parser layer: text to a tree of objects with raw property
// values, and such a tree back to text.
//
// This layer knows nothing of component classes: it reads and writes any
// well-formed form file, also one whose classes this program does not have.
// The loader in vcl/streaming.h builds components from the tree. The notation
// is described in docs/forms.md.
//
// Positions are 1-based; a column counts bytes from the start of its line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/export.h"

namespace vcl {

struct TFormPos {
  int line = 0;
  int column = 0;
};

enum class TFormValueKind {
  Integer,     // 12, -3, $1F
  Float,       // 1.5, -2e3
  String,      // 'text', #13#10, parts joined
  Identifier,  // True, alClient, Store, Other.Name
  Set,         // [a, b]
  List,        // ( value value ... )
  Collection,  // < item ... end ... >
  Binary,      // { 0A1B ... }
};

// "integer", "float", "string", ... for messages.
VCL_API std::string_view FormValueKindName(TFormValueKind kind);

struct TFormProperty;

// One item of a collection value: its optional order index and properties.
struct TFormItem {
  std::optional<std::int64_t> index;
  std::vector<TFormProperty> properties;
  TFormPos pos;  // of the `item` keyword (or of its `[index]`)
};

// A property value as written. Which members are used follows `kind`.
struct VCL_API TFormValue {
  TFormValueKind kind = TFormValueKind::Integer;
  TFormPos pos;                      // of the value's first character
  std::int64_t integer = 0;          // Integer
  double real = 0;                   // Float
  std::string text;                  // String: its bytes; Identifier: as written,
                                     // dots included; Binary: its bytes
  std::vector<TFormValue> elements;  // Set: identifiers or integers; List: values
  std::vector<TFormItem> items;      // Collection
  // Where the parser read the value: byte offsets in the text parsed, from
  // its first character up to (not including) the end of its last, `+`
  // joins and line breaks inside included. Both 0 for a value made in code.
  // The loader keeps the text of each line, so that an unchanged value is
  // written as the file wrote it ($00C0C0C0, clBtnFace, 'a' + 'b'), and
  // decodes a string's characters from it (docs/forms.md, "Text and
  // character sets").
  std::uint32_t begin = 0;
  std::uint32_t end = 0;

  static TFormValue Int(std::int64_t value);
  static TFormValue Real(double value);
  static TFormValue Str(std::string bytes);
  static TFormValue Ident(std::string name);
  static TFormValue SetOf(std::vector<std::string> names);
  static TFormValue ListOf(std::vector<TFormValue> values);
  static TFormValue Bytes(std::string bytes);
};

struct TFormProperty {
  std::string name;  // dotted, e.g. "Items.Strings"
  TFormValue value;
  TFormPos pos;  // of the name
  // Where the line lies in the text parsed (see TFormValue::begin): its
  // name's first byte, and the byte right after its `=`; the line ends where
  // its value does. Both 0 for a property made in code.
  std::uint32_t begin = 0;
  std::uint32_t after_equals = 0;
};

enum class TFormObjectKind { Object, Inherited, Inline };

// An object: `object Name: TClass [index]`, its properties, its children.
struct TFormObject {
  TFormObjectKind kind = TFormObjectKind::Object;
  std::string name;  // empty for an unnamed object
  std::string class_name;
  std::optional<std::int64_t> index;
  std::vector<TFormProperty> properties;  // in file order
  std::vector<TFormObject> children;      // in file order
  TFormPos pos;                           // of the keyword
  TFormPos name_pos;                      // of the name (the class name when unnamed)
  TFormPos class_pos;                     // of the class name
};

// Parses a whole form file: exactly one root object, then only white space.
// Raises EReadError "source:line:column: what" for bad syntax (what was
// expected, what was found), for an unexpected end of the text, and for a
// text of 4 GiB or more (offsets in the tree are 32-bit).
VCL_API TFormObject ParseFormText(std::string_view text, const std::string& source_name = "<text>");

// Parses one value as it would follow `=`; the text must hold that value and
// nothing else. Raises EReadError as ParseFormText does.
VCL_API TFormValue ParseFormValue(std::string_view text, const std::string& source_name = "<text>");

// Writes the tree in the notation: two spaces of indent per level, one
// property per line, long strings split with `+`, lists, collections and
// binary data over several lines. Ends with a line break. The text parses
// back to an equal tree (positions aside; integers written in decimal).
// Names are written as they stand. Raises EWriteError for a float that is
// infinite or not a number, which the notation cannot hold.
VCL_API std::string FormatFormText(const TFormObject& root);

// Writes one value on a single line (no `+` splits); it parses back with
// ParseFormValue to an equal value. Raises EWriteError as FormatFormText.
VCL_API std::string FormatFormValue(const TFormValue& value);

}  // namespace vcl
