// Edit boxes whose text lives in the store: TIniEdit and TIniMaskEdit.
//
// A read puts the stored text, or Default, into the control unchanged. A
// write strips leading and trailing spaces from the control's text, puts the
// stripped text back, then deletes the item when the control's text is empty
// and stores it otherwise.
#pragma once

#include <string>

#include "Regctrls/Export.h"
#include "vcl/component.h"
#include "vcl/mask.h"
#include "vcl/stdctrls.h"

namespace Regctrls {

class TIniSource;
namespace detail {
struct TextFields;
}  // namespace detail

class ZANREG_API TIniEdit : public vcl::TEdit {
  VCL_CLASS(TIniEdit)

 public:
  explicit TIniEdit(vcl::TComponent* owner);

  std::string GetSection() const { return FSection; }
  void SetSection(const std::string& value) { FSection = value; }
  std::string GetItem() const { return FItem; }
  void SetItem(const std::string& value) { FItem = value; }
  std::string GetDefault() const { return FDefault; }
  void SetDefault(const std::string& value) { FDefault = value; }
  TIniSource* GetIniSource() const { return FIniSource.Get(); }
  // Unlinks from the current source, if any, and appends the control to the
  // new one's list, if any; assigning the same source moves it to the end.
  void SetIniSource(TIniSource* value);

  // Hand the control to its source; nothing happens without one.
  void ReadValue();
  void WriteValue();

 private:
  // The transfer reads the three binding texts in place, without copies.
  friend struct detail::TextFields;

  std::string FSection;
  std::string FItem;
  std::string FDefault;
  vcl::TWeakRef<TIniSource> FIniSource;
};

class ZANREG_API TIniMaskEdit : public vcl::TMaskEdit {
  VCL_CLASS(TIniMaskEdit)

 public:
  explicit TIniMaskEdit(vcl::TComponent* owner);

  std::string GetSection() const { return FSection; }
  void SetSection(const std::string& value) { FSection = value; }
  std::string GetItem() const { return FItem; }
  void SetItem(const std::string& value) { FItem = value; }
  std::string GetDefault() const { return FDefault; }
  void SetDefault(const std::string& value) { FDefault = value; }
  TIniSource* GetIniSource() const { return FIniSource.Get(); }
  void SetIniSource(TIniSource* value);

  void ReadValue();
  void WriteValue();

 private:
  // The transfer reads the three binding texts in place, without copies.
  friend struct detail::TextFields;

  std::string FSection;
  std::string FItem;
  std::string FDefault;
  vcl::TWeakRef<TIniSource> FIniSource;
};

}  // namespace Regctrls
