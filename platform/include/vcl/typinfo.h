// Class metadata: published properties and methods and the classes that
// declare them.
//
// Each framework class describes itself once, in a function-local static
// built with TClassBuilder, one short line per published property or method,
// finished by Build():
//
//   const vcl::TClassInfo& TEdit::StaticClass() {
//     static const vcl::TClassInfo info =
//         vcl::TClassBuilder<TEdit>("TEdit", &TWinControl::StaticClass())
//             .String("Text", &TEdit::GetText, &TEdit::SetText).Default("")
//             .Integer("MaxLength", &TEdit::GetMaxLength, &TEdit::SetMaxLength).Default(0)
//             .Method("Clear", &TEdit::Clear)
//             .Build();
//     return info;
//   }
//
// Published methods let code that does not link a class's module call it
// by name through the metadata (a tool that loads the package at run time).
//
// The metadata is built on first use, so loading a module runs none of it.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "vcl/exceptions.h"
#include "vcl/export.h"
#include "vcl/object.h"
#include "vcl/set.h"

namespace vcl {

class TComponent;
class TStrings;

enum class TPropKind {
  String,       // std::string
  Integer,      // std::int32_t
  Boolean,      // bool
  Enumeration,  // std::int32_t ordinal, named by the property's TEnumInfo
  Set,          // std::int32_t bit mask over the property's TEnumInfo
  StringList,   // std::vector<std::string>, one entry per line
  Component,    // TComponent* (a reference, never owned)
  Event,        // std::string: the name of the form class's method that handles it,
                // empty for none (see TComponent::GetEventMethod)
  Binary,       // std::string of bytes, written as hexadecimal in braces (Glyph.Data)
  IntegerList,  // std::vector<std::int32_t>, written as a list: (185 41)
};

VCL_API std::string_view PropKindName(TPropKind kind);

// A property value. The alternative in use follows the property's kind.
using TValue = std::variant<std::string, std::int32_t, bool, std::vector<std::string>, TComponent*,
                            std::vector<std::int32_t>>;

// The names of an enumeration's values, by ordinal.
struct VCL_API TEnumInfo {
  std::string name;
  std::vector<std::string> values;

  // Ordinal of `text` (case-insensitive), or -1.
  int Find(std::string_view text) const;
};

// Names for some values of an integer type (clBtnFace for a colour,
// DEFAULT_CHARSET for a character set, mrOk for a modal result): a form
// file may write the name instead of the number, and a writer writes the
// name of a value that has one.
struct VCL_API TIntConstants {
  std::string name;  // the type's name, for messages: "TColor"
  std::vector<std::pair<std::string, std::int32_t>> values;

  // The value of `text` (case-insensitive), or nullopt.
  std::optional<std::int32_t> Find(std::string_view text) const;
  // The name of `value`, the first one listed for it; nullptr when none.
  const std::string* NameOf(std::int32_t value) const;
};

class VCL_API TPropInfo {
 public:
  using Getter = std::function<TValue(const TObject&)>;
  using Setter = std::function<void(TObject&, const TValue&)>;

  TPropInfo(std::string name, TPropKind kind, Getter get, Setter set);

  const std::string& Name() const { return name_; }
  TPropKind Kind() const { return kind_; }
  // Names of the values, for Enumeration and Set properties.
  const TEnumInfo* EnumType() const { return enum_; }
  // Names of some values, for Integer properties that have them.
  const TIntConstants* Constants() const { return constants_; }
  // Class a Component property refers to.
  const TClassInfo* ReferenceClass() const { return reference_ ? &reference_() : nullptr; }
  bool IsStored() const { return stored_; }
  const std::optional<TValue>& DeclaredDefault() const { return default_; }

  // Reads the property of `object`, whose class must declare it.
  TValue Get(const TObject& object) const;
  // Assigns through the property's setter. Raises EPropertyError when the
  // value's alternative does not fit the property's kind; whatever the setter
  // raises reaches the caller unchanged.
  void Set(TObject& object, const TValue& value) const;
  // Whether a form writer writes the property of `object`, as the component
  // framework's streaming decides it: stored (and the class's stored test,
  // if any, holds), and not holding its declared default. Without a declared
  // default, a string, bytes or a list of integers is written only when it
  // is not empty and a reference only when assigned, while ordinals
  // (Boolean, integer, enumeration, set) are always written.
  bool ShouldStore(const TObject& object) const;

