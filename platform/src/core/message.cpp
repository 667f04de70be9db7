#include "vcl/message.h"

#include "vcl/ascii.h"
#include "vcl/component.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace {

void AppendEscapedByte(std::string& out, unsigned char byte) {
  out += "\\x";
  AppendHexByte(out, byte);
}

}  // namespace

std::string QuoteForMessage(std::string_view text, std::size_t max_bytes) {
  std::string out(1, '"');
  std::size_t at = 0;
  while (at < text.size()) {
    if (max_bytes != 0 && at >= max_bytes) {
      out.append("...\" (").append(std::to_string(text.size())).append(" bytes)");
      return out;
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text, at);
      if (length == 0) {
        AppendEscapedByte(out, byte);
        ++at;
      } else {
        out.append(text, at, length);
        at += length;
      }
      continue;
    }
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\0':
        out += "\\0";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F)
          AppendEscapedByte(out, byte);
        else
          out += static_cast<char>(byte);
    }
    ++at;
  }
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
  if (inner.substr(0, 7) == "Cannot ") {
    out.append(inner);
    if (!outcome.empty()) out.append("; ").append(outcome);
  } else {
    out.append("Cannot ").append(doing).append(": ").append(inner);
  }
  return out;
}

}  // namespace vcl
