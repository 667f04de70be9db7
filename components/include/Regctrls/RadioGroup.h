// TIniRadioGroup: a radio group whose ItemIndex lives in the store as an
// integer. A read passes the stored index (or Default, -1 for a new group)
// to the ItemIndex setter unchanged; the group's own rules decide what it
// shows. A write always stores the current index, -1 included.
#pragma once

#include <cstdint>
#include <string>

#include "Regctrls/Export.h"
#include "vcl/component.h"
#include "vcl/extctrls.h"

namespace Regctrls {

class TIniSource;
namespace detail {
struct TextFields;
}  // namespace detail

class ZANREG_API TIniRadioGroup : public vcl::TRadioGroup {
  VCL_CLASS(TIniRadioGroup)

 public:
  explicit TIniRadioGroup(vcl::TComponent* owner);

  std::string GetSection() const { return FSection; }
  void SetSection(const std::string& value) { FSection = value; }
  std::string GetItem() const { return FItem; }
  void SetItem(const std::string& value) { FItem = value; }
  std::int32_t GetDefault() const { return FDefault; }
  void SetDefault(std::int32_t value) { FDefault = value; }
  TIniSource* GetIniSource() const { return FIniSource.Get(); }
  void SetIniSource(TIniSource* value);

  void ReadValue();
  void WriteValue();

 private:
  // The transfer reads the binding texts in place, without copies.
  friend struct detail::TextFields;

  std::string FSection;
  std::string FItem;
  std::int32_t FDefault = -1;
  vcl::TWeakRef<TIniSource> FIniSource;
};

}  // namespace Regctrls
