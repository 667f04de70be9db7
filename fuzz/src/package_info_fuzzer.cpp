// The package-record reader on any bytes as a package file. ReadPackageInfo
// raises EPackageError naming the file, or gives records that are whole: a
// description, and icons whose images ReadIconImages lists or refuses with
// EPackageError. It never loads the file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_hive.h"
#include "vcl/exceptions.h"
#include "vcl/packages.h"

namespace {

// The input lives in a memory file: rewriting a file on disk for every input
// costs milliseconds, a hundred times the read. The reader opens it by the
// path of its descriptor, as it opens any file.
struct MemoryFile {
  int fd = memfd_create("fuzz.so", MFD_CLOEXEC);
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  ~MemoryFile() { close(fd); }
};

const MemoryFile& PackageFile() {
  static const MemoryFile file;
  if (file.fd < 0) fuzz_support::Fail("cannot make a memory file for the input");
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::ProcessFolder();  // INICONTROLS_HIVE away from the user's settings
  PackageFile();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const MemoryFile& file = PackageFile();
  if (ftruncate(file.fd, 0) != 0 ||
      (size > 0 && pwrite(file.fd, data, size, 0) != static_cast<ssize_t>(size)))
    fuzz_support::Fail("cannot write the input to the memory file");
  vcl::TPackageInfo info;
  try {
    info = vcl::ReadPackageInfo(file.path);
  } catch (const vcl::EPackageError& error) {
    if (std::string(error.what()).find(file.path) == std::string::npos)
      fuzz_support::Fail(std::string("a refusal does not name the file: ") + error.what());
    return 0;
  }
  if (info.File != file.path) fuzz_support::Fail("the records name another file");
  for (const vcl::TIconGroup& icon : info.Icons) {
    try {
      vcl::ReadIconImages(icon.Ico);
    } catch (const vcl::EPackageError&) {
    }
  }
  return 0;
}
