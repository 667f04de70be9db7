/*
 * Converts between the values read from form text and the typed values of published properties, in
 * both directions. FindFormProperty picks the property for a line's name; ToPropertyValue then
 * switches on the property's kind and hands the work to a helper, while Component properties go
 * through ToReferenceName and yield only a name. FromPropertyValue is the way back and takes the
 * form's root, which it needs to name references. Reading raises FormProblem at the position of
 * the offending value or element, whereas writing has no position and raises EWriteError with the
 * class and property instead. Nothing is kept between calls.
 */
#include "forms/value_conversion.h"

#include <cstdint>
#include <limits>

#include "forms/problem.h"
#include "forms/references.h"
#include "vcl/message.h"
#include "vcl/sysutils.h"

namespace vcl::forms {

namespace {

// Set properties hold their members as bits of a 32-bit mask.
constexpr int kSetBits = 32;

// The position is that of the value passed in, so a caller checking a set or list passes the
// single bad element and the message points at it. The property's name is left out, since the
// caller adds what could not be set.
[[noreturn]] void WrongKind(const TFormValue& value, const TPropInfo& property,
                            const std::string& found) {
  throw FormProblem(value.pos,
                    "expected " + std::string(PropKindName(property.Kind())) + ", found " + found);
}

[[noreturn]] void WrongKind(const TFormValue& value, const TPropInfo& property) {
  WrongKind(value, property, std::string(FormValueKindName(value.kind)));
}

std::string ValueNames(const TEnumInfo& type) {
  std::string out;
  for (std::size_t i = 0; i < type.values.size(); ++i) out += (i > 0 ? ", " : "") + type.values[i];
  return out;
}

constexpr const char* kNoNames = "the property declares no enumeration names";

// Shared by single enumeration values and set members. The caller must have checked that the value
// is an identifier, because only its text is looked at; the result is never negative.
int EnumOrdinal(const TFormValue& name, const TPropInfo& property) {
  if (property.EnumType() == nullptr) throw FormProblem(name.pos, kNoNames);
  const TEnumInfo& type = *property.EnumType();
  int ordinal = type.Find(name.text);
  if (ordinal < 0)
    throw FormProblem(name.pos, QuoteForMessage(name.text) + " is not a value of " + type.name +
                                    " (values: " + ValueNames(type) + ")");
  return ordinal;
}

std::int32_t ToInteger(const TFormValue& value, const TPropInfo& property) {
  // An identifier is accepted only when the property declares named constants. Without them it
  // falls through to the kind check below and is reported as the wrong kind.
  if (value.kind == TFormValueKind::Identifier && property.Constants() != nullptr) {
    const TIntConstants& constants = *property.Constants();
    if (std::optional<std::int32_t> named = constants.Find(value.text)) return *named;
    throw FormProblem(value.pos, QuoteForMessage(value.text) + " is not a name of " +
                                     constants.name + "; write an integer or one of its names");
  }
  if (value.kind != TFormValueKind::Integer) WrongKind(value, property);
  // The form value is wider than the property, so the range is tested before the cast: 2147483647
  // passes, while 2147483648 raises instead of being narrowed.
  if (value.integer < std::numeric_limits<std::int32_t>::min() ||
      value.integer > std::numeric_limits<std::int32_t>::max())
    throw FormProblem(value.pos, "the integer " + std::to_string(value.integer) +
                                     " is out of range (a 32-bit integer: -2147483648 to "
                                     "2147483647)");
  return static_cast<std::int32_t>(value.integer);
}

bool ToBoolean(const TFormValue& value, const TPropInfo& property) {
  if (value.kind != TFormValueKind::Identifier) WrongKind(value, property);
  if (SameText(value.text, "True")) return true;
  if (SameText(value.text, "False")) return false;
  throw FormProblem(value.pos,
                    QuoteForMessage(value.text) + " is not a Boolean value; write True or False");
}

// Each member sets the bit of its ordinal, so members with ordinals 0 and 2 give 1 | 4 = 5. Order
// does not matter, a repeated member changes nothing, and an empty set is 0.
std::int32_t ToSet(const TFormValue& value, const TPropInfo& property) {
  if (value.kind != TFormValueKind::Set) WrongKind(value, property);
  std::uint32_t bits = 0;
  for (const TFormValue& element : value.elements) {
    if (element.kind != TFormValueKind::Identifier)
      WrongKind(element, property, "a set holding " + std::string(FormValueKindName(element.kind)));
    int ordinal = EnumOrdinal(element, property);
    // Must come before the shift, as shifting a 32-bit value by 32 or more is undefined. Ordinal
    // 31 is still allowed and makes the returned integer negative.
    if (ordinal >= kSetBits)
      throw FormProblem(element.pos, QuoteForMessage(element.text) +
                                         " cannot be a member of the set: sets hold the first "
                                         "32 values of an enumeration");
    bits |= std::uint32_t{1} << ordinal;
  }
  return static_cast<std::int32_t>(bits);
}

std::vector<std::string> ToLines(const TFormValue& value, const TPropInfo& property) {
  if (value.kind != TFormValueKind::List) WrongKind(value, property);
  std::vector<std::string> lines;
  for (const TFormValue& element : value.elements) {
    if (element.kind != TFormValueKind::String)
      WrongKind(element, property,
                "a list holding " + std::string(FormValueKindName(element.kind)));
    lines.push_back(element.text);
  }
  return lines;
}

std::vector<std::int32_t> ToIntegers(const TFormValue& value, const TPropInfo& property) {
  if (value.kind != TFormValueKind::List) WrongKind(value, property);
  std::vector<std::int32_t> numbers;
  for (const TFormValue& element : value.elements) {
    if (element.kind != TFormValueKind::Integer)
      WrongKind(element, property,
                "a list holding " + std::string(FormValueKindName(element.kind)));
    // The element is known to be an Integer here, so ToInteger adds just the 32-bit range check;
    // constant names are not accepted inside a list.
    numbers.push_back(ToInteger(element, property));
  }
  return numbers;
}

// The names of an Enumeration or Set property's values, for writing.
const TEnumInfo& NamesToWrite(const TPropInfo& property, const TClassInfo& cls) {
  if (property.EnumType() == nullptr)
    throw EWriteError("Cannot write " + PropertyContext(property, cls) + ": " + kNoNames);
  return *property.EnumType();
}

}  // namespace

const TPropInfo* FindFormProperty(const TClassInfo& cls, std::string_view name) {
  // A property of a part (Font.Height) is published under its dotted name.
  if (const TPropInfo* whole = cls.FindProperty(name)) return whole;
  // The split is at the first dot: "Items.Strings" looks up "Items" and compares "Strings" without
  // case. "A.B.Strings" leaves "B.Strings" after the dot and so finds nothing.
  std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return nullptr;
  const TPropInfo* list = cls.FindProperty(name.substr(0, dot));
  if (list != nullptr && list->Kind() == TPropKind::StringList &&
      SameText(name.substr(dot + 1), "Strings"))
    return list;
  return nullptr;
}

std::string FormPropertyName(const TPropInfo& property) {
  return property.Kind() == TPropKind::StringList ? property.Name() + ".Strings" : property.Name();
}

std::string PropertyContext(const TPropInfo& property, const TClassInfo& cls) {
  return cls.Name() + "." + property.Name();
}

// Several kinds share one C++ type: Integer, Enumeration and Set are all a 32-bit integer, and
// String, Event and Binary are all a std::string. The result can therefore be interpreted only
// together with the property's kind, and FromPropertyValue must read back the same type for each
// kind.
TValue ToPropertyValue(const TFormValue& value, const TPropInfo& property, const TClassInfo& cls) {
  switch (property.Kind()) {
    case TPropKind::String:
      if (value.kind != TFormValueKind::String) WrongKind(value, property);
      return value.text;
    case TPropKind::Integer:
      return ToInteger(value, property);
    case TPropKind::Boolean:
      return ToBoolean(value, property);
    case TPropKind::Enumeration:
      if (value.kind != TFormValueKind::Identifier) WrongKind(value, property);
      return static_cast<std::int32_t>(EnumOrdinal(value, property));
    case TPropKind::Set:
      return ToSet(value, property);
    case TPropKind::StringList:
      return ToLines(value, property);
    case TPropKind::Event:
      if (value.kind != TFormValueKind::Identifier) WrongKind(value, property);
      // An unassigned event is the empty string in memory and nil in the text; FromPropertyValue
      // makes the opposite change.
      return SameText(value.text, "nil") ? std::string() : value.text;
    case TPropKind::Binary:
      if (value.kind != TFormValueKind::Binary) WrongKind(value, property);
      return value.text;
    case TPropKind::IntegerList:
      return ToIntegers(value, property);
    case TPropKind::Component:
      break;
  }
  throw EPropertyError("Cannot convert the value of " + PropertyContext(property, cls) +
                       ": a reference is resolved by name, not converted (an internal fault)");
}

std::string ToReferenceName(const TFormValue& value, const TPropInfo& property) {
  if (value.kind != TFormValueKind::Identifier) WrongKind(value, property);
  return SameText(value.text, "nil") ? std::string() : value.text;
}

TFormValue FromPropertyValue(const TValue& value, const TPropInfo& property, const TClassInfo& cls,
                             const TComponent* root) {
  switch (property.Kind()) {
    case TPropKind::String:
      return TFormValue::Str(std::get<std::string>(value));
    case TPropKind::Integer: {
      const std::int32_t number = std::get<std::int32_t>(value);
      // A number without a constant name is written as digits, which ToInteger also accepts, so
      // either spelling can be read again.
      if (property.Constants() != nullptr)
        if (const std::string* name = property.Constants()->NameOf(number))
          return TFormValue::Ident(*name);
      return TFormValue::Int(number);
    }
    case TPropKind::Boolean:
      return TFormValue::Ident(std::get<bool>(value) ? "True" : "False");
    case TPropKind::Enumeration: {
      const TEnumInfo& type = NamesToWrite(property, cls);
      std::int32_t ordinal = std::get<std::int32_t>(value);
      if (ordinal < 0 || static_cast<std::size_t>(ordinal) >= type.values.size())
        throw EWriteError("Cannot write " + PropertyContext(property, cls) + ": its value " +
                          std::to_string(ordinal) + " has no name in " + type.name);
      return TFormValue::Ident(type.values[static_cast<std::size_t>(ordinal)]);
    }
    case TPropKind::Set: {
      const TEnumInfo& type = NamesToWrite(property, cls);
      // Taken as unsigned so that bit 31 is tested like the others even when the stored integer is
      // negative.
      auto bits = static_cast<std::uint32_t>(std::get<std::int32_t>(value));
      std::vector<std::string> names;
      // Names come out in ordinal order, whatever order the form listed them in: a mask of 5 gives
      // the names of ordinals 0 and 2. With three names declared, a set bit 3 raises rather than
      // being dropped silently.
      for (int i = 0; i < kSetBits; ++i) {
        if ((bits & (std::uint32_t{1} << i)) == 0) continue;
        if (static_cast<std::size_t>(i) >= type.values.size())
          throw EWriteError("Cannot write " + PropertyContext(property, cls) + ": member " +
                            std::to_string(i) + " has no name in " + type.name);
        names.push_back(type.values[static_cast<std::size_t>(i)]);
      }
      return TFormValue::SetOf(std::move(names));
    }
    case TPropKind::StringList: {
      std::vector<TFormValue> lines;
      for (const std::string& line : std::get<std::vector<std::string>>(value))
        lines.push_back(TFormValue::Str(line));
      return TFormValue::ListOf(std::move(lines));
    }
    case TPropKind::Event: {
      const std::string& method = std::get<std::string>(value);
      return TFormValue::Ident(method.empty() ? std::string("nil") : method);
    }
    case TPropKind::Binary:
      return TFormValue::Bytes(std::get<std::string>(value));
    case TPropKind::IntegerList: {
      std::vector<TFormValue> numbers;
      for (std::int32_t number : std::get<std::vector<std::int32_t>>(value))
        numbers.push_back(TFormValue::Int(number));
      return TFormValue::ListOf(std::move(numbers));
    }
    case TPropKind::Component: {
      const TComponent* target = std::get<TComponent*>(value);
      // Tested before the call because ReferenceText takes the target by reference and so needs an
      // existing component.
      if (target == nullptr) return TFormValue::Ident("nil");
      return TFormValue::Ident(ReferenceText(root, *target, property, cls));
    }
  }
  throw EWriteError("Cannot write " + PropertyContext(property, cls) +
                    ": its kind is unknown (an internal fault)");
}

}  // namespace vcl::forms
