#include "store/reg_text_writer.h"

#include <cstdint>
#include <cstdio>

#include "store/key_path.h"
#include "store/store_error.h"
#include "store/text_encoding.h"
#include "vcl/ascii.h"
#include "vcl/exceptions.h"
#include "vcl/message.h"

namespace vcl::store {

namespace {

// The registry editor keeps hex lines within 80 columns, '\' included.
constexpr std::size_t kHexLineLimit = 80;

class RegTextWriter {
 public:
  explicit RegTextWriter(bool unicode) : unicode_(unicode) {}

  std::string Write(const std::vector<KeySnapshot>& keys) {
    out_ = unicode_ ? "Windows Registry Editor Version 5.00\n\n" : "REGEDIT4\n\n";
    for (const KeySnapshot& key : keys) {
      key_path_ = "HKEY_CURRENT_USER";
      for (const std::string& name : key.names) {
        Importable([&] { CheckKeyName(name); });
        (key_path_ += '\\') += name;
      }
      if (unicode_) CheckUtf8(key_path_, "the key " + QuoteForMessage(key_path_, 400));
      out_ += '[';
      out_ += key_path_;
      out_ += "]\n";
      for (const TRegNamedValue& value : key.values) AppendValue(value);
      out_ += '\n';
    }
    if (!unicode_) return std::move(out_);
    // CRLF, then UTF-16LE with its BOM; the text is known to be UTF-8 now.
    std::string crlf;
    crlf.reserve(out_.size() + out_.size() / 16);
    for (const char c : out_) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    std::string utf16;
    Utf8ToUtf16Le(crlf, utf16);
    return "\xFF\xFE" + utf16;
  }

 private:
  void CheckUtf8(const std::string& text, const std::string& what) const {
    std::string ignored;
    if (!Utf8ToUtf16Le(text, ignored))
      throw ERegistryException("Cannot export " + what +
                               " as Unicode registry text: it holds bytes that are not UTF-8, "
                               "which such text cannot carry; export it as REGEDIT4 text instead");
  }

  // A name that an import would refuse (a NUL or line break, or too long:
  // only a hive changed by another program holds one) is not written, so
  // that every export imports again.
  template <class Check>
  void Importable(Check check) const {
    try {
      check();
    } catch (const ERegistryException& error) {
      throw ERegistryException(std::string(error.what()) +
                               "; registry text cannot carry it, so the hive cannot be exported");
    }
  }

  std::string Describe(const std::string& name) const {
    return (name.empty() ? std::string("the unnamed value") : "the value " + QuoteName(name)) +
           " of key " + QuoteForMessage(key_path_, 400);
  }

  // Text that can stand between quotes: printable ASCII in REGEDIT4, any
  // UTF-8 without control characters in Unicode text.
  bool FitsQuoted(const std::string& text) const {
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7F || (byte > 0x7E && !unicode_)) return false;
    }
    return true;
  }

  void AppendQuoted(const std::string& text) {
    out_ += '"';
    for (const char c : text) {
      if (c == '\\' || c == '"') out_ += '\\';
      out_ += c;
    }
    out_ += '"';
  }

  void AppendHexList(std::size_t line_start, const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const bool last = i + 1 == bytes.size();
      // Each byte takes "xx,"; the last needs no comma, every line may need '\'.
      if (out_.size() - line_start + 3 + 1 > kHexLineLimit) {
        out_ += "\\\n  ";
        line_start = out_.size() - 2;
      }
      AppendHexByte(out_, static_cast<unsigned char>(bytes[i]));
      if (!last) out_ += ',';
    }
  }

  // A string's bytes as the text's hex(N) lists hold them: the bytes and a
  // NUL in REGEDIT4, UTF-16LE code units and a NUL unit in Unicode text.
  std::string Terminated(const std::string& text, const std::string& name) const {
    if (!unicode_) return text + '\0';
    std::string utf16;
    if (!Utf8ToUtf16Le(text, utf16)) CheckUtf8(text, Describe(name));
    return utf16.append(2, '\0');
  }

  void AppendTyped(std::size_t line_start, std::uint32_t kind, const std::string& bytes) {
    char prefix[24];
    if (kind == 3)
      std::snprintf(prefix, sizeof prefix, "hex:");
    else
      std::snprintf(prefix, sizeof prefix, "hex(%x):", kind);
    out_ += prefix;
    AppendHexList(line_start, bytes);
  }

  void AppendValue(const TRegNamedValue& entry) {
    const std::size_t line_start = out_.size();
    Importable([&] { CheckValueName(entry.name); });
    if (unicode_) CheckUtf8(entry.name, Describe(entry.name));
    if (entry.name.empty())
      out_ += '@';
    else
      AppendQuoted(entry.name);
    out_ += '=';
    const TRegValue& value = entry.value;
    switch (value.type) {
      case rdInteger: {
        char digits[16];
        std::snprintf(digits, sizeof digits, "dword:%08x",
                      static_cast<std::uint32_t>(value.number));
        out_ += digits;
        break;
      }
      case rdString:
        if (FitsQuoted(value.text) && (!unicode_ || Utf8ToUtf16Le(value.text, scratch_)))
          AppendQuoted(value.text);
        else
          AppendTyped(line_start, 1, Terminated(value.text, entry.name));
        break;
      case rdExpandString:
        AppendTyped(line_start, 2, Terminated(value.text, entry.name));
        break;
      case rdMultiString: {
        std::string bytes;
        for (const std::string& string : value.Strings()) bytes += Terminated(string, entry.name);
        bytes += unicode_ ? std::string(2, '\0') : std::string(1, '\0');
        AppendTyped(line_start, 7, bytes);
        break;
      }
      case rdInt64: {
        std::string bytes;
        auto number = static_cast<std::uint64_t>(value.number64);
        for (int i = 0; i < 8; ++i, number >>= 8) bytes += static_cast<char>(number & 0xFF);
        AppendTyped(line_start, 11, bytes);
        break;
      }
      case rdBinary:
      case rdUnknown:
        AppendTyped(line_start, value.RegistryType(), value.text);
        break;
    }
    out_ += '\n';
  }

  const bool unicode_;
  std::string out_;
  std::string key_path_;
  std::string scratch_;
};

}  // namespace

std::string FormatRegistryText(const std::vector<KeySnapshot>& keys, bool unicode) {
  return RegTextWriter(unicode).Write(keys);
}

}  // namespace vcl::store
