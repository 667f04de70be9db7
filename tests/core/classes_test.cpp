/*
 * Checks how classes are found by name and how an address leads to the file its code was loaded
 * from. Two small component classes stand for the two ways into the registry: one is registered by
 * itself, the other comes from the table of a listed module. Both tests take their class out
 * again, since the registry is shared by the whole process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "vcl/vcl.h"

namespace {

using ::testing::StartsWith;
using ::testing::ThrowsMessage;

class TProgramOwn : public vcl::TComponent {
  VCL_CLASS(TProgramOwn)
 public:
  using vcl::TComponent::TComponent;
};
const vcl::TClassInfo& TProgramOwn::StaticClass() {
  // Built once, on the first call. The registry checks compare addresses, so there must be one
  // such object per class.
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TProgramOwn>("TProgramOwn", &vcl::TComponent::StaticClass()).Build();
  return info;
}

class TModuleOwn : public vcl::TComponent {
  VCL_CLASS(TModuleOwn)
 public:
  using vcl::TComponent::TComponent;
};
const vcl::TClassInfo& TModuleOwn::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TModuleOwn>("TModuleOwn", &vcl::TComponent::StaticClass()).Build();
  return info;
}
std::span<const vcl::TClassInfo* const> ModuleTable() {
  // Static, because the returned span only points at the array and would otherwise dangle.
  static const vcl::TClassInfo* const table[] = {&TModuleOwn::StaticClass()};
  return table;
}

TEST(ClassRegistry, FindsFrameworkClassesWithoutRegistration) {
  EXPECT_EQ(vcl::FindClass("TComponent"), &vcl::TComponent::StaticClass());
  EXPECT_EQ(vcl::FindClass("tcomponent"), &vcl::TComponent::StaticClass());
}

TEST(ClassRegistry, ProgramClassesAfterRegistration) {
  // GetClass answers an unknown name with null, where FindClass throws.
  EXPECT_EQ(vcl::GetClass("TProgramOwn"), nullptr);
  EXPECT_THAT(
      [] { vcl::FindClass("TProgramOwn"); },
      ThrowsMessage<vcl::EClassNotFound>(StartsWith("Cannot find the class TProgramOwn: ")));
  vcl::RegisterClass<TProgramOwn>();
  vcl::RegisterClass<TProgramOwn>();  // again: harmless
  EXPECT_EQ(vcl::FindClass("TProgramOwn"), &TProgramOwn::StaticClass());
  // One removal undoes both registrations above, so they are not counted.
  vcl::UnRegisterClass<TProgramOwn>();
  EXPECT_EQ(vcl::GetClass("TProgramOwn"), nullptr);
}

TEST(ClassRegistry, ModuleClassesWhileModuleIsListed) {
  vcl::TLibModule module{VCL_THIS_MODULE, VCL_THIS_MODULE, &ModuleTable};
  EXPECT_EQ(vcl::GetClass("TModuleOwn"), nullptr);
  vcl::RegisterModule(&module);
  EXPECT_EQ(vcl::GetClass("TModuleOwn"), &TModuleOwn::StaticClass());
  // The module record is a local variable, so it has to leave the list before the test returns.
  vcl::UnregisterModule(&module);
  EXPECT_EQ(vcl::GetClass("TModuleOwn"), nullptr);
}

TEST(ModuleFileName, ProgramAndLibrary) {
  std::string program = vcl::GetModuleFileName(VCL_THIS_MODULE);
  // Ties the test to the name of its executable: building it under another name fails here.
  EXPECT_EQ(vcl::ExtractFileName(program), "core_test");
  EXPECT_EQ(vcl::GetModuleFileName(nullptr), program);
  // Code of vcl40 lies in the shared library, not in the program.
  std::string library =
      vcl::GetModuleFileName(reinterpret_cast<vcl::HMODULE>(&vcl::ExtractFileName));
  // Finding the text at position 0 means the name starts with it, so a version after ".so" is
  // accepted.
  EXPECT_EQ(vcl::ExtractFileName(library).rfind("libvcl40.so", 0), 0u) << library;
  // An address in no loaded module is an error, unlike null, which means the program.
  EXPECT_THROW(vcl::GetModuleFileName(reinterpret_cast<vcl::HMODULE>(std::uintptr_t{16})),
               vcl::Exception);
}

TEST(SysUtils, ExtractFileName) {
  EXPECT_EQ(vcl::ExtractFileName("/usr/lib/zanReg.so"), "zanReg.so");
  EXPECT_EQ(vcl::ExtractFileName("zanReg.so"), "zanReg.so");
  EXPECT_EQ(vcl::ExtractFileName("/dir/"), "");
}

}  // namespace
