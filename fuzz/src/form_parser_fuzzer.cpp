// The form parser on any bytes: it either raises EReadError or gives a tree
// that FormatFormText writes as text which parses back and writes the same.
// The same for a single value with ParseFormValue / FormatFormValue.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_hive.h"
#include "vcl/exceptions.h"
#include "vcl/formtext.h"

namespace {

void CheckValue(std::string_view text) {
  std::string written;
  try {
    written = vcl::FormatFormValue(vcl::ParseFormValue(text));
  } catch (const vcl::EReadError&) {
    return;
  } catch (const vcl::EWriteError&) {
    return;  // a float that is infinite: the notation cannot hold it
  }
  const std::string again = vcl::FormatFormValue(vcl::ParseFormValue(written, "<written>"));
  if (again != written)
    fuzz_support::Fail("value written twice differs:\n" + written + "\n" + again);
}

void CheckForm(std::string_view text) {
  std::string written;
  try {
    written = vcl::FormatFormText(vcl::ParseFormText(text));
  } catch (const vcl::EReadError&) {
    return;
  } catch (const vcl::EWriteError&) {
    return;
  }
  const std::string again = vcl::FormatFormText(vcl::ParseFormText(written, "<written>"));
  if (again != written)
    fuzz_support::Fail("form written twice differs:\n" + written + "\n" + again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckForm(text);
  CheckValue(text);
  return 0;
}
