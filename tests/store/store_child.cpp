// A helper the store tests start as a separate process, on the hive that
// INICONTROLS_HIVE names.
//
//   store_child write-loop STORE SECTION
//       writes item<i> = value-<i> for i = 0, 1, ... until killed, printing
//       i on its own line after each write has returned.
//   store_child write-many STORE SECTION PREFIX COUNT
//       writes <prefix><i> = <i> for i < COUNT (alternating strings and
//       integers), then flushes; exits 1 with the error on standard error if
//       any call raises.
//   store_child write-acked STORE SECTION PREFIX COUNT
//       writes <prefix><i> = "value-<i>" for i < COUNT, printing i on its
//       own line after each write has returned.
//   store_child import FILE
//       imports the registry text FILE, then prints "imported".
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "vcl/registry.h"
#include "vcl/regtext.h"

namespace {

int WriteLoop(const std::string& store, const std::string& section) {
  vcl::TRegIniFile file(store);
  for (long i = 0;; ++i) {
    file.WriteString(section, "item" + std::to_string(i), "value-" + std::to_string(i));
    std::printf("%ld\n", i);
    std::fflush(stdout);
  }
}

int WriteMany(const std::string& store, const std::string& section, const std::string& prefix,
              int count) {
  vcl::TRegIniFile file(store);
  for (int i = 0; i < count; ++i) {
    if (i % 2 == 0)
      file.WriteString(section, prefix + std::to_string(i), std::to_string(i));
    else
      file.WriteInteger(section, prefix + std::to_string(i), i);
  }
  file.Flush();
  return 0;
}

// Says a save has returned: by a plain write(2), which the write-and-sync
// recorder sees (the C library's own output calls bypass it).
void Report(const std::string& line) {
  const std::string text = line + "\n";
  if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) std::exit(3);
}

int WriteAcked(const std::string& store, const std::string& section, const std::string& prefix,
               int count) {
  vcl::TRegIniFile file(store);
  for (int i = 0; i < count; ++i) {
    file.WriteString(section, prefix + std::to_string(i), "value-" + std::to_string(i));
    Report(std::to_string(i));
  }
  return 0;
}

int Import(const std::string& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return 1;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
  std::fclose(in);
  vcl::ImportRegistryText(text, file);
  Report("imported");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write-loop" && argc == 4) return WriteLoop(argv[2], argv[3]);
    if (mode == "write-many" && argc == 6)
      return WriteMany(argv[2], argv[3], argv[4], std::atoi(argv[5]));
    if (mode == "write-acked" && argc == 6)
      return WriteAcked(argv[2], argv[3], argv[4], std::atoi(argv[5]));
    if (mode == "import" && argc == 3) return Import(argv[2]);
    std::fprintf(stderr,
                 "usage: store_child write-loop STORE SECTION | "
                 "write-many STORE SECTION PREFIX COUNT\n");
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "store_child: %s\n", error.what());
    return 1;
  }
}