 private:
  friend class TClassBuilderBase;
  std::string name_;
  TPropKind kind_;
  Getter get_;
  Setter set_;
  const TEnumInfo* enum_ = nullptr;
  const TIntConstants* constants_ = nullptr;
  // A function, not the class itself: a class may refer to its own kind,
  // whose metadata is still being built.
  const TClassInfo& (*reference_)() = nullptr;
  bool stored_ = true;
  std::function<bool(const TObject&)> stored_if_;
  std::optional<TValue> default_;
};

// A published method: a name and a call on an object of the class that
// declares it, taking no arguments and giving no result.
class VCL_API TMethodInfo {
 public:
  using Callable = std::function<void(TObject&)>;

  TMethodInfo(std::string name, Callable call);

  const std::string& Name() const { return name_; }
  // Calls the method on `object`, whose class must declare it (or derive
  // from one that does); whatever the method raises reaches the caller.
  void Invoke(TObject& object) const { call_(object); }

 private:
  std::string name_;
  Callable call_;
};

// The metadata of one class: its name, its base, how to create an instance
// (for component classes that are not abstract) and the properties and
// methods it publishes itself.
class VCL_API TClassInfo {
 public:
  using Factory = TComponent* (*)(TComponent* owner);

  TClassInfo(std::string name, const TClassInfo* parent, Factory factory,
             std::vector<TPropInfo> properties, std::vector<TMethodInfo> methods = {});
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;
  TClassInfo(TClassInfo&&) = default;

  const std::string& Name() const { return name_; }
  const TClassInfo* Parent() const { return parent_; }
  bool InheritsFrom(const TClassInfo& other) const;
  // Whether Create can make an instance.
  bool CanCreate() const { return factory_ != nullptr; }
  // A new instance owned by `owner`. Raises EComponentError for a class that
  // cannot be created.
  TComponent* Create(TComponent* owner) const;

  // The properties this class adds, in declaration order.
  std::span<const TPropInfo> OwnProperties() const { return own_; }
  // All published properties: the base's first, then this class's; one
  // that this class publishes again stands in the base's place.
  std::vector<const TPropInfo*> Properties() const;
  // The published property of that name (case-insensitive), or nullptr.
  const TPropInfo* FindProperty(std::string_view name) const;

  // The methods this class adds, in declaration order.
  std::span<const TMethodInfo> OwnMethods() const { return own_methods_; }
  // The published method of that name (case-insensitive) of this class or
  // its nearest base that has one, or nullptr.
  const TMethodInfo* FindMethod(std::string_view name) const;

 private:
  std::string name_;
  const TClassInfo* parent_;
  Factory factory_;
  std::vector<TPropInfo> own_;
  std::vector<TMethodInfo> own_methods_;
};

// Shorthand for reading and writing published properties by name; both raise
// EPropertyError naming the class and the property when there is no such one.
VCL_API const TPropInfo& GetPropInfo(const TObject& object, std::string_view name);
VCL_API TValue GetPropValue(const TObject& object, std::string_view name);
VCL_API void SetPropValue(TObject& object, std::string_view name, const TValue& value);

namespace detail {
// The pieces of TClassBuilder that need the full component and list classes.
VCL_API std::vector<std::string> StringListLines(const TStrings& list);
VCL_API void StringListAssignLines(TStrings& list, const std::vector<std::string>& lines);
[[noreturn]] VCL_API void RaiseWrongReference(const TObject& object, const std::string& prop,
                                              const TComponent& target, const TClassInfo& wanted);
}  // namespace detail

class VCL_API TClassBuilderBase {
 protected:
  TClassBuilderBase(std::string name, const TClassInfo* parent)
      : name_(std::move(name)), parent_(parent) {}
  void AddProperty(std::string name, TPropKind kind, TPropInfo::Getter get, TPropInfo::Setter set,
                   const TEnumInfo* enum_type = nullptr,
                   const TClassInfo& (*reference)() = nullptr);
  void AddMethod(std::string name, TMethodInfo::Callable call);
  void AddEvent(std::string name);
  void SetLastDefault(TValue value);
  void SetLastConstants(const TIntConstants& constants);
  void SetLastNotStored();
  void SetLastStoredIf(std::function<bool(const TObject&)> test);
  TClassInfo Finish(TClassInfo::Factory factory);
  [[noreturn]] static void WrongKind(const TObject& object, const std::string& prop,
                                     TPropKind kind);

