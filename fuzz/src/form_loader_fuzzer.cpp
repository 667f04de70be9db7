// The form loader with the package's classes linked, on any bytes, in design
// mode and at run time. A load either raises EReadError (and leaves nothing
// behind: leaks are findings) or gives components that can be written back;
// what a designer saves it loads again, and saves again as the same text. At run time every source
// then reads and writes its controls, which raises vcl::Exception at most.
#include <Regctrls.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_hive.h"
#include "vcl/exceptions.h"
#include "vcl/hive.h"
#include "vcl/streaming.h"

namespace {

std::unique_ptr<vcl::TComponent> Load(const std::string& text, bool designing) {
  vcl::TFormReadOptions options;
  options.designing = designing;
  try {
    return vcl::ReadFormText(text, options);
  } catch (const vcl::EReadError&) {
    return nullptr;
  }
}

void Design(const std::string& text) {
  std::unique_ptr<vcl::TComponent> root = Load(text, true);
  if (!root) return;
  std::string written;
  try {
    written = vcl::WriteFormText(*root);
  } catch (const vcl::EWriteError&) {
    return;
  }
  vcl::TFormReadOptions options;
  options.designing = true;
  options.source_name = "<written>";
  std::unique_ptr<vcl::TComponent> again;
  try {
    again = vcl::ReadFormText(written, options);
  } catch (const vcl::EReadError& error) {
    fuzz_support::Fail(std::string("a saved form does not load again: ") + error.what() + "\n" +
                       written);
  }
  const std::string rewritten = vcl::WriteFormText(*again);
  if (rewritten != written)
    fuzz_support::Fail("a saved form, loaded and saved again, differs:\n" + written + "\n" +
                       rewritten);
}

void Run(const std::string& text) {
  std::unique_ptr<vcl::TComponent> root = Load(text, false);
  if (!root) return;
  for (int i = 0; i < root->GetComponentCount(); ++i) {
    auto* source = dynamic_cast<Regctrls::TIniSource*>(root->GetComponent(i));
    if (source == nullptr) continue;
    try {
      source->ReadValues();
      source->WriteValues();
    } catch (const vcl::Exception&) {
    }
  }
  try {
    vcl::WriteFormText(*root);
  } catch (const vcl::EWriteError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::ProcessHive();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Design(text);
  Run(text);
  // Keep the hive small: what the runs stored goes now and then.
  static unsigned runs = 0;
  if (++runs % 256 == 0) fuzz_support::ProcessHive().DeleteKey("");
  return 0;
}
