// A form-like owner, a temporary hive, and helpers to make bound controls.
#pragma once

#include <gtest/gtest.h>

#include <Regctrls.h>
#include <vcl/vcl.h>

#include <memory>
#include <string>

#include "support/temp_dir.h"

namespace components_test {

inline constexpr const char* kStore = "Software\\inicontrols\\Test";

class BindingTest : public ::testing::Test {
 protected:
  template <class C>
  C* Make(const std::string& section, const std::string& item, Regctrls::TIniSource* source) {
    auto* c = new C(&form_);  // owned by the form
    c->SetSection(section);
    c->SetItem(item);
    c->SetIniSource(source);
    return c;
  }

  Regctrls::TIniSource* MakeSource(const std::string& name = kStore) {
    auto* source = new Regctrls::TIniSource(&form_);
    source->SetIniFile(name);
    return source;
  }

  // A separate view of the hive, to see what the controls stored.
  vcl::TRegIniFile& Hive() {
    if (!hive_) hive_ = std::make_unique<vcl::TRegIniFile>(kStore);
    return *hive_;
  }
  bool Stored(const std::string& section, const std::string& item) {
    return Hive().ValueExists(section, item);
  }

  testing_support::ScopedHive scoped_hive_;
  vcl::TComponent form_{nullptr};
  std::unique_ptr<vcl::TRegIniFile> hive_;
};

// The objects a source's list refers to, in order.
inline std::vector<vcl::TObject*> Entries(const Regctrls::TIniSource& source) {
  std::vector<vcl::TObject*> out;
  if (const vcl::TStringList* items = source.GetItems())
    for (int i = 0; i < items->GetCount(); ++i) out.push_back(items->GetObject(i));
  return out;
}

}  // namespace components_test
