/*
 * Implements the run-time metadata of classes: their properties, methods and parent links, lookup
 * by name, and the builder that collects them. AddProperty, AddMethod and AddEvent gather entries,
 * the SetLast functions adjust the property added last, and Finish moves the result into a
 * TClassInfo. Reading or setting a property by name goes through GetPropInfo to FindProperty,
 * which walks from the object's class up through its parents, and then calls the stored getter or
 * setter. Names are matched with SameText, so case does not matter.
 */
#include "vcl/typinfo.h"

#include <algorithm>

#include "vcl/component.h"
#include "vcl/message.h"
#include "vcl/strings.h"
#include "vcl/sysutils.h"

namespace vcl {

std::string_view PropKindName(TPropKind kind) {
  switch (kind) {
    case TPropKind::String:
      return "string";
    case TPropKind::Integer:
      return "integer";
    case TPropKind::Boolean:
      return "Boolean";
    case TPropKind::Enumeration:
      return "enumeration";
    case TPropKind::Set:
      return "set";
    case TPropKind::StringList:
      return "string list";
    case TPropKind::Component:
      return "component reference";
    case TPropKind::Event:
      return "event";
    case TPropKind::Binary:
      return "binary";
    case TPropKind::IntegerList:
      return "integer list";
  }
  // Reached only by a value outside the enumeration, as each kind returns above.
  return "unknown";
}

// The result is the name's position in `values`, which serves as the ordinal, or -1 when no name
// matches.
int TEnumInfo::Find(std::string_view text) const {
  for (std::size_t i = 0; i < values.size(); ++i)
    if (SameText(values[i], text)) return static_cast<int>(i);
  return -1;
}

std::optional<std::int32_t> TIntConstants::Find(std::string_view text) const {
  for (const auto& [constant, value] : values)
    if (SameText(constant, text)) return value;
  return std::nullopt;
}

// When several names share a value, the first one listed is returned. The pointer leads into this
// table and lives no longer than it does.
const std::string* TIntConstants::NameOf(std::int32_t value) const {
  for (const auto& [constant, v] : values)
    if (v == value) return &constant;
  return nullptr;
}

TPropInfo::TPropInfo(std::string name, TPropKind kind, Getter get, Setter set)
    : name_(std::move(name)), kind_(kind), get_(std::move(get)), set_(std::move(set)) {}

TValue TPropInfo::Get(const TObject& object) const { return get_(object); }

void TPropInfo::Set(TObject& object, const TValue& value) const { set_(object, value); }

bool TPropInfo::ShouldStore(const TObject& object) const {
  // The flag and the test come before the getter, so a property ruled out here is not read at all.
  if (!stored_ || (stored_if_ && !stored_if_(object))) return false;
  TValue value = get_(object);
  // A declared default decides alone. With the default "x", an empty string differs and is stored,
  // although without a default it would be left out below.
  if (default_) return *default_ != value;
  // No declared default: what is empty or unassigned is left out, and an
  // ordinal is always written (its zero may not be what a reader assumes).
  if (kind_ == TPropKind::Component) return std::get<TComponent*>(value) != nullptr;
  // Event and binary values travel as strings too, so one emptiness test covers the three kinds.
  if (kind_ == TPropKind::String || kind_ == TPropKind::Event || kind_ == TPropKind::Binary)
    return !std::get<std::string>(value).empty();
  if (kind_ == TPropKind::IntegerList) return !std::get<std::vector<std::int32_t>>(value).empty();
  return true;
}

TMethodInfo::TMethodInfo(std::string name, Callable call)
    : name_(std::move(name)), call_(std::move(call)) {}

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent, Factory factory,
                       std::vector<TPropInfo> properties, std::vector<TMethodInfo> methods)
    : name_(std::move(name)),
      parent_(parent),
      factory_(factory),
      own_(std::move(properties)),
      own_methods_(std::move(methods)) {}

// A class counts as inheriting from itself. Classes are compared by address, so this works only
// while each has a single TClassInfo, as the static in a StaticClass function ensures.
bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_)
    if (c == &other) return true;
  return false;
}

TComponent* TClassInfo::Create(TComponent* owner) const {
  // A null factory marks a class that has metadata but cannot be created by name or otherwise
  // through it.
  if (factory_ == nullptr)
    throw EComponentError("Cannot create an instance of " + name_ +
                          ": it is not a component class that can be created");
  return factory_(owner);
}

// A class may publish a base's property again (with its own default or
// stored test, as the framework redeclares one): it takes the base's place
// in the list, so that the property is listed, and written, once.
std::vector<const TPropInfo*> TClassInfo::Properties() const {
  std::vector<const TPropInfo*> result;
  // Starting from the parent's list puts base properties first. If the base lists Left and Top,
  // and the class publishes Top again and adds Width, the result is Left, the class's own Top,
  // then Width.
  if (parent_ != nullptr) result = parent_->Properties();
  // Fixed before the loop, so that a property is matched against inherited ones only and not
  // against those this class has just appended.
  const std::size_t inherited = result.size();
  for (const TPropInfo& p : own_) {
    // The iterators are taken afresh on each pass, because push_back may move the vector's
    // storage.
    auto base =
        std::find_if(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(inherited),
                     [&p](const TPropInfo* q) { return SameText(q->Name(), p.Name()); });
    if (base != result.begin() + static_cast<std::ptrdiff_t>(inherited))
      *base = &p;
    else
      result.push_back(&p);
  }
  return result;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  // A derived class's property hides the base's of the same name.
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_)
    for (const TPropInfo& p : c->own_)
      if (SameText(p.Name(), name)) return &p;
  return nullptr;
}

