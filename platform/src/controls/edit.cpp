#include "controls/utf8_text.h"
#include "controls/control_names.h"
#include "vcl/exceptions.h"
#include "vcl/stdctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TEdit::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TEdit>("TEdit", &TWinControl::StaticClass())
          .String("Text", &TEdit::GetText, &TEdit::SetText)
          .Default("")
          .StoredIf(&TEdit::IsTextStored)
          .Integer("MaxLength", &TEdit::GetMaxLength, &TEdit::SetMaxLength)
          .Default(0)
          .Build();
  return info;
}

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {}

namespace {

// A text that the box cannot hold as given (not ASCII, or too long):
// replaced and cut, then put in place when it differs from what it holds.
// Apart, so that the common case carries none of its work.
[[gnu::noinline]] bool TakeControlText(std::string& held, const std::string& text,
                                       std::size_t limit) {
  std::string next = detail::ControlText(text, limit);
  if (next == held) return false;
  held = std::move(next);
  return true;
}

}  // namespace

std::string TEdit::GetText() const { return text_; }

void TEdit::SetText(const std::string& text) {
  const auto limit = static_cast<std::size_t>(max_length_);
  if (detail::HoldsAsGiven(text, limit)) {
    // Compared in place and copied into the text's own buffer.
    if (text == text_) return;
    text_ = text;
  } else if (!TakeControlText(text_, text, limit)) {
    return;
  }
  TextChanged();
}

void TEdit::SetMaxLength(std::int32_t value) {
  if (value < 0)
    throw EPropertyError("Cannot set MaxLength of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(value) + ": use 0 for no limit or a positive length");
  if (value == max_length_) return;
  max_length_ = value;
  Changed(TControlChange::MaxLength);
}

// Costs two tests when nobody subscribed and no OnChange is set.
void TEdit::TextChanged() {
  Changed(TControlChange::Text);
  if (on_change_) FireEvent(on_change_);
}

}  // namespace vcl
