// The binding block of the six bound controls, written once: the
// framework's control Base with the binding properties Section, Item,
// Default and IniSource added, and ReadValue / WriteValue, which hand the
// control to its source.
//
// Each bound control class derives from TBoundControl<Base, Default> and
// adds only its constructor and its class metadata. The control kinds
// (components/src/control_kinds.h) say how the source moves each class's
// value; the block itself knows nothing of stores.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "Regctrls/export.h"
#include "vcl/component.h"

namespace Regctrls {

class TIniSource;

// Default is the published type of the Default property: std::string for a
// text, bool for a two-state control, std::int32_t for an index.
//
// A two-state control keeps its Default as its class's keyword ("True" or
// "False", "Down" or "Up"), the text that a read hands the store as the
// fallback; GetDefault is true exactly when that is the on keyword.
//
// The members that are not defined here are instantiated in the package,
// once for each class of the control kinds: each class's header declares
// its block's instantiation (extern template) before the class, which
// also makes the package export it.
template <class Base, class Default>
class ZANREG_API TBoundControl : public Base {
  static_assert(std::is_same_v<Default, std::string> || std::is_same_v<Default, bool> ||
                    std::is_same_v<Default, std::int32_t>,
                "Default is a text, a two-state Boolean or an index");

 public:
  using TBase = Base;
  using TDefault = Default;
  // What the control keeps of its Default: the text, the keyword, the index.
  using TStoredDefault =
      std::conditional_t<std::is_same_v<Default, std::int32_t>, std::int32_t, std::string>;
  // How Default is handed out and taken: a text by reference.
  using TDefaultArg =
      std::conditional_t<std::is_same_v<Default, std::string>, const std::string&, Default>;

  const std::string& GetSection() const { return FSection; }
  void SetSection(const std::string& value) { FSection = value; }
  const std::string& GetItem() const { return FItem; }
  void SetItem(const std::string& value) { FItem = value; }
  TDefaultArg GetDefault() const;
  // Keeps the value; a two-state control keeps its on or its off keyword.
  void SetDefault(TDefaultArg value);
  // The Default as the store is handed it: the text, the keyword, the index.
  const TStoredDefault& StoredDefault() const { return FDefault; }
  TIniSource* GetIniSource() const { return FIniSource.Get(); }
  // Unlinks from the current source, if any, and appends the control to the
  // new one's list, if any; assigning the same source moves it to the end.
  void SetIniSource(TIniSource* value);

  // Hand the control to its source; nothing happens without one.
  void ReadValue();
  void WriteValue();

 protected:
  // Section and Item empty, no source, the kind's starting Default (the
  // empty text, the off keyword, -1). Touches no store and no source.
  explicit TBoundControl(vcl::TComponent* owner);

 private:
  std::string FSection;
  std::string FItem;
  TStoredDefault FDefault;
  vcl::TWeakRef<TIniSource> FIniSource;
};

}  // namespace Regctrls