// The nearest class wins, as for properties; nullptr means that neither the class nor an ancestor
// has the method.
const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_)
    for (const TMethodInfo& m : c->own_methods_)
      if (SameText(m.Name(), name)) return &m;
  return nullptr;
}

// Turns a failed lookup into EPropertyError, so GetPropValue and SetPropValue need no null test.
// The reference leads into the class metadata, not into the object.
const TPropInfo& GetPropInfo(const TObject& object, std::string_view name) {
  const TPropInfo* info = object.ClassType().FindProperty(name);
  if (info == nullptr)
    throw EPropertyError("Cannot find the property " + QuoteForMessage(name) + " of class " +
                         object.ClassName() + ": it has no published property of that name");
  return *info;
}

TValue GetPropValue(const TObject& object, std::string_view name) {
  return GetPropInfo(object, name).Get(object);
}

void SetPropValue(TObject& object, std::string_view name, const TValue& value) {
  GetPropInfo(object, name).Set(object, value);
}

void TClassBuilderBase::AddProperty(std::string name, TPropKind kind, TPropInfo::Getter get,
                                    TPropInfo::Setter set, const TEnumInfo* enum_type,
                                    const TClassInfo& (*reference)()) {
  TPropInfo info(std::move(name), kind, std::move(get), std::move(set));
  // Only the address is kept, so the enumeration's description must live as long as the class
  // metadata.
  info.enum_ = enum_type;
  // Kept as a function and not called here, so publishing a reference does not itself build the
  // other class's metadata.
  info.reference_ = reference;
  props_.push_back(std::move(info));
}

void TClassBuilderBase::AddMethod(std::string name, TMethodInfo::Callable call) {
  methods_.emplace_back(std::move(name), std::move(call));
}

void TClassBuilderBase::AddEvent(std::string name) {
  // Both lambdas hold their own copy of the name, since the parameter is moved away below and they
  // run long after this call. Their casts are unchecked: events may be published only by classes
  // derived from TComponent.
  TPropInfo::Getter get = [name](const TObject& o) -> TValue {
    return static_cast<const TComponent&>(o).GetEventMethod(name);
  };
  TPropInfo::Setter set = [name](TObject& o, const TValue& v) {
    // WrongKind throws, so the std::get after it is reached only with a string.
    if (!std::holds_alternative<std::string>(v)) WrongKind(o, name, TPropKind::Event);
    static_cast<TComponent&>(o).SetEventMethod(name, std::get<std::string>(v));
  };
  AddProperty(std::move(name), TPropKind::Event, std::move(get), std::move(set));
  // An empty method name is the default, so an event without a handler is not stored. This and the
  // next call act on the last property and must directly follow AddProperty.
  SetLastDefault(std::string());
  // Most components name no handler at all: answered without the lookup.
  SetLastStoredIf(
      [](const TObject& o) { return static_cast<const TComponent&>(o).HasEventMethods(); });
}

// Like the other SetLast functions, needs a property to have been added before: back() of an empty
// list is undefined.
void TClassBuilderBase::SetLastDefault(TValue value) { props_.back().default_ = std::move(value); }

void TClassBuilderBase::SetLastConstants(const TIntConstants& constants) {
  // Keeps the table's address, not a copy, so the table must outlive the class metadata.
  props_.back().constants_ = &constants;
}

void TClassBuilderBase::SetLastNotStored() { props_.back().stored_ = false; }

void TClassBuilderBase::SetLastStoredIf(std::function<bool(const TObject&)> test) {
  props_.back().stored_if_ = std::move(test);
}

TClassInfo TClassBuilderBase::Finish(TClassInfo::Factory factory) {
  // The lists are moved out below, so a second call would describe a class without its properties
  // and methods; it raises instead.
  if (built_)
    throw EComponentError("Cannot build the class metadata of " + name_ +
                          " again: its builder handed over its properties already");
  built_ = true;
  return TClassInfo(name_, parent_, factory, std::move(props_), std::move(methods_));
}

void TClassBuilderBase::WrongKind(const TObject& object, const std::string& prop, TPropKind kind) {
  throw EPropertyError("Cannot access the property " + object.ClassName() + "." + prop +
                       " with a value of another kind: it takes a " +
                       std::string(PropKindName(kind)) + " value");
}

namespace detail {

std::vector<std::string> StringListLines(const TStrings& list) { return list.ToVector(); }

void StringListAssignLines(TStrings& list, const std::vector<std::string>& lines) {
  // Filling a temporary list first lets the target change in a single Assign. Objects attached to
  // its old items are not carried over.
  TStringList copy;
  for (const std::string& line : lines) copy.Add(line);
  list.Assign(copy);
}

void RaiseWrongReference(const TObject& object, const std::string& prop, const TComponent& target,
                         const TClassInfo& wanted) {
  throw EPropertyError("Cannot set " + object.ClassName() + "." + prop + " to " +
                       ComponentForMessage(target) + ": it refers to a " + wanted.Name());
}

}  // namespace detail

}  // namespace vcl
