#include "store/reg_text_writer.h"

#include <cstdint>
#include <cstdio>

namespace vcl::store {

namespace {

// The registry editor keeps hex lines within 80 columns, '\' included.
constexpr std::size_t kHexLineLimit = 80;

bool FitsQuoted(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E) return false;
  }
  return true;
}

void AppendQuoted(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

void AppendHexList(std::string& out, std::size_t lineStart, const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool last = i + 1 == bytes.size();
    // Each byte takes "xx,"; the last needs no comma, every line may need '\'.
    if (out.size() - lineStart + 3 + 1 > kHexLineLimit) {
      out += "\\\n  ";
      lineStart = out.size() - 2;
    }
    const auto byte = static_cast<unsigned char>(bytes[i]);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
    if (!last) out += ',';
  }
}

void AppendValue(std::string& out, const TRegNamedValue& entry) {
  const std::size_t lineStart = out.size();
  if (entry.name.empty())
    out += '@';
  else
    AppendQuoted(out, entry.name);
  out += '=';
  const TRegValue& value = entry.value;
  if (value.type == rdInteger) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "dword:%08x", static_cast<std::uint32_t>(value.number));
    out += digits;
  } else if (FitsQuoted(value.text)) {
    AppendQuoted(out, value.text);
  } else {
    // As the registry editor does, the string's bytes and a terminating NUL.
    out += "hex(1):";
    AppendHexList(out, lineStart, value.text + '\0');
  }
  out += '\n';
}

}  // namespace

std::string FormatRegistryText(const std::vector<KeySnapshot>& keys) {
  std::string out = "REGEDIT4\n\n";
  for (const KeySnapshot& key : keys) {
    out += "[HKEY_CURRENT_USER";
    for (const std::string& name : key.names) {
      out += '\\';
      out += name;
    }
    out += "]\n";
    for (const TRegNamedValue& value : key.values) AppendValue(out, value);
    out += '\n';
  }
  return out;
}

}  // namespace vcl::store
