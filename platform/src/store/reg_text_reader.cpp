/*
 * Turns registry text into a list of HiveEdit without touching a hive. ParseRegistryText decodes
 * the bytes, and a RegTextReader then takes the text line by line: the header first, then key
 * lines and value lines, each of which adds one edit. A key line sets the current key for the
 * value lines below it, so the order of lines matters. The position moves only in NextLine, which
 * hex lists also call for their continuation lines. The first error raises through Fail, and then
 * no edits are returned.
 */
#include "store/reg_text_reader.h"

#include <cstdint>
#include <optional>

#include "store/store_error.h"
#include "store/text_encoding.h"
#include "vcl/ascii.h"
#include "vcl/exceptions.h"
#include "vcl/message.h"
#include "vcl/sysutils.h"

namespace vcl::store {

namespace {

constexpr std::string_view kRootName = "HKEY_CURRENT_USER";
constexpr std::string_view kVersion4 = "REGEDIT4";
constexpr std::string_view kVersion5 = "Windows Registry Editor Version 5.00";

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  text = TrimLeft(text);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool StartsWithAscii(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// Good for one Read, which moves the edits out. It holds a view of the text and a reference to the
// source name, so both must outlive it.
class RegTextReader {
 public:
  RegTextReader(std::string_view text, const std::string& source) : text_(text), source_(source) {}

  std::vector<HiveEdit> Read() {
    ReadHeader();
    std::string_view line;
    while (NextLine(line)) {
      line = Trim(line);
      // The test for an empty line comes first, since the front() calls below need a character.
      if (line.empty() || line.front() == ';') continue;
      if (line.front() == '[')
        ReadKeyLine(line);
      else if (line.front() == '"' || line.front() == '@')
        ReadValueLine(line);
      else
        Fail("this line is neither a key, a value nor a comment");
    }
    return std::move(edits_);
  }

 private:
  // The next physical line without its line break; false at the end.
  bool NextLine(std::string_view& line) {
    // A final line break adds no empty line: after "a\n" at_ is 2, the size of the text, and
    // reading ends.
    if (at_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at_ = end + 1;
    ++line_number_;
    return true;
  }

  // The line named is the last one read, so an error in a continued hex list names the list's last
  // line read, not its first.
  [[noreturn]] void Fail(const std::string& reason) const {
    throw ERegistryException(ImportError(source_, line_number_, reason));
  }

  // Blank lines may come before the header, but not comments: the first line with text must match
  // a header exactly.
  void ReadHeader() {
    std::string_view line;
    while (NextLine(line)) {
      line = Trim(line);
      if (line.empty()) continue;
      if (line == kVersion4) return;
      if (line == kVersion5) {
        // The header alone sets this, and it decides whether string bytes in hex lists are read as
        // UTF-16LE.
        unicode_ = true;
        return;
      }
      break;
    }
    if (line_number_ == 0) line_number_ = 1;
    Fail("registry text must begin with \"REGEDIT4\" or \"Windows Registry Editor Version 5.00\"");
  }

  void ReadKeyLine(std::string_view line) {
    if (line.back() != ']') Fail("a key line must end with ']'");
    // Only the last ']' closes the key, so one inside a key name stays part of it.
    std::string_view path = line.substr(1, line.size() - 2);
    const bool remove = !path.empty() && path.front() == '-';
    if (remove) path.remove_prefix(1);
    // For [-HKEY_CURRENT_USER\Soft\App] the '-' is gone by now, split is 17 and the path below the
    // root is Soft\App. Without a backslash the whole path is the root name.
    const std::size_t split = path.find('\\');
    const std::string_view root = path.substr(0, split);
    if (!SameText(root, kRootName))
      Fail("the key " + QuoteForMessage(path, 400) +
           " is not under HKEY_CURRENT_USER; only the current user's keys can be imported");
    const std::string_view below =
        split == std::string_view::npos ? std::string_view() : path.substr(split + 1);
    HiveEdit edit;
    edit.kind = remove ? HiveEdit::kDeleteKey : HiveEdit::kCreateKey;
    edit.line = line_number_;
    try {
      edit.key = ParseKeyPath(below);
    } catch (const ERegistryException& error) {
      // Raised again so that the message also carries the source and line.
      Fail(error.what());
    }
    if (remove && edit.key.IsRoot()) Fail("HKEY_CURRENT_USER itself cannot be deleted");
    // A deleted key leaves no current key, so a value line right after it fails.
    current_key_ = remove ? std::nullopt : std::optional<KeyPath>(edit.key);
    edits_.push_back(std::move(edit));
  }

  // A quoted string with \\ and \" escapes; `rest` moves past it.
  std::string ReadQuoted(std::string_view& rest) {
    std::string text;
    std::size_t i = 1;  // past the opening quote
    for (; i < rest.size() && rest[i] != '"'; ++i) {
      if (rest[i] == '\\') {
        if (i + 1 >= rest.size() || (rest[i + 1] != '\\' && rest[i + 1] != '"'))
          Fail("only \\\\ and \\\" may follow a backslash in a quoted string");
        // Stepping onto the escaped character keeps the loop from taking \" as the closing quote:
        // "a\"b" reads as a"b.
        ++i;
      }
      text += rest[i];
    }
    if (i >= rest.size()) Fail("a quoted string has no closing quote");
    rest.remove_prefix(i + 1);
    return text;
  }

  // The bytes of a hex list, following continuation lines that end in '\'.
  std::string ReadHexList(std::string_view rest) {
    std::string list(Trim(rest));
    // The lines are joined before they are split at commas, so each later line only has to
    // continue the list's text.
    while (!list.empty() && list.back() == '\\') {
      list.pop_back();
      std::string_view next;
      if (!NextLine(next)) Fail("the hex list continues past the end of the text");
      list += Trim(next);
    }
    std::string bytes;
    std::size_t at = 0;
    while (at < list.size()) {
      std::size_t comma = list.find(',', at);
      if (comma == std::string::npos) comma = list.size();
      const std::string_view item = Trim(std::string_view(list).substr(at, comma - at));
      const bool last_item = comma == list.size();
      // After "01," the loop ends by itself. This covers blanks left behind the comma, as when
      // "01, \" is followed by an empty line.
      if (item.empty() && last_item && at > 0) break;  // a trailing comma
      if (item.empty() || item.size() > 2 || HexDigitValue(item[0]) < 0 ||
          (item.size() == 2 && HexDigitValue(item[1]) < 0))
        Fail(QuoteName(item) + " in a hex list is not a byte in hex");
      // One digit is enough: "a" is 10, and "1f" is 1 * 16 + 15 = 31.
      int byte = HexDigitValue(item[0]);
      if (item.size() == 2) byte = byte * 16 + HexDigitValue(item[1]);
      bytes += static_cast<char>(byte);
      at = comma + 1;
    }
    return bytes;
  }

  // The text of a hex(1) or hex(2) list: the string's bytes and one
  // terminating NUL (in a version 5.00 text, UTF-16LE code units and one
  // terminating NUL unit).
  std::string StringFromHex(std::string bytes, std::string_view type) {
    if (!unicode_) {
      // At most one NUL goes, and a list without one is accepted: 61 62 and 61 62 00 both give
      // "ab".
      if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
      return bytes;
    }
    // Both zero bytes must form the last whole unit: 61 00 00 00 becomes 61 00, the text "a".
    if (bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes[bytes.size() - 1] == '\0' &&
        bytes[bytes.size() - 2] == '\0')
      bytes.resize(bytes.size() - 2);
    return Utf8FromUtf16(bytes, type);
  }

  std::string Utf8FromUtf16(const std::string& bytes, std::string_view type) {
    std::string utf8;
    std::size_t failed_at = 0;
    if (!Utf16LeToUtf8(bytes, utf8, failed_at))
      Fail("the hex(" + std::string(type) + ") list is not UTF-16LE text");
    return utf8;
  }

  // A hex(7) list: strings, each ended by a NUL (a NUL unit in version 5.00
  // text), and one more NUL at the end.
  TRegValue MultiStringFromHex(const std::string& bytes) {
    // Unlike StringFromHex, this keeps the NULs, since they mark where each string ends.
    std::string text = bytes;
    if (unicode_) {
      if (bytes.size() % 2 != 0) Fail("the hex(7) list is not UTF-16LE text");
      text = Utf8FromUtf16(bytes, "7");
    }
    return TRegValue::Untyped(7, std::move(text));
  }

  // hex(N): N is the registry's number for the type, in hex.
  TRegValue TypedFromHex(std::string_view type, std::string bytes) {
    std::uint32_t kind = 0;
    // Eight digits of 4 bits fill the 32 bits of kind, so the sum below cannot overflow.
    if (type.empty() || type.size() > 8) Fail("a hex(type) needs a type of 1 to 8 hex digits");
    for (const char c : type) {
      if (HexDigitValue(c) < 0)
        Fail("hex(" + std::string(type) + ") does not give its type in hex");
      kind = kind * 16 + static_cast<std::uint32_t>(HexDigitValue(c));
    }
    switch (kind) {
      case 1:
      case 2:
        return TRegValue::Untyped(kind, StringFromHex(std::move(bytes), type));
      case 7:
        return MultiStringFromHex(bytes);
      // For types 4 and 11 only the length is checked; the bytes are passed on in the order given.
      case 4:
        if (bytes.size() != 4)
          Fail("a hex(4) value needs 4 bytes, not " + std::to_string(bytes.size()));
        break;
      case 11:
        if (bytes.size() != 8)
          Fail("a hex(b) value needs 8 bytes, not " + std::to_string(bytes.size()));
        break;
      // Other type numbers are accepted with bytes of any length, none included.
      default:
        break;
    }
    return TRegValue::Untyped(kind, std::move(bytes));
  }

  // Needs data that is not empty, which ReadValueLine has checked.
  TRegValue ReadData(std::string_view data) {
    if (data.front() == '"') {
      std::string text = ReadQuoted(data);
      // ReadQuoted has moved data past the closing quote, so even a comment after the string is
      // refused.
      if (!Trim(data).empty()) Fail("unexpected text after the closing quote");
      return TRegValue::String(std::move(text));
    }
    if (StartsWithAscii(data, "dword:")) {
      const std::string_view digits = Trim(data.substr(6));
      if (digits.empty() || digits.size() > 8) Fail("a dword needs 1 to 8 hex digits");
      std::uint32_t number = 0;
      for (const char c : digits) {
        if (HexDigitValue(c) < 0) Fail(QuoteName(digits) + " is not a dword in hex");
        number = number * 16 + static_cast<std::uint32_t>(HexDigitValue(c));
      }
      // The 32 bits are kept and read as signed: dword:ffffffff gives -1.
      return TRegValue::Integer(static_cast<std::int32_t>(number));
    }
    if (StartsWithAscii(data, "hex:")) return TRegValue::Binary(ReadHexList(data.substr(4)));
    if (StartsWithAscii(data, "hex(")) {
      const std::size_t close = data.find("):");
      if (close == std::string_view::npos) Fail("a hex(type) list needs \"):\" after its type");
      // For "hex(b):" close is 5, so the type is the one character at 4. The list is read before
      // TypedFromHex checks the type.
      return TypedFromHex(data.substr(4, close - 4), ReadHexList(data.substr(close + 2)));
    }
    Fail("the value's data is neither a quoted string, dword:, hex: nor hex(type):");
  }

  void ReadValueLine(std::string_view line) {
    if (!current_key_) Fail("a value must follow a key line");
    HiveEdit edit;
    edit.key = *current_key_;
    // Taken before the data is read, because a continued hex list moves line_number_ on.
    edit.line = line_number_;
    std::string_view rest = line;
    if (rest.front() == '@') {
      // The name stays empty, which stands for the key's unnamed value; a quoted empty name gives
      // the same.
      rest.remove_prefix(1);
    } else {
      edit.name = ReadQuoted(rest);
    }
    try {
      CheckValueName(edit.name);
    } catch (const ERegistryException& error) {
      Fail(error.what());
    }
    rest = TrimLeft(rest);
    if (rest.empty() || rest.front() != '=') Fail("a value name must be followed by '='");
    rest = Trim(rest.substr(1));
    if (rest.empty()) Fail("the value has no data after '='");
    // Only a bare - deletes the value; a quoted "-" is a string.
    if (rest == "-") {
      edit.kind = HiveEdit::kDeleteValue;
    } else {
      edit.kind = HiveEdit::kSetValue;
      edit.value = ReadData(rest);
    }
    edits_.push_back(std::move(edit));
  }

  std::string_view text_;
  const std::string& source_;
  // May end one past the size of text_, when the last line has no line break.
  std::size_t at_ = 0;
  int line_number_ = 0;
  bool unicode_ = false;
  std::optional<KeyPath> current_key_;
  std::vector<HiveEdit> edits_;
};

}  // namespace

std::vector<HiveEdit> ParseRegistryText(std::string_view bytes, const std::string& source) {
  // Kept in a local because the reader's view points into it until Read returns.
  const std::string text = DecodeRegistryText(bytes, source);
  return RegTextReader(text, source).Read();
}

}  // namespace vcl::store
