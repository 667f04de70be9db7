// Class metadata of the controls: findable by name, creatable, and every
// published property declared with the value a new control has, so that
// form files stay short.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/vcl.h"

namespace {

const char* const kClasses[] = {"TForm",       "TLabel",    "TEdit",        "TMaskEdit",
                                "TButton",     "TCheckBox", "TRadioButton", "TGroupBox",
                                "TRadioGroup", "TPanel",    "TSpeedButton"};

TEST(ControlClasses, FoundByNameCreatedWithOwnerAndWrittenEmptyWhenNew) {
  vcl::TComponent owner(nullptr);
  for (const char* name : kClasses) {
    const vcl::TClassInfo* cls = vcl::FindClass(name);
    ASSERT_EQ(cls->Name(), name);
    EXPECT_TRUE(cls->InheritsFrom(vcl::TControl::StaticClass())) << name;
    vcl::TComponent* c = cls->Create(&owner);
    EXPECT_EQ(c->GetOwner(), &owner);
    EXPECT_EQ(&c->ClassType(), cls);
    for (const vcl::TPropInfo* p : cls->Properties())
      EXPECT_FALSE(p->ShouldStore(*c)) << name << "." << p->Name() << " of a new control";
  }
}

struct DefaultCase {
  const char* cls;
  const char* prop;
  vcl::TValue value;
};

class DeclaredDefault : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DeclaredDefault, IsTheUsualOne) {
  const vcl::TPropInfo* p = vcl::FindClass(GetParam().cls)->FindProperty(GetParam().prop);
  ASSERT_NE(p, nullptr) << GetParam().cls << "." << GetParam().prop;
  ASSERT_TRUE(p->DeclaredDefault().has_value());
  EXPECT_EQ(*p->DeclaredDefault(), GetParam().value);
}

using V = vcl::TValue;
INSTANTIATE_TEST_SUITE_P(
    Table, DeclaredDefault,
    ::testing::Values(DefaultCase{"TLabel", "Left", V(std::int32_t{0})},
                      DefaultCase{"TPanel", "Height", V(std::int32_t{0})},
                      DefaultCase{"TEdit", "Enabled", V(true)},
                      DefaultCase{"TEdit", "Visible", V(true)},
                      DefaultCase{"TEdit", "Text", V(std::string())},
                      DefaultCase{"TEdit", "MaxLength", V(std::int32_t{0})},
                      DefaultCase{"TMaskEdit", "EditMask", V(std::string())},
                      DefaultCase{"TForm", "Caption", V(std::string())},
                      DefaultCase{"TCheckBox", "AllowGrayed", V(false)},
                      DefaultCase{"TCheckBox", "State", V(std::int32_t{vcl::cbUnchecked})},
                      DefaultCase{"TRadioButton", "Checked", V(false)},
                      DefaultCase{"TRadioGroup", "Columns", V(std::int32_t{1})},
                      DefaultCase{"TRadioGroup", "ItemIndex", V(std::int32_t{-1})},
                      DefaultCase{"TRadioGroup", "Caption", V(std::string())},
                      DefaultCase{"TSpeedButton", "Down", V(false)},
                      DefaultCase{"TSpeedButton", "GroupIndex", V(std::int32_t{0})},
                      DefaultCase{"TSpeedButton", "AllowAllUp", V(false)},
                      DefaultCase{"TSpeedButton", "Flat", V(false)}));

TEST(ControlClasses, PublishedNamesPerClass) {
  auto names = [](const char* cls) {
    std::vector<std::string> out;
    for (const vcl::TPropInfo* p : vcl::FindClass(cls)->Properties()) out.push_back(p->Name());
    return out;
  };
  const std::vector<std::string> control = {"Name",   "Left",    "Top",    "Width",
                                            "Height", "Enabled", "Visible"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> all = control;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  EXPECT_EQ(names("TEdit"), with({"Text", "MaxLength"}));
  EXPECT_EQ(names("TMaskEdit"), with({"Text", "MaxLength", "EditMask"}));
  EXPECT_EQ(names("TCheckBox"), with({"AllowGrayed", "Caption", "Checked", "State"}));
  EXPECT_EQ(names("TRadioGroup"), with({"Caption", "Columns", "ItemIndex", "Items"}));
  EXPECT_EQ(names("TSpeedButton"), with({"AllowAllUp", "Caption", "Down", "Flat", "GroupIndex"}));
  EXPECT_FALSE(vcl::FindClass("TCheckBox")->FindProperty("Checked")->IsStored())
      << "State carries the value";
}

}  // namespace
