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
  // `unicode`: strings are text in UTF-8, written so that they read back as
  // the same characters whatever the character set (QuoteText), as the
  // component writer has them; otherwise bytes (QuoteString), as the tree
  // holds them.
  explicit TextWriter(bool unicode = false) : unicode_(unicode) {}

  std::string Take() { return std::move(out_); }

  // `object Name: TClass [index]` (the class alone for an unnamed object)
  // at `level`, two spaces each.
  void BeginObject(TFormObjectKind kind, std::string_view name, std::string_view class_name,
                   const std::optional<std::int64_t>& index, int level);
  // `Name = value` at `level`; raises EWriteError for a float the notation
  // cannot hold.
  void Property(std::string_view name, const TFormValue& value, int level);
  void EndObject(int level);
  // `Name =` and a value's text as read after the `=` (" 12",
  // "\n    'a' +\n    'b'"), at `level`.
  void Written(std::string_view name, std::string_view written, int level);

  // The object, its properties and its children, at `level`.
  void Object(const TFormObject& object, int level);

 private:
  void Indent(int level);
  void Parts(const std::vector<std::string>& parts, int level);
  void Value(const TFormValue& value, int level);
  void ListElement(const TFormValue& element, int level);
  // A string literal cut to lines of their own at `level` where it is long.
  void StringParts(std::string_view bytes, int level);
  std::vector<std::string> Quote(std::string_view bytes, std::size_t width) const;

  std::string out_;
  bool unicode_;
};

// A value on one line, appended to `out` (see FormatFormValue); `unicode`
// as for TextWriter.
void AppendOneLine(std::string& out, const TFormValue& value, bool unicode = false);

}  // namespace vcl::forms
