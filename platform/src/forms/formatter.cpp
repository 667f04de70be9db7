// Writes the tree of vcl/formtext.h as text.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "forms/string_literal.h"
#include "forms/text_writer.h"
#include "vcl/ascii.h"
#include "vcl/exceptions.h"
#include "vcl/formtext.h"

namespace vcl {

namespace forms {

namespace {

// Literal parts longer than this go on lines of their own, joined with `+`.
constexpr std::size_t kStringWidth = 64;
// Bytes of binary data per line (two hex digits each).
constexpr std::size_t kBinaryBytesPerLine = 32;

void AppendReal(std::string& out, double value) {
  if (!std::isfinite(value))
    throw EWriteError("Cannot write the float " + std::to_string(value) +
                      ": the notation has no infinite or undefined numbers");
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  out += text;
  // Keep it a float when read back, not an integer.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void AppendInteger(std::string& out, std::int64_t value) {
  // The longest 64-bit value takes 20 characters with its sign, so the buffer cannot run out.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendHex(std::string& out, std::string_view bytes) {
  for (char c : bytes) AppendHexByte(out, static_cast<unsigned char>(c), THexCase::Upper);
}

std::string_view ObjectKeyword(TFormObjectKind kind) {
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

void AppendOrderIndex(std::string& out, std::int64_t index) {
  out += '[';
  AppendInteger(out, index);
  out += ']';
}

void AppendOneLineProperties(std::string& out, const std::vector<TFormProperty>& properties,
                             bool unicode) {
  for (const TFormProperty& p : properties) {
    // The space goes before each property, so the result can directly follow `item` and be
    // followed by " end".
    out += ' ';
    out += p.name;
    out += " = ";
    AppendOneLine(out, p.value, unicode);
  }
}

// A set's or a list's elements on one line, between `open` and `close`.
void AppendOneLineElements(std::string& out, const std::vector<TFormValue>& elements, char open,
                           std::string_view separator, char close, bool unicode) {
  out += open;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) out += separator;
    AppendOneLine(out, elements[i], unicode);
  }
  out += close;
}

}  // namespace

// Recurses through elements and item properties, handing `unicode` down so that nested strings are
// quoted in the same way. A collection of one item with Width 5 comes out as <item Width = 5 end>.
void AppendOneLine(std::string& out, const TFormValue& value, bool unicode) {
  switch (value.kind) {
    case TFormValueKind::Integer:
      AppendInteger(out, value.integer);
      return;
    case TFormValueKind::Float:
      AppendReal(out, value.real);
      return;
    case TFormValueKind::String:
      // A width of 0 asks for a literal in one piece, which is why only the first part is used
      // when quoting is needed.
      if (!AppendPlainLiteral(out, value.text, 0))
        out += (unicode ? QuoteText(value.text, 0) : QuoteString(value.text, 0)).front();
      return;
    case TFormValueKind::Identifier:
      out += value.text;
      return;
    case TFormValueKind::Set:
      AppendOneLineElements(out, value.elements, '[', ", ", ']', unicode);
      return;
    case TFormValueKind::List:
      AppendOneLineElements(out, value.elements, '(', " ", ')', unicode);
      return;
    case TFormValueKind::Collection:
      out += '<';
      for (std::size_t i = 0; i < value.items.size(); ++i) {
        const TFormItem& item = value.items[i];
        if (i > 0) out += ' ';
        if (item.index) {
          AppendOrderIndex(out, *item.index);
          out += ' ';
        }
        out += "item";
        AppendOneLineProperties(out, item.properties, unicode);
        out += " end";
      }
      out += '>';
      return;
    case TFormValueKind::Binary:
      out += '{';
      AppendHex(out, value.text);
      out += '}';
      return;
  }
}

std::vector<std::string> TextWriter::Quote(std::string_view bytes, std::size_t width) const {
  return unicode_ ? QuoteText(bytes, width) : QuoteString(bytes, width);
}

// `written` is the source text from just after the `=`, its leading space included, so none is
// added here: " 5" gives "Width = 5".
void TextWriter::Written(std::string_view name, std::string_view written, int level) {
  Indent(level);
  out_ += name;
  out_ += " =";
  if (written.find('\r') == std::string_view::npos) {
    out_ += written;
  } else {
    // Line breaks as "\n", which the component writer turns into the file's.
    for (std::size_t i = 0; i < written.size(); ++i) {
      if (written[i] != '\r') {
        out_ += written[i];
      } else {
        out_ += '\n';
        // Steps over the second half of a "\r\n" pair, so it yields one break: "a\r\nb\rc" becomes
        // "a\nb\nc".
        if (i + 1 < written.size() && written[i + 1] == '\n') ++i;
      }
    }
  }
  out_ += '\n';
}

// Two spaces a level; a negative level would turn into a huge count in the cast.
void TextWriter::Indent(int level) { out_.append(static_cast<std::size_t>(level) * 2, ' '); }

// With a name and an index the line reads like "object A: TB [2]"; without a name the colon goes
// too, giving "object TB".
void TextWriter::BeginObject(TFormObjectKind kind, std::string_view name,
                             std::string_view class_name, const std::optional<std::int64_t>& index,
                             int level) {
  Indent(level);
  out_ += ObjectKeyword(kind);
  out_ += ' ';
  if (!name.empty()) {
    out_ += name;
    out_ += ": ";
  }
  out_ += class_name;
  if (index) {
    out_ += ' ';
    AppendOrderIndex(out_, *index);
  }
  out_ += '\n';
}

void TextWriter::EndObject(int level) {
  Indent(level);
  out_ += "end\n";
}

// Properties come before children, and each nested object is written one level deeper by the same
// method.
void TextWriter::Object(const TFormObject& object, int level) {
  BeginObject(object.kind, object.name, object.class_name, object.index, level);
  for (const TFormProperty& p : object.properties) Property(p.name, p.value, level + 1);
  for (const TFormObject& child : object.children) Object(child, level + 1);
  EndObject(level);
}

void TextWriter::Property(std::string_view name, const TFormValue& value, int level) {
  Indent(level);
  out_ += name;
  out_ += " =";
  // Strings are handled here and not in Value, because a literal in several parts must start on
  // the line after the `=`.
  if (value.kind == TFormValueKind::String) {
    out_ += ' ';
    // On false, nothing may have been appended: the code below counts on the space just written
    // still being the last character.
    if (!AppendPlainLiteral(out_, value.text, kStringWidth)) {
      std::vector<std::string> parts = Quote(value.text, kStringWidth);
      if (parts.size() == 1) {
        out_ += parts.front();
      } else {
        // Turns that space into the line break, so no blank is left at the end of the line before
        // the indented parts.
        out_.back() = '\n';
        Parts(parts, level + 1);
      }
    }
  } else {
    out_ += ' ';
    Value(value, level);
  }
  // Value and Parts leave their last line open, so this one break ends the property in each case.
  out_ += '\n';
}

// Literal parts on lines of their own at `level`, joined with `+`.
void TextWriter::Parts(const std::vector<std::string>& parts, int level) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The `+` stands at the end of the line before, which tells a reader that the literal goes on.
    if (i > 0) out_ += " +\n";
    Indent(level);
    out_ += parts[i];
  }
}

