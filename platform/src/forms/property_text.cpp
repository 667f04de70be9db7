// One property from and to text: SetPropertyFromText, PropertyToText.
#include "forms/problem.h"
#include "forms/references.h"
#include "forms/text_decoding.h"
#include "forms/text_writer.h"
#include "forms/value_conversion.h"
#include "vcl/formtext.h"
#include "vcl/message.h"
#include "vcl/streaming.h"

namespace vcl {

namespace {

using forms::FormProblem;

// True for empty text as well, because the search then finds no character and returns npos.
bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

[[noreturn]] void CannotSet(const TComponent& component, const TPropInfo& property,
                            const std::string& text, const std::string& why) {
  throw EPropertyError("Cannot set " + property.Name() + " of " + ComponentForMessage(component) +
                       " to " + QuoteForMessage(text) + ": " + why);
}

// Calls the parser entry that raises FormProblem with the bare reason, so the error can name the
// property and component instead of a source and line.
TFormValue ParseValueText(const TComponent& component, const TPropInfo& property,
                          const std::string& text) {
  try {
    return forms::ParseValueText(text);
  } catch (const FormProblem& problem) {
    CannotSet(component, property, text, problem.Why());
  }
}

// Text a person or a tool gives is UTF-8: a literal's quoted characters
// are, and its #codes are Unicode codes.
constexpr forms::CodePage kGivenText = forms::CodePage::Utf8;

// A string property takes a literal as the string it spells and any other
// text as it stands.
std::string StringFromText(const std::string& text) {
  try {
    // ParseFormValue reports bad syntax as EReadError, which the catch below absorbs. Text that
    // parses as something else also falls through: 12 is read as an Integer, so the property gets
    // the string "12".
    TFormValue value = ParseFormValue(text);
    if (value.kind == TFormValueKind::String)
      return forms::TextDecoder().Decode(value, text, kGivenText);
  } catch (const EReadError&) {
    // Not a literal, so the text itself is the string.
  }
  return text;
}

TValue ValueFromText(TComponent& component, const TPropInfo& property, const std::string& text) {
  const TClassInfo& cls = component.ClassType();
  // Strings are handled before the blank tests, so blank text is kept as it stands. For a
  // component or event blank text means no reference or no handler; it has to be caught here
  // because the parser rejects text without a value.
  if (property.Kind() == TPropKind::String) return StringFromText(text);
  if (property.Kind() == TPropKind::Component && IsBlank(text))
    return static_cast<TComponent*>(nullptr);
  if (property.Kind() == TPropKind::Event && IsBlank(text)) return std::string();
  TFormValue value = ParseValueText(component, property, text);
  try {
    if (property.Kind() == TPropKind::StringList) {
      // The loop below pairs lines[i] with value.elements[i], so it relies on the conversion
      // giving one line for each list element, in the same order.
      auto lines = std::get<std::vector<std::string>>(forms::ToPropertyValue(value, property, cls));
      forms::TextDecoder decoder;
      for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] = decoder.Decode(value.elements[i], text, kGivenText);
      return lines;
    }
    if (property.Kind() != TPropKind::Component)
      return forms::ToPropertyValue(value, property, cls);
    std::string name = forms::ToReferenceName(value, property);
    if (name.empty()) return static_cast<TComponent*>(nullptr);
    // The name is looked up from the component's owner. A component without an owner raises
    // FormProblem, which the handler below rewords as EPropertyError.
    return forms::ResolveReference(component.GetOwner(), name, value.pos);
  } catch (const FormProblem& problem) {
    CannotSet(component, property, text, problem.Why());
  }
}

}  // namespace

void SetPropertyFromText(TComponent& component, const std::string& property,
                         const std::string& value_text) {
  const TClassInfo& cls = component.ClassType();
  const TPropInfo* info = forms::FindFormProperty(cls, property);
  if (info == nullptr)
    throw EPropertyError("Cannot set " + QuoteForMessage(property) + " of " +
                         ComponentForMessage(component) + ": the class " + cls.Name() +
                         " has no published property of that name");
  // Conversion finishes before Set is called, so text that fails to parse or convert throws while
  // the property still has its old value.
  TValue value = ValueFromText(component, *info, value_text);
  info->Set(component, value);
}

// Passes the component's owner as the root, the same one SetPropertyFromText resolves names
// against.
std::string PropertyToText(const TComponent& component, const TPropInfo& property) {
  const TClassInfo& cls = component.ClassType();
  std::string out;
  forms::AppendOneLine(
      out, forms::FromPropertyValue(property.Get(component), property, cls, component.GetOwner()),
      true);
  return out;
}

}  // namespace vcl
