// Writes form text a piece at a time: an object's opening line, its
// properties, its closing `end`. FormatFormText writes a whole tree with it;
// the component writer writes each component as it reaches it, so that no
// tree of the whole form is built first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/formtext.h"

namespace vcl::forms {

class TextWriter {
 public:
  std::string Take() { return std::move(out_); }

  // `object Name: TClass [index]` (the class alone for an unnamed object)
  // at `level`, two spaces each.
  void BeginObject(TFormObjectKind kind, std::string_view name, std::string_view class_name,
                   const std::optional<std::int64_t>& index, int level);
  // `Name = value` at `level`; raises EWriteError for a float the notation
  // cannot hold.
  void Property(std::string_view name, const TFormValue& value, int level);
  void EndObject(int level);

  // The object, its properties and its children, at `level`.
  void Object(const TFormObject& object, int level);

 private:
  void Indent(int level);
  void Parts(const std::vector<std::string>& parts, int level);
  void Value(const TFormValue& value, int level);
  void ListElement(const TFormValue& element, int level);
  // A string literal cut to lines of their own at `level` where it is long.
  void StringParts(std::string_view bytes, int level);

  std::string out_;
};

// A value on one line, appended to `out` (see FormatFormValue).
void AppendOneLine(std::string& out, const TFormValue& value);

}  // namespace vcl::forms