  std::string name_;
  const TClassInfo* parent_;
  std::vector<TPropInfo> props_;
  std::vector<TMethodInfo> methods_;
  bool built_ = false;
};

// Builds the metadata of class C. See the example at the top of this file.
template <class C>
class TClassBuilder : public TClassBuilderBase {
 public:
  TClassBuilder(std::string name, const TClassInfo* parent)
      : TClassBuilderBase(std::move(name), parent) {}

  template <class Get, class Set>
  TClassBuilder& String(std::string name, Get get, Set set) {
    Add<std::string>(std::move(name), TPropKind::String, get, set);
    return *this;
  }
  template <class Get, class Set>
  TClassBuilder& Integer(std::string name, Get get, Set set) {
    Add<std::int32_t>(std::move(name), TPropKind::Integer, get, set);
    return *this;
  }
  template <class Get, class Set>
  TClassBuilder& Boolean(std::string name, Get get, Set set) {
    Add<bool>(std::move(name), TPropKind::Boolean, get, set);
    return *this;
  }
  // An enumeration property; Get returns and Set takes the C++ enum E.
  template <class Get, class Set>
  TClassBuilder& Enum(std::string name, const TEnumInfo& type, Get get, Set set) {
    using E = std::decay_t<std::invoke_result_t<Get, const C&>>;
    AddProperty(
        name, TPropKind::Enumeration,
        [get](const TObject& o) -> TValue {
          return static_cast<std::int32_t>(std::invoke(get, static_cast<const C&>(o)));
        },
        [set, name](TObject& o, const TValue& v) {
          if (!std::holds_alternative<std::int32_t>(v)) WrongKind(o, name, TPropKind::Enumeration);
          std::invoke(set, static_cast<C&>(o), static_cast<E>(std::get<std::int32_t>(v)));
        },
        &type);
    return *this;
  }
  // A set property; Get returns and Set takes a TSet<E>.
  template <class Get, class Set>
  TClassBuilder& SetOf(std::string name, const TEnumInfo& type, Get get, Set set) {
    using S = std::decay_t<std::invoke_result_t<Get, const C&>>;
    AddProperty(
        name, TPropKind::Set,
        [get](const TObject& o) -> TValue {
          return static_cast<std::int32_t>(std::invoke(get, static_cast<const C&>(o)).Bits());
        },
        [set, name](TObject& o, const TValue& v) {
          if (!std::holds_alternative<std::int32_t>(v)) WrongKind(o, name, TPropKind::Set);
          std::invoke(set, static_cast<C&>(o),
                      S::FromBits(static_cast<std::uint32_t>(std::get<std::int32_t>(v))));
        },
        &type);
    return *this;
  }
  // A property of bytes (a picture's data); Get returns and Set takes the
  // bytes as a std::string.
  template <class Get, class Set>
  TClassBuilder& Binary(std::string name, Get get, Set set) {
    Add<std::string>(std::move(name), TPropKind::Binary, get, set);
    return *this;
  }
  // A list of integers; Get returns and Set takes a std::vector<std::int32_t>.
  template <class Get, class Set>
  TClassBuilder& IntegerList(std::string name, Get get, Set set) {
    Add<std::vector<std::int32_t>>(std::move(name), TPropKind::IntegerList, get, set);
    return *this;
  }
  // A string list property; List returns the object's TStrings (a reference
  // or a pointer). Reading copies the lines, assigning replaces them. An
  // empty list is its default and is not written.
  template <class List>
  TClassBuilder& StringList(std::string name, List list) {
    AddProperty(
        name, TPropKind::StringList,
        [list](const TObject& o) -> TValue {
          return detail::StringListLines(
              Deref(std::invoke(list, const_cast<C&>(static_cast<const C&>(o)))));
        },
        [list, name](TObject& o, const TValue& v) {
          if (!std::holds_alternative<std::vector<std::string>>(v))
            WrongKind(o, name, TPropKind::StringList);
          detail::StringListAssignLines(Deref(std::invoke(list, static_cast<C&>(o))),
                                        std::get<std::vector<std::string>>(v));
        });
    SetLastDefault(std::vector<std::string>{});
    return *this;
  }
  // A reference to a component of class R (or derived); R* in and out.
  template <class R, class Get, class Set>
  TClassBuilder& Reference(std::string name, Get get, Set set) {
    AddProperty(
        name, TPropKind::Component,
        [get](const TObject& o) -> TValue {
          return static_cast<TComponent*>(std::invoke(get, static_cast<const C&>(o)));
        },
        [set, name](TObject& o, const TValue& v) {
          if (!std::holds_alternative<TComponent*>(v)) WrongKind(o, name, TPropKind::Component);
          TComponent* target = std::get<TComponent*>(v);
          R* typed = dynamic_cast<R*>(target);
          if (target != nullptr && typed == nullptr)
            detail::RaiseWrongReference(o, name, *target, R::StaticClass());
          std::invoke(set, static_cast<C&>(o), typed);
        },
        nullptr, &R::StaticClass);
    return *this;
  }

