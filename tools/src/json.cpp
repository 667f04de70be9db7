#include "json.h"

#include <cstdio>

#include "vcl/sysutils.h"

namespace inicontrols {

namespace {

void AppendEscape(std::string& out, unsigned code) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\u%04X", code);
  out += escaped;
}

}  // namespace

std::string JsonValue(const vcl::TRegValue& value) {
  switch (value.type) {
    case vcl::rdInteger:
      return std::to_string(value.number);
    case vcl::rdInt64:
      return std::to_string(value.number64);
    case vcl::rdMultiString: {
      std::string list = "[";
      for (const std::string& s : value.Strings())
        list += (list.size() > 1 ? ", " : "") + JsonString(s);
      return list + "]";
    }
    default:
      return JsonString(value.AsString());
  }
}

bool IsValidUtf8(std::string_view text) {
  return vcl::FindInvalidUtf8(text) == std::string_view::npos;
}

std::string JsonString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    const std::size_t length = vcl::Utf8SequenceLength(text, i);
    if (length == 0) {
      // A byte that is no character: U+DC00 + byte, a lone low surrogate,
      // which no text holds (the "surrogateescape" convention), so that it
      // cannot pass for a real character and the bytes can be recovered.
      AppendEscape(out, 0xDC00u + byte);
      ++i;
      continue;
    }
    if (length > 1) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    ++i;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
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
          AppendEscape(out, byte);
        else
          out += c;
    }
  }
  out += '"';
  return out;
}

}  // namespace inicontrols
