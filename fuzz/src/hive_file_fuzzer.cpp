// The hive file itself on any bytes: the bytes are written to a file that is
// opened as a hive and read whole. Opening and reading raise
// ERegistryException at most; a file that the open refuses is left exactly
// as it was; a file that it accepts (the header, the schema and SQLite's
// own checks say it is a hive) and that reads whole takes a write and reads
// it back, and its export imports into an empty hive.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "fuzz_hive.h"
#include "vcl/exceptions.h"
#include "vcl/hive.h"
#include "vcl/regtext.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every key and value of the hive, through the calls a tool makes.
void ReadEverything(const vcl::THive& hive, const std::string& key, int depth) {
  hive.ReadValues(key);
  hive.KeyExists(key);
  if (depth > 8) return;
  for (const std::string& sub : hive.ReadSubKeys(key))
    ReadEverything(hive, key.empty() ? sub : key + "\\" + sub, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::ProcessHive();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // A folder of its own beside the process's hive, emptied for each input.
  const fs::path folder =
      fs::path(fuzz_support::ProcessHive().GetFileName()).parent_path() / "file";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / "hive.sqlite";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

  std::string exported;
  {
    std::optional<vcl::THive> hive;
    try {
      hive.emplace(file.string());
    } catch (const vcl::ERegistryException&) {
      if (ReadAll(file) != bytes) fuzz_support::Fail("a file that was refused was changed");
      return 0;
    }
    try {
      ReadEverything(*hive, "", 0);
      exported = vcl::ExportRegistryText(*hive);
    } catch (const vcl::ERegistryException&) {
      return 0;  // damage deeper in the file, found by a read
    }
  }

  // Accepted: the file is a hive, which takes a write like any other.
  try {
    vcl::THive hive(file.string());
    hive.WriteValue("Fuzz", "", "x", vcl::TRegValue::String("written"));
    if (hive.ReadValue("Fuzz", "", "x") != vcl::TRegValue::String("written"))
      fuzz_support::Fail("a value written to an accepted hive does not read back");
  } catch (const vcl::ERegistryException&) {
    // A damaged page that the reads did not reach may still be found here.
  }

  vcl::THive& empty = fuzz_support::ProcessHive();
  empty.DeleteKey("");
  try {
    vcl::ImportRegistryText(empty, exported, "exported.reg");
  } catch (const vcl::ERegistryException& error) {
    fuzz_support::Fail(std::string("the export of an accepted hive does not import: ") +
                       error.what());
  }
  return 0;
}