  // An event (OnClick, OnChange, ...): the name of the form class's method
  // that handles it, kept by the component (TComponent::GetEventMethod). It
  // loads and saves with the form and runs nothing, since no code stands
  // behind a form here. Empty is its default and is not written.
  TClassBuilder& Event(std::string name) {
    AddEvent(std::move(name));
    return *this;
  }
  // Several events at once, in the order given.
  TClassBuilder& Events(std::initializer_list<const char*> names) {
    for (const char* name : names) AddEvent(name);
    return *this;
  }

  // Declares the default value of the property added last; a form writer
  // leaves the property out while it holds this value.
  template <class V>
  TClassBuilder& Default(V value) {
    if constexpr (std::is_enum_v<V>)
      SetLastDefault(static_cast<std::int32_t>(value));
    else if constexpr (std::is_convertible_v<V, std::string> && !std::is_same_v<V, bool>)
      SetLastDefault(std::string(value));
    else
      SetLastDefault(value);
    return *this;
  }
  // The integer property added last may be written by the names of
  // `constants` (which must outlive the metadata: a static table).
  TClassBuilder& Constants(const TIntConstants& constants) {
    SetLastConstants(constants);
    return *this;
  }
  // The property added last is published but never written to a form.
  TClassBuilder& NotStored() {
    SetLastNotStored();
    return *this;
  }
  // The property added last is written only while `test` (a const member
  // function of C returning bool, virtual if derived classes decide) holds.
  template <class Test>
  TClassBuilder& StoredIf(Test test) {
    SetLastStoredIf(
        [test](const TObject& o) { return std::invoke(test, static_cast<const C&>(o)); });
    return *this;
  }

  // A published method: `method` is a member function of C taking no
  // arguments (its result, if any, is dropped).
  template <class M>
  TClassBuilder& Method(std::string name, M method) {
    AddMethod(std::move(name), [method](TObject& o) { std::invoke(method, static_cast<C&>(o)); });
    return *this;
  }

  // The finished metadata. A builder builds once: it hands over what it
  // collected, and a second Build raises EComponentError.
  TClassInfo Build() { return Finish(FactoryFor()); }

 private:
  template <class V, class Get, class Set>
  void Add(std::string name, TPropKind kind, Get get, Set set) {
    AddProperty(
        name, kind,
        [get](const TObject& o) -> TValue { return V(std::invoke(get, static_cast<const C&>(o))); },
        [set, name, kind](TObject& o, const TValue& v) {
          if (!std::holds_alternative<V>(v)) WrongKind(o, name, kind);
          std::invoke(set, static_cast<C&>(o), std::get<V>(v));
        });
  }
  template <class P>
  static TStrings& Deref(P&& list) {
    if constexpr (std::is_pointer_v<std::decay_t<P>>)
      return *list;
    else
      return list;
  }
  static TClassInfo::Factory FactoryFor() {
    if constexpr (std::is_constructible_v<C, TComponent*> && !std::is_abstract_v<C>)
      return [](TComponent* owner) -> TComponent* { return new C(owner); };
    else
      return nullptr;
  }
};

}  // namespace vcl
