// The masked edit on any mask and text. The input is up to four lines: a
// mask, a Text, an EditText, and a second mask that replaces the first.
// Nothing may raise but ValidateEdit (EDBEditError); Text reads back
// through SetText unchanged, both are valid UTF-8, and with a mask EditText
// has one character per position (so has Text while literals are kept).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_hive.h"
#include "vcl/editmask.h"
#include "vcl/exceptions.h"
#include "vcl/mask.h"
#include "vcl/sysutils.h"

namespace {

// The next line of `rest` (without its LF), taken off it.
std::string NextLine(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  std::string line(rest.substr(0, end));
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

void Check(vcl::TMaskEdit& edit) {
  const vcl::TEditMask mask(edit.GetEditMask());
  const std::string text = edit.GetText();
  const std::string editText = edit.GetEditText();
  if (!mask.IsPlain()) {
    const std::size_t positions = mask.Positions().size();
    if (vcl::Utf8Length(editText) != positions)
      fuzz_support::Fail("EditText is not one character per position");
    if (mask.SavesLiterals() && vcl::Utf8Length(text) != positions)
      fuzz_support::Fail("Text with literals is not one character per position");
  }
  if (vcl::FindInvalidUtf8(text) != std::string::npos ||
      vcl::FindInvalidUtf8(editText) != std::string::npos)
    fuzz_support::Fail("a masked edit holds bytes that are not UTF-8");
  try {
    edit.ValidateEdit();
  } catch (const vcl::EDBEditError&) {
  }
  edit.SetText(text);
  if (edit.GetText() != text)
    fuzz_support::Fail("Text does not read back: '" + text + "' became '" + edit.GetText() + "'");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string mask = NextLine(rest);
  const std::string text = NextLine(rest);
  const std::string editText = NextLine(rest);
  const std::string nextMask = NextLine(rest);

  vcl::TMaskEdit edit(nullptr);
  edit.SetEditMask(mask);
  edit.SetText(text);
  Check(edit);
  edit.SetEditText(editText);
  Check(edit);
  edit.SetEditMask(nextMask);
  Check(edit);
  return 0;
}
