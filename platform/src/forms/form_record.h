// What the form reader keeps of the object each component was read from,
// so that the writer writes it back as it was: the keyword and order index,
// the property lines in file order with each value as written, the code
// page of its strings, and for the root the text around the root object.
//
// It lives on the component (TComponent's form record, set through
// detail::ComponentStateAccess), made once per component read, and is what
// a component loaded from a form costs beyond one made in code: a line is
// where it lies in the text of the form, which the records of all its
// components share.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/text_decoding.h"
#include "vcl/component.h"
#include "vcl/formtext.h"
#include "vcl/typinfo.h"

namespace vcl::forms {

enum class LineRole : std::uint8_t {
  Property,    // set `property`
  DesignLeft,  // the design position of a class that publishes no Left or Top
  DesignTop,
  Refused,  // names `property`, which refused its value (a stand-in): kept as read
  Text,     // names no published property: kept as read
};

// A line as read: where it lies in the record's text, so that keeping it
// copies nothing.
struct KeptLine {
  std::uint32_t begin = 0;         // the name's first byte
  std::uint32_t name_end = 0;      // after the name
  std::uint32_t after_equals = 0;  // after the `=`
  std::uint32_t end = 0;           // after the value's last character
  // Property and Refused: the property it names.
  const TPropInfo* property = nullptr;
  // For an ordinal property (Integer, Boolean, Enumeration, Set) and a
  // design position: the value it set.
  std::int32_t ordinal = 0;
  LineRole role = LineRole::Text;
};

// The text around the root object.
struct FileLayout {
  std::string leader;             // before the root's keyword: a byte order mark, white space
  std::string trailer;            // after the root's `end`, line breaks as "\n"
  std::string line_break = "\n";  // "\r\n", "\n" or "\r", as the file's first line ends
};

class FormRecord final : public detail::FormRecordBase {
 public:
  std::string_view Name(const KeptLine& line) const {
    return std::string_view(*text).substr(line.begin, line.name_end - line.begin);
  }
  // The line's text after the `=` as read, line breaks as the file has them.
  std::string_view Written(const KeptLine& line) const {
    return std::string_view(*text).substr(line.after_equals, line.end - line.after_equals);
  }

  // The text of the form read, shared by the records of its components.
  std::shared_ptr<const std::string> text;
  std::vector<KeptLine> lines;  // in file order
  std::optional<std::int64_t> index;
  TFormObjectKind kind = TFormObjectKind::Object;
  // Of the component's strings beyond ASCII (the default when it has none).
  CodePage code_page = CodePage::Cp1252;
  std::unique_ptr<FileLayout> layout;  // the root's only
  // For the root and the objects of inherited and inline ones: properties
  // stored once loaded that the object did not write, with their values
  // then. The writer writes them only once they change.
  std::vector<std::pair<const TPropInfo*, TValue>> implied;
};

// The record of a component the form reader read, or nullptr.
const FormRecord* RecordOf(const TComponent& component);
FormRecord* RecordOf(TComponent& component);

}  // namespace vcl::forms
