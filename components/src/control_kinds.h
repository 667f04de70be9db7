// The six control kinds: one row for each bound control class, in the order
// of the source's class tests (the first class that an object is an
// instance of, or of a class derived from it, decides its kind). A row
// says how the value is stored (text, state keyword or index), the
// published property that holds it with that property's getter and setter,
// the Default of a new control and, for a two-state control, its keywords.
// The type of Default is the type of the value (a text, a Boolean, an
// index); each class's binding block is checked against it.
//
// Everything that tells the kinds apart is driven from here: the transfer
// (transfer.cpp), the inspection (inspect.cpp), lint (lint.cpp), the
// binding block's Default (bound_control.cpp), the classes of the palette
// and of the package (unit_classes.h), and the description that programs
// loading the package read instead of guessing (Regctrls_ControlKinds).
// A bound control class without a row does not compile: its class metadata
// (BoundControlClass) and its binding block look their row up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Regctrls.h"

namespace Regctrls::detail {

// The value of a kind, which is also the type of Default.
template <TValueKind Kind>
using ValueOf =
    std::conditional_t<Kind == TValueKind::Text, std::string,
                       std::conditional_t<Kind == TValueKind::State, bool, std::int32_t>>;

template <class C, TValueKind Kind>
struct ControlKind {
  using Control = C;
  using Value = ValueOf<Kind>;
  using Arg = std::conditional_t<Kind == TValueKind::Text, const std::string&, Value>;
  // A text's starting Default as a literal, which a constant table can hold.
  using Initial = std::conditional_t<Kind == TValueKind::Text, const char*, Value>;
  static constexpr TValueKind kKind = Kind;
  static_assert(std::is_same_v<typename C::TDefault, Value>,
                "a bound control's Default has the type of its value");

  const char* property;  // the published property that holds the value
  Value (C::*get)() const;
  void (C::*set)(Arg);
  Initial initial;           // the Default of a new control
  const char* on = nullptr;  // State: the keywords kept in the store
  const char* off = nullptr;
};

// The order of the rows is the order of the class tests, of the palette
// after TIniSource, and of the package's class table. A check box and a
// radio button go through the button control's virtual Checked accessors,
// so that the concrete class's own rules apply.
// clang-format off
inline constexpr std::tuple kControlKinds{
    ControlKind<TIniEdit, TValueKind::Text>{
        .property = "Text", .get = &vcl::TEdit::GetText, .set = &vcl::TEdit::SetText,
        .initial = ""},
    ControlKind<TIniMaskEdit, TValueKind::Text>{
        .property = "Text", .get = &vcl::TMaskEdit::GetText, .set = &vcl::TMaskEdit::SetText,
        .initial = ""},
    ControlKind<TIniCheckbox, TValueKind::State>{
        .property = "Checked", .get = &vcl::TButtonControl::GetChecked,
        .set = &vcl::TButtonControl::SetChecked, .initial = false, .on = "True", .off = "False"},
    ControlKind<TIniRadioButton, TValueKind::State>{
        .property = "Checked", .get = &vcl::TButtonControl::GetChecked,
        .set = &vcl::TButtonControl::SetChecked, .initial = false, .on = "True", .off = "False"},
    ControlKind<TIniRadioGroup, TValueKind::Index>{
        .property = "ItemIndex", .get = &vcl::TRadioGroup::GetItemIndex,
        .set = &vcl::TRadioGroup::SetItemIndex, .initial = -1},
    ControlKind<TIniSpeedButton, TValueKind::State>{
        .property = "Down", .get = &vcl::TSpeedButton::GetDown,
        .set = &vcl::TSpeedButton::SetDown, .initial = false, .on = "Down", .off = "Up"},
};
// clang-format on

inline constexpr std::size_t kKindCount = std::tuple_size_v<decltype(kControlKinds)>;

template <class... C>
struct ClassList {};

namespace kinds {

using Rows = std::remove_const_t<decltype(kControlKinds)>;

template <class Rows>
struct ClassesOf;
template <class... Row>
struct ClassesOf<std::tuple<Row...>> {
  using Type = ClassList<typename Row::Control...>;
};

template <class Row, class C>
struct RowOf : std::is_same<typename Row::Control, C> {};
template <class Row, class Base>
struct RowOfBase : std::is_same<typename Row::Control::TBase, Base> {};

// The index of the one row for which Match<Row, T> holds; kKindCount when
// none does or more than one does.
template <template <class, class> class Match, class T>
consteval std::size_t Find() {
  const std::array<bool, kKindCount> hits = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<bool, kKindCount>{Match<std::tuple_element_t<I, Rows>, T>::value...};
  }
  (std::make_index_sequence<kKindCount>{});
  std::size_t found = kKindCount;
  std::size_t matches = 0;
  for (std::size_t i = 0; i < kKindCount; ++i)
    if (hits[i]) {
      found = i;
      ++matches;
    }
  return matches == 1 ? found : kKindCount;
}

}  // namespace kinds

// The bound control classes, in the order of the rows.
using BoundControls = kinds::ClassesOf<kinds::Rows>::Type;

// The row of bound control class C.
template <class C>
constexpr const auto& KindOf() {
  constexpr std::size_t kAt = kinds::Find<kinds::RowOf, C>();
  static_assert(kAt < kKindCount, "every bound control class has one row in kControlKinds");
  return std::get<kAt>(kControlKinds);
}

// The row of the bound control class whose binding block derives from the
// framework control Base (one class for each base).
template <class Base>
constexpr const auto& KindOfBase() {
  constexpr std::size_t kAt = kinds::Find<kinds::RowOfBase, Base>();
  static_assert(kAt < kKindCount, "every binding block's base has one row in kControlKinds");
  return std::get<kAt>(kControlKinds);
}

// What a control of the row keeps of a Default value: the keyword of a
// two-state control, the value itself otherwise.
template <class Row, class Value>
typename Row::Control::TStoredDefault StoredForm(const Row& row, const Value& value) {
  if constexpr (Row::kKind == TValueKind::State)
    return value ? row.on : row.off;
  else
    return value;
}

// The description of the rows for programs that load the package, in
// their order (control_kinds.cpp).
std::span<const TControlKindInfo> KindInfos();

// The row of a class named so (without regard to ASCII case, as form files
// name classes), or nullptr.
const TControlKindInfo* KindNamed(std::string_view class_name);

}  // namespace Regctrls::detail
