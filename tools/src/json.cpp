/*
 * Turns stored values and plain text into JSON tokens: integers are written bare, while other
 * text, list items included, gets its quotes and escapes from JsonString.
 */
#include "json.h"

#include "vcl/message.h"

namespace inicontrols {

std::string JsonValue(const vcl::TRegValue& value) {
  switch (value.type) {
    case vcl::rdInteger:
      return std::to_string(value.number);
    case vcl::rdInt64:
      return std::to_string(value.number64);
    case vcl::rdMultiString: {
      std::string list = "[";
      // The list starts as "[", so a size above 1 means an item is already there and a comma is
      // due.
      for (const std::string& s : value.Strings())
        list += (list.size() > 1 ? ", " : "") + JsonString(s);
      return list + "]";
    }
    default:
      return JsonString(value.AsString());
  }
}

std::string JsonString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  vcl::AppendEscaped(out, text, vcl::TEscapeStyle::Json);
  out += '"';
  return out;
}

}  // namespace inicontrols
