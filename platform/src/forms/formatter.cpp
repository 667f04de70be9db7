// Writes the tree of vcl/formtext.h as text.
#include <charconv>
#include <cmath>
#include <string>

#include "forms/string_literal.h"
#include "vcl/ascii.h"
#include "vcl/exceptions.h"
#include "vcl/formtext.h"

namespace vcl {

namespace {

using forms::QuoteString;

// Literal parts longer than this go on lines of their own, joined with `+`.
constexpr std::size_t kStringWidth = 64;
// Bytes of binary data per line (two hex digits each).
constexpr std::size_t kBinaryBytesPerLine = 32;

std::string Indent(int level) { return std::string(static_cast<std::size_t>(level) * 2, ' '); }

std::string FormatReal(double value) {
  if (!std::isfinite(value))
    throw EWriteError("Cannot write the float " + std::to_string(value) +
                      ": the notation has no infinite or undefined numbers");
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  // Keep it a float when read back, not an integer.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string Hex(std::string_view bytes) {
  std::string out;
  for (char c : bytes) AppendHexByte(out, static_cast<unsigned char>(c), THexCase::Upper);
  return out;
}

std::string ObjectKeyword(TFormObjectKind kind) {
  switch (kind) {
    case TFormObjectKind::Object:
      return "object";
    case TFormObjectKind::Inherited:
      return "inherited";
    case TFormObjectKind::Inline:
      return "inline";
  }
  return "object";
}

std::string OrderIndex(const std::optional<std::int64_t>& index) {
  return index ? "[" + std::to_string(*index) + "]" : "";
}

// Values on one line: what FormatFormValue gives, and the parts of values
// that never span lines.
std::string OneLine(const TFormValue& value);

std::string OneLineProperties(const std::vector<TFormProperty>& properties) {
  std::string out;
  for (const TFormProperty& p : properties) out += " " + p.name + " = " + OneLine(p.value);
  return out;
}

std::string OneLine(const TFormValue& value) {
  switch (value.kind) {
    case TFormValueKind::Integer:
      return std::to_string(value.integer);
    case TFormValueKind::Float:
      return FormatReal(value.real);
    case TFormValueKind::String:
      return QuoteString(value.text, 0).front();
    case TFormValueKind::Identifier:
      return value.text;
    case TFormValueKind::Set: {
      std::string out = "[";
      for (std::size_t i = 0; i < value.elements.size(); ++i)
        out += (i > 0 ? ", " : "") + OneLine(value.elements[i]);
      return out + "]";
    }
    case TFormValueKind::List: {
      std::string out = "(";
      for (std::size_t i = 0; i < value.elements.size(); ++i)
        out += (i > 0 ? " " : "") + OneLine(value.elements[i]);
      return out + ")";
    }
    case TFormValueKind::Collection: {
      std::string out = "<";
      for (std::size_t i = 0; i < value.items.size(); ++i) {
        const TFormItem& item = value.items[i];
        out += (i > 0 ? " " : "") + (item.index ? OrderIndex(item.index) + " " : "") + "item" +
               OneLineProperties(item.properties) + " end";
      }
      return out + ">";
    }
    case TFormValueKind::Binary:
      return "{" + Hex(value.text) + "}";
  }
  return "";
}

// Writes whole form text: objects and their properties, one per line.
class TextWriter {
 public:
  std::string Take() { return std::move(out_); }

  void Object(const TFormObject& object, int level) {
    out_ += Indent(level) + ObjectKeyword(object.kind) + " ";
    out_ += object.name.empty() ? object.class_name : object.name + ": " + object.class_name;
    if (object.index) out_ += " " + OrderIndex(object.index);
    out_ += "\n";
    for (const TFormProperty& p : object.properties) Property(p, level + 1);
    for (const TFormObject& child : object.children) Object(child, level + 1);
    out_ += Indent(level) + "end\n";
  }

 private:
  void Property(const TFormProperty& property, int level) {
    out_ += Indent(level) + property.name + " =";
    const TFormValue& value = property.value;
    if (value.kind == TFormValueKind::String) {
      std::vector<std::string> parts = QuoteString(value.text, kStringWidth);
      if (parts.size() == 1) {
        out_ += " " + parts.front();
      } else {
        out_ += "\n";
        Parts(parts, level + 1);
      }
    } else {
      out_ += " ";
      Value(value, level);
    }
    out_ += "\n";
  }

  // Literal parts on lines of their own at `level`, joined with `+`.
  void Parts(const std::vector<std::string>& parts, int level) {
    for (std::size_t i = 0; i < parts.size(); ++i)
      out_ += (i > 0 ? " +\n" : "") + Indent(level) + parts[i];
  }

  // A value that starts where the text stands; `level` is the indent of the
  // line it starts on. Lists, collections and binary data continue on lines
  // of their own one level deeper.
  void Value(const TFormValue& value, int level) {
    switch (value.kind) {
      case TFormValueKind::List:
        if (value.elements.empty()) {
          out_ += "()";
          return;
        }
        out_ += "(";
        for (const TFormValue& element : value.elements) {
          out_ += "\n";
          ListElement(element, level + 1);
        }
        out_ += ")";
        return;
      case TFormValueKind::Collection:
        if (value.items.empty()) {
          out_ += "<>";
          return;
        }
        out_ += "<";
        for (const TFormItem& item : value.items) {
          out_ += "\n" + Indent(level + 1) + (item.index ? OrderIndex(item.index) + " " : "") +
                  "item\n";
          for (const TFormProperty& p : item.properties) Property(p, level + 2);
          out_ += Indent(level + 1) + "end";
        }
        out_ += ">";
        return;
      case TFormValueKind::Binary:
        if (value.text.empty()) {
          out_ += "{}";
          return;
        }
        out_ += "{";
        for (std::size_t at = 0; at < value.text.size(); at += kBinaryBytesPerLine)
          out_ += "\n" + Indent(level + 1) + Hex(value.text.substr(at, kBinaryBytesPerLine));
        out_ += "}";
        return;
      default:
        out_ += OneLine(value);
        return;
    }
  }

  void ListElement(const TFormValue& element, int level) {
    if (element.kind == TFormValueKind::String) {
      Parts(QuoteString(element.text, kStringWidth), level);
    } else {
      out_ += Indent(level);
      Value(element, level);
    }
  }

  std::string out_;
};

}  // namespace

std::string FormatFormText(const TFormObject& root) {
  TextWriter writer;
  writer.Object(root, 0);
  return writer.Take();
}

std::string FormatFormValue(const TFormValue& value) { return OneLine(value); }

}  // namespace vcl
