/*
 * Applies one NAME.PROPERTY=VALUE argument to a live component and makes sure that the value held.
 * ParseAssignment splits the text, TargetOf finds the component, and Apply either types into an
 * edit mask or sets the property through the framework and then reads it back. Refusals end as a
 * ToolError whose text is built from Doing, so they all name the component, property and value.
 * NotSavedReason answers a separate question and changes nothing: whether the assigned property
 * would reach the store.
 */
#include "assignment.h"

#include <vcl/formtext.h>
#include <vcl/mask.h>
#include <vcl/maskedtyping.h>
#include <vcl/message.h>
#include <vcl/stdctrls.h>
#include <vcl/streaming.h>
#include <vcl/sysutils.h>
#include <vcl/typinfo.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <variant>
#include <vector>

#include "bound_controls.h"
#include "source_methods.h"
#include "suggest.h"
#include "tool_error.h"

namespace inicontrols {

Assignment ParseAssignment(const std::string& argument) {
  std::size_t equals = argument.find('=');
  std::size_t dot = argument.find('.');
  // A dot after the equals sign belongs to the value, so "A=b.c" is refused. An empty name or
  // property is refused too, but an empty value is allowed: "UserName.Text=" assigns the empty
  // text.
  if (equals == std::string::npos || dot == std::string::npos || dot > equals || dot == 0 ||
      dot + 1 == equals)
    throw CLI::ValidationError("--set " + argument,
                               "expected NAME.PROPERTY=VALUE, e.g. UserName.Text=Grace");
  // For "UserName.Text=Grace" the dot is at 8 and the equals sign at 13, so the property is the 13
  // - 8 - 1 = 4 characters from 9. Later dots stay in the property and later equals signs in the
  // value.
  return {argument.substr(0, dot), argument.substr(dot + 1, equals - dot - 1),
          argument.substr(equals + 1), argument};
}

CLI::Validator AssignmentSyntax() {
  return CLI::Validator(
      [](std::string& argument) -> std::string {
        // A CLI11 validator reports failure by returning a message and success by returning an
        // empty string, so the exception is turned into text here.
        try {
          ParseAssignment(argument);
          return {};
        } catch (const CLI::ValidationError&) {
          return "expected NAME.PROPERTY=VALUE, e.g. UserName.Text=Grace";
        }
      },
      "");
}

namespace {

// "set \"Theme.ItemIndex\" to \"7\"": what the assignment asks for.
std::string Doing(const Assignment& a) {
  return "set " + vcl::QuoteForMessage(a.component + "." + a.property) + " to " +
         vcl::QuoteForMessage(a.value);
}

std::string Refusal(const Assignment& a) { return "Cannot " + Doing(a) + ": "; }

// A String value in the notation ('it''s', #9, parts joined) as its bytes;
// any other text as it stands, as SetPropertyFromText takes it.
std::string Unquoted(const std::string& value) {
  // Only a leading quote or # can start the notation, so a word such as Grace skips the parser.
  // Text that parses as some other kind of value also comes back unchanged.
  if (value.empty() || (value.front() != '\'' && value.front() != '#')) return value;
  try {
    vcl::TFormValue parsed = vcl::ParseFormValue(value);
    if (parsed.kind == vcl::TFormValueKind::String) return parsed.text;
  } catch (const vcl::Exception&) {
    // Not the notation after all: taken as it stands.
  }
  return value;
}

std::optional<std::int64_t> IntegerOf(const std::string& text) {
  std::int64_t number = 0;
  const bool hex = !text.empty() && text[0] == '$';
  const char* begin = text.data() + (hex ? 1 : 0);
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(begin, end, number, hex ? 16 : 10);
  // The whole text must be a number: "$1F" gives 31, while "12x", a lone "$" and the empty text
  // give nothing.
  if (begin == end || error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// Whether the property now holds what `given` says, by its kind; other kinds
// are left to their setters.
bool Holds(const vcl::TComponent& c, const vcl::TPropInfo& prop, const std::string& given) {
  const vcl::TValue value = prop.Get(c);
  switch (prop.Kind()) {
    case vcl::TPropKind::String:
      return std::get<std::string>(value) == Unquoted(given);
    case vcl::TPropKind::Integer: {
      // The comparison is made in 64 bits, so 4294967296 is not mistaken for a property that holds
      // 0. Text that is no plain number counts as held, because there is nothing to compare it
      // with.
      std::optional<std::int64_t> number = IntegerOf(given);
      return !number || *number == std::get<std::int32_t>(value);
    }
    case vcl::TPropKind::Boolean:
      // Any text other than True, in whatever case, is expected to read back as False.
      return std::get<bool>(value) == vcl::SameText(given, "True");
    default:
      return true;
  }
}

// Why a control may not keep a value, as far as the tool can tell.
std::string WhyNotKept(const vcl::TComponent& c, const std::string& property) {
  const vcl::TPropInfo* items = c.ClassType().FindProperty("Items");
  // With three items the message gives the range -1 (none) to 2. An empty list gets its own
  // wording, since its upper bound would also be -1.
  if (vcl::SameText(property, "ItemIndex") && items != nullptr &&
      items->Kind() == vcl::TPropKind::StringList) {
    const auto count = std::get<std::vector<std::string>>(items->Get(c)).size();
    return count == 0 ? "it has no items"
                      : "it has " + std::to_string(count) + (count == 1 ? " item" : " items") +
                            ", so ItemIndex is -1 (none) to " + std::to_string(count - 1);
  }
  if (const auto* edit = dynamic_cast<const vcl::TEdit*>(&c);
      edit != nullptr && vcl::SameText(property, "Text") && edit->GetMaxLength() > 0)
    return "its MaxLength is " + std::to_string(edit->GetMaxLength());
  return "the control does not keep that value";
}

// The characters of `text` that are no literal of the mask, upper-cased:
// what typing must place somewhere.
std::string InputCharacters(const vcl::TEditMask& mask, std::string_view text) {
  std::string out;
  // Works on whole UTF-8 characters, so a multi-byte literal matches as one. With the literals "("
  // and ")" in the mask, "(12) 3" leaves "123"; spaces are dropped wherever they stand.
  for (std::string_view c : vcl::Utf8Characters(text)) {
    const bool literal =
        std::any_of(mask.Positions().begin(), mask.Positions().end(),
                    [c](const vcl::TMaskPosition& p) { return !p.IsInput() && p.literal == c; });
    if (!literal && c != " ") out += c;
  }
  return vcl::UpperCase(out);
}

// A masked edit's Text as typed: everything typed must land in a position,
// and the text must then pass the mask's validation.
void TypeIntoMaskedEdit(vcl::TMaskEdit& edit, const Assignment& a) {
  const vcl::TEditMask mask(edit.GetEditMask());
  const std::string typed = Unquoted(a.value);
  edit.SetEditText(vcl::TypeIntoMask(mask, typed));
  std::string placed;
  const std::string edit_text = edit.GetEditText();
  const std::vector<std::string_view> shown = vcl::Utf8Characters(edit_text);
  // Gathers what landed in the input positions, leaving out literals and blanks. The edit's text
  // and the mask may differ in length, so the loop stops at the shorter one.
  for (std::size_t k = 0; k < shown.size() && k < mask.Positions().size(); ++k)
    if (mask.Positions()[k].IsInput() && shown[k] != mask.Blank()) placed += shown[k];
  const std::string kept = vcl::QuoteForMessage(edit.GetEditText());
  // If only 123 of a typed 1234 found a place, the two texts differ and the assignment is refused.
  // Both sides are in upper case, so a change of case alone is not a loss. The edit already holds
  // the new text when this throws.
  if (InputCharacters(mask, typed) != vcl::UpperCase(placed))
    throw ToolError(Refusal(a) + vcl::ComponentForMessage(edit) + " keeps " + kept +
                    ", since its EditMask " + vcl::QuoteForMessage(mask.Source()) +
                    " does not take every character typed");
  try {
    edit.ValidateEdit();
  } catch (const vcl::Exception& e) {
    // The mask's message names the edit and the text it keeps.
    throw ToolError(vcl::NestedMessage(Doing(a), e.what(), ""));
  }
}

}  // namespace

vcl::TComponent& TargetOf(vcl::TComponent& root, const Assignment& assignment) {
  // The root is compared first, because FindComponent looks among the components it owns. For the
  // same reason its name is added separately to the suggestions below.
  if (vcl::SameText(root.GetName(), assignment.component)) return root;
  if (vcl::TComponent* c = root.FindComponent(assignment.component)) return *c;
  std::vector<std::string> names{root.GetName()};
  for (int i = 0; i < root.GetComponentCount(); ++i)
    names.push_back(root.GetComponent(i)->GetName());
  throw ToolError(Refusal(assignment) + "the form " + vcl::QuoteForMessage(root.GetName()) +
                  " has no component " + vcl::QuoteForMessage(assignment.component) +
                  DidYouMean(assignment.component, names));
}

void Apply(vcl::TComponent& root, const Assignment& assignment) {
  vcl::TComponent& target = TargetOf(root, assignment);
  // Only the Text of an edit with a real mask takes this way, and it returns before the general
  // read-back, since the masked text may rightly differ from what was typed. A plain mask goes on
  // to the ordinary setter.
  if (auto* masked = dynamic_cast<vcl::TMaskEdit*>(&target);
      masked != nullptr && !vcl::TEditMask(masked->GetEditMask()).IsPlain() &&
      vcl::SameText(assignment.property, "Text")) {
    TypeIntoMaskedEdit(*masked, assignment);
    return;
  }
  // For "Items.Strings" this is "Items". Without a dot, find gives npos and substr keeps the whole
  // name.
  const std::string own = assignment.property.substr(0, assignment.property.find('.'));
  if (target.ClassType().FindProperty(own) == nullptr) {
    std::vector<std::string> names;
    for (const vcl::TPropInfo* p : target.ClassType().Properties()) names.push_back(p->Name());
    throw ToolError(Refusal(assignment) + vcl::ComponentForMessage(target) +
                    " has no published property " + vcl::QuoteForMessage(own) +
                    DidYouMean(own, names));
  }
  try {
    vcl::SetPropertyFromText(target, assignment.property, assignment.value);
  } catch (const vcl::Exception& e) {
    // The framework's message names the component, the property and the
    // value already.
    throw ToolError(vcl::NestedMessage(Doing(assignment), e.what(), ""));
  }
  // The full name is looked up this time, so a dotted path that is not itself a property name gets
  // no read-back. The setter has already run, so a refusal here leaves the component with the
  // value it kept.
  const vcl::TPropInfo* prop = target.ClassType().FindProperty(assignment.property);
  if (prop != nullptr && !Holds(target, *prop, assignment.value))
    throw ToolError(Refusal(assignment) + vcl::ComponentForMessage(target) + " keeps " +
                    vcl::QuoteForMessage(vcl::PropertyToText(target, *prop)) + ", since " +
                    WhyNotKept(target, assignment.property));
}

std::string NotSavedReason(const vcl::TComponent& root, const Assignment& assignment,
                           const BoundKinds& kinds) {
  // The cast only satisfies TargetOf, which takes and returns a mutable reference; the result is
  // held as const. An unknown component raises ToolError here as well.
  const vcl::TComponent& target = TargetOf(const_cast<vcl::TComponent&>(root), assignment);
  const std::string& property = assignment.property;
  // Sources are settled before the bound-control tests, which have no answer for INIFile.
  if (SourceMethods::IsSource(target))
    return vcl::SameText(property, "INIFile")
               ? std::string()
               : vcl::ComponentForMessage(target) + " stores only its INIFile";
  if (!kinds.IsBoundControl(target))
    return vcl::ComponentForMessage(target) +
           " is not a bound control, and nothing of it is stored";
  // These must be passed before the comparison with the stored property, which would report them
  // as not stored.
  for (const char* where : {"Section", "Item", "Default", "IniSource"})
    if (vcl::SameText(property, where)) return {};
  const std::string stored = kinds.StoredProperty(target);
  if (!vcl::SameText(property, stored))
    return vcl::ComponentForMessage(target) + " stores only its " + stored;
  // Reached only for the stored property of a bound control, which is taken to publish IniSource
  // as a component property. A null value means that no source is attached.
  const vcl::TPropInfo* source = target.ClassType().FindProperty("IniSource");
  if (std::get<vcl::TComponent*>(source->Get(target)) == nullptr)
    return vcl::ComponentForMessage(target) + " has no IniSource";
  return {};
}

}  // namespace inicontrols
