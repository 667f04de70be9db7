// Two-state controls whose state lives in the store as a keyword:
// TIniCheckbox and TIniRadioButton ("True"/"False"), TIniSpeedButton
// ("Down"/"Up").
//
// A read sets the state on exactly when the stored text (or the Default
// keyword, for a missing item) equals the on keyword, case-sensitively; any
// other text means off. A write always stores one of the two keywords.
#pragma once

#include <string>

#include "Regctrls/Export.h"
#include "vcl/buttons.h"
#include "vcl/component.h"
#include "vcl/stdctrls.h"

namespace Regctrls {

class TIniSource;
namespace detail {
struct TextFields;
}  // namespace detail

class ZANREG_API TIniCheckbox : public vcl::TCheckBox {
  VCL_CLASS(TIniCheckbox)

 public:
  explicit TIniCheckbox(vcl::TComponent* owner);

  std::string GetSection() const { return FSection; }
  void SetSection(const std::string& value) { FSection = value; }
  std::string GetItem() const { return FItem; }
  void SetItem(const std::string& value) { FItem = value; }
  // True exactly when the default keyword is "True".
  bool GetDefault() const;
  // Keeps "True" for true, "False" for false.
  void SetDefault(bool value);
  TIniSource* GetIniSource() const { return FIniSource.Get(); }
  void SetIniSource(TIniSource* value);

  void ReadValue();
  void WriteValue();

 private:
  // The transfer reads the binding texts in place, without copies.
  friend struct detail::TextFields;

  std::string FSection;
  std::string FItem;
  std::string FDefault;  // "True" or "False"
  vcl::TWeakRef<TIniSource> FIniSource;
};

class ZANREG_API TIniRadioButton : public vcl::TRadioButton {
  VCL_CLASS(TIniRadioButton)

 public:
  explicit TIniRadioButton(vcl::TComponent* owner);

  std::string GetSection() const { return FSection; }
  void SetSection(const std::string& value) { FSection = value; }
  std::string GetItem() const { return FItem; }
  void SetItem(const std::string& value) { FItem = value; }
  bool GetDefault() const;
  void SetDefault(bool value);
  TIniSource* GetIniSource() const { return FIniSource.Get(); }
  void SetIniSource(TIniSource* value);

  void ReadValue();
  void WriteValue();

 private:
  // The transfer reads the binding texts in place, without copies.
  friend struct detail::TextFields;

  std::string FSection;
  std::string FItem;
  std::string FDefault;  // "True" or "False"
  vcl::TWeakRef<TIniSource> FIniSource;
};

class ZANREG_API TIniSpeedButton : public vcl::TSpeedButton {
  VCL_CLASS(TIniSpeedButton)

 public:
  explicit TIniSpeedButton(vcl::TComponent* owner);

  std::string GetSection() const { return FSection; }
  void SetSection(const std::string& value) { FSection = value; }
  std::string GetItem() const { return FItem; }
  void SetItem(const std::string& value) { FItem = value; }
  // True exactly when the default keyword is "Down".
  bool GetDefault() const;
  // Keeps "Down" for true, "Up" for false.
  void SetDefault(bool value);
  TIniSource* GetIniSource() const { return FIniSource.Get(); }
  void SetIniSource(TIniSource* value);

  void ReadValue();
  void WriteValue();

 private:
  // The transfer reads the binding texts in place, without copies.
  friend struct detail::TextFields;

  std::string FSection;
  std::string FItem;
  std::string FDefault;  // "Down" or "Up"
  vcl::TWeakRef<TIniSource> FIniSource;
};

}  // namespace Regctrls