void TextWriter::StringParts(std::string_view bytes, int level) {
  const std::size_t start = out_.size();
  Indent(level);
  if (!AppendPlainLiteral(out_, bytes, kStringWidth)) {
    // Takes the indent back, since Parts indents the first part itself and would otherwise double
    // it.
    out_.resize(start);
    Parts(Quote(bytes, kStringWidth), level);
  }
}

// A value that starts where the text stands; `level` is the indent of the
// line it starts on. Lists, collections and binary data continue on lines
// of their own one level deeper.
void TextWriter::Value(const TFormValue& value, int level) {
  switch (value.kind) {
    case TFormValueKind::List:
      if (value.elements.empty()) {
        out_ += "()";
        return;
      }
      out_ += '(';
      // The break comes before each element, so the closing bracket follows the last one directly.
      // Integers 1 and 2 at level 1 give "(", then "1" and "2)" on lines indented by four spaces.
      for (const TFormValue& element : value.elements) {
        out_ += '\n';
        ListElement(element, level + 1);
      }
      out_ += ')';
      return;
    case TFormValueKind::Collection:
      if (value.items.empty()) {
        out_ += "<>";
        return;
      }
      out_ += '<';
      for (const TFormItem& item : value.items) {
        out_ += '\n';
        Indent(level + 1);
        if (item.index) {
          AppendOrderIndex(out_, *item.index);
          out_ += ' ';
        }
        out_ += "item\n";
        // Two levels deeper than the collection's own line, because `item` and its `end` already
        // stand one level in.
        for (const TFormProperty& p : item.properties) Property(p.name, p.value, level + 2);
        Indent(level + 1);
        out_ += "end";
      }
      out_ += '>';
      return;
    case TFormValueKind::Binary:
      if (value.text.empty()) {
        out_ += "{}";
        return;
      }
      out_ += '{';
      // Seventy bytes give lines of 32, 32 and 6; substr stops at the end of the data for the
      // last.
      for (std::size_t at = 0; at < value.text.size(); at += kBinaryBytesPerLine) {
        out_ += '\n';
        Indent(level + 1);
        AppendHex(out_, std::string_view(value.text).substr(at, kBinaryBytesPerLine));
      }
      out_ += '}';
      return;
    // The remaining kinds, sets among them, stay on one line however long they are.
    default:
      AppendOneLine(out_, value, unicode_);
      return;
  }
}

// StringParts writes its own indent, as a string may need several lines; other kinds are indented
// once here and continue from there.
void TextWriter::ListElement(const TFormValue& element, int level) {
  if (element.kind == TFormValueKind::String) {
    StringParts(element.text, level);
  } else {
    Indent(level);
    Value(element, level);
  }
}

}  // namespace forms

std::string FormatFormText(const TFormObject& root) {
  forms::TextWriter writer;
  writer.Object(root, 0);
  return writer.Take();
}

// Uses the one-line form throughout, so even lists, collections and binary data come out without
// line breaks, unlike in FormatFormText.
std::string FormatFormValue(const TFormValue& value) {
  std::string out;
  forms::AppendOneLine(out, value);
  return out;
}

}  // namespace vcl
