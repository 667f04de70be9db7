// What the form reader keeps of the object each component was read from,
// so that the writer writes it back as it was: the keyword and order index,
// the property lines in file order with each value as written, the code
// page of its strings, and for the root the text around the root object.
//
// It lives on the component (TComponent's form record, set through
// detail::ComponentStateAccess), made once per component read, and is what
// a component loaded from a form costs beyond one made in code: a line keeps
// its name and its text after the `=`, which are short enough for most
// lines to need no allocation of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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

struct KeptLine {
  std::string name;     // as read
  std::string written;  // after the `=`, as read; line breaks as "\n"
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
  std::vector<KeptLine> lines;  // in file order
  std::optional<std::int64_t> index;
  TFormObjectKind kind = TFormObjectKind::Object;
  CodePage code_page = CodePage::Cp1252;
  std::unique_ptr<FileLayout> layout;  // the root's only
};

// The record of a component the form reader read, or nullptr.
const FormRecord* RecordOf(const TComponent& component);
FormRecord* RecordOf(TComponent& component);

}  // namespace vcl::forms
