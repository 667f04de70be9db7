// The small pieces of vcl/formtext.h: kind names and value factories.
#include "vcl/formtext.h"

namespace vcl {

// Gives the kind as words rather than notation; the fallback after the switch serves values
// outside the enumeration.
std::string_view FormValueKindName(TFormValueKind kind) {
  switch (kind) {
    case TFormValueKind::Integer:
      return "integer";
    case TFormValueKind::Float:
      return "float";
    case TFormValueKind::String:
      return "string";
    case TFormValueKind::Identifier:
      return "identifier";
    case TFormValueKind::Set:
      return "set";
    case TFormValueKind::List:
      return "list";
    case TFormValueKind::Collection:
      return "collection";
    case TFormValueKind::Binary:
      return "binary data";
  }
  return "value";
}

// Like the other factories, sets the kind and just the field that kind uses, so a reader must look
// at `kind` before choosing a field.
TFormValue TFormValue::Int(std::int64_t value) {
  TFormValue v;
  v.kind = TFormValueKind::Integer;
  v.integer = value;
  return v;
}

TFormValue TFormValue::Real(double value) {
  TFormValue v;
  v.kind = TFormValueKind::Float;
  v.real = value;
  return v;
}

TFormValue TFormValue::Str(std::string bytes) {
  TFormValue v;
  v.kind = TFormValueKind::String;
  v.text = std::move(bytes);
  return v;
}

TFormValue TFormValue::Ident(std::string name) {
  TFormValue v;
  v.kind = TFormValueKind::Identifier;
  v.text = std::move(name);
  return v;
}

// Elements become Identifier values, which the formatter writes without quotes: the names a and b
// come out as [a, b].
TFormValue TFormValue::SetOf(std::vector<std::string> names) {
  TFormValue v;
  v.kind = TFormValueKind::Set;
  for (std::string& name : names) v.elements.push_back(Ident(std::move(name)));
  return v;
}

// Elements keep their own kinds, so lists may be mixed or nested.
TFormValue TFormValue::ListOf(std::vector<TFormValue> values) {
  TFormValue v;
  v.kind = TFormValueKind::List;
  v.elements = std::move(values);
  return v;
}

// `text` holds the raw bytes here; hex digits appear only when the value is formatted.
TFormValue TFormValue::Bytes(std::string bytes) {
  TFormValue v;
  v.kind = TFormValueKind::Binary;
  v.text = std::move(bytes);
  return v;
}

}  // namespace vcl
