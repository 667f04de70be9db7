// Registry text import on any bytes, into an empty temporary hive. A failed
// import raises ERegistryException and leaves the hive empty; a successful
// one exports as text that imports into an empty hive and exports the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_hive.h"
#include "vcl/exceptions.h"
#include "vcl/hive.h"
#include "vcl/regtext.h"

namespace {

bool Empty(const vcl::THive& hive) {
  return hive.ReadSubKeys("").empty() && hive.ReadValues("").empty();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::ProcessHive();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vcl::THive& hive = fuzz_support::ProcessHive();
  hive.DeleteKey("");
  try {
    vcl::ImportRegistryText(hive, text, "fuzz.reg");
  } catch (const vcl::ERegistryException&) {
    if (!Empty(hive)) fuzz_support::Fail("a failed import changed the hive");
    return 0;
  }
  const std::string exported = vcl::ExportRegistryText(hive);
  hive.DeleteKey("");
  try {
    vcl::ImportRegistryText(hive, exported, "exported.reg");
  } catch (const vcl::ERegistryException& error) {
    fuzz_support::Fail(std::string("the export does not import: ") + error.what() + "\n" +
                       exported);
  }
  const std::string again = vcl::ExportRegistryText(hive);
  if (again != exported)
    fuzz_support::Fail("export, import, export differs:\n" + exported + "\n" + again);
  return 0;
}
