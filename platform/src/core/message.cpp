/*
 * Builds the text of messages: escaped and quoted strings, a component's class and name, and an
 * error nested in another. AppendEscaped does the escaping for both styles, passing UTF-8
 * sequences through whole and writing control characters and stray bytes as codes. QuoteForMessage
 * runs it in the Message style and uses its return value to tell whether the text was cut.
 */
#include "vcl/message.h"

#include "vcl/ascii.h"
#include "vcl/component.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace {

// A byte as \xnn (Message) or a code as \uXXXX (Json).
void AppendCode(std::string& out, unsigned code, TEscapeStyle style) {
  if (style == TEscapeStyle::Message) {
    out += "\\x";
    AppendHexByte(out, static_cast<unsigned char>(code));
  } else {
    out += "\\u";
    AppendHexByte(out, static_cast<unsigned char>(code >> 8U), THexCase::Upper);
    AppendHexByte(out, static_cast<unsigned char>(code), THexCase::Upper);
  }
}

// The escape of an ASCII character that has a short one in `style`, or
// nullptr.
const char* ShortEscape(char c, TEscapeStyle style) {
  const bool json = style == TEscapeStyle::Json;
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\0':
      return json ? nullptr : "\\0";
    case '\b':
      return json ? "\\b" : nullptr;
    case '\f':
      return json ? "\\f" : nullptr;
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      return nullptr;
  }
}

}  // namespace

// Returns how many bytes of `text` were consumed, which is less than its size only when the limit
// stopped it. `max_bytes` counts input bytes, not escaped output, and 0 means no limit.
std::size_t AppendEscaped(std::string& out, std::string_view text, TEscapeStyle style,
                          std::size_t max_bytes) {
  // A lone low surrogate stands for a byte that is no character in JSON.
  constexpr unsigned kStrayByteBase = 0xDC00;
  std::size_t at = 0;
  while (at < text.size()) {
    // Tested only between characters, so a sequence is never split: with a limit of 4, a
    // three-byte character starting at 3 is still written and the result is 6.
    if (max_bytes != 0 && at >= max_bytes) return at;
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text, at);
      if (length == 0) {
        AppendCode(out, style == TEscapeStyle::Json ? kStrayByteBase + byte : byte, style);
        ++at;
      } else {
        out.append(text, at, length);
        at += length;
      }
      continue;
    }
    if (const char* escape = ShortEscape(text[at], style))
      out += escape;
    else if (byte < 0x20 || byte == 0x7F)
      AppendCode(out, byte, style);
    else
      out += text[at];
    ++at;
  }
  return at;
}

std::string QuoteForMessage(std::string_view text, std::size_t max_bytes) {
  std::string out(1, '"');
  if (AppendEscaped(out, text, TEscapeStyle::Message, max_bytes) < text.size())
    out.append("...\" (").append(std::to_string(text.size())).append(" bytes)");
  else
    out += '"';
  return out;
}

std::string ComponentForMessage(const TComponent& component) {
  return ComponentForMessage(component.ClassName(), component.GetName());
}

std::string ComponentForMessage(std::string_view class_name, std::string_view name) {
  std::string out(class_name);
  out += ' ';
  out += name.empty() ? std::string_view("(unnamed)") : name;
  return out;
}

std::string NestedMessage(std::string_view doing, std::string_view inner,
                          std::string_view outcome) {
  std::string out;
  // An inner message that already begins with "Cannot " stands as it is, and `doing` is dropped,
  // so that the phrase is not doubled; `outcome` is used only here.
  if (inner.substr(0, 7) == "Cannot ") {
    out.append(inner);
    if (!outcome.empty()) out.append("; ").append(outcome);
  } else {
    out.append("Cannot ").append(doing).append(": ").append(inner);
  }
  return out;
}

}  // namespace vcl
