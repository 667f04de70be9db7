#include "controls/control_names.h"
#include "controls/look.h"
#include "controls/utf8_text.h"
#include "vcl/exceptions.h"
#include "vcl/message.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"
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

std::string TEdit::ApplyCharCase(const std::string& text) const {
  if (char_case_ == ecNormal) return text;
  return detail::ChangeCase(detail::ControlText(text), char_case_ == ecUpperCase);
}

void TEdit::SetText(const std::string& text) {
  const auto limit = static_cast<std::size_t>(max_length_);
  if (char_case_ != ecNormal) [[unlikely]] {
    // Turned to the case, then taken as any other text (cut to MaxLength).
    if (!TakeControlText(text_, ApplyCharCase(text), limit)) return;
    TextChanged();
    return;
  }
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

void TEdit::SetCharCase(TEditCharCase value) {
  detail::CheckRange(*this, "CharCase", value, ecNormal, ecLowerCase,
                     "a case is ecNormal, ecUpperCase or ecLowerCase");
  if (!detail::Store(char_case_, value)) return;
  Changed(TControlChange::Look);
  if (value != ecNormal) SetText(GetText());
}

void TEdit::SetReadOnly(bool value) {
  if (detail::Store(read_only_, value)) Changed(TControlChange::Look);
}

void TEdit::SetPasswordChar(const std::string& value) {
  if (!value.empty() &&
      (FindInvalidUtf8(value) != std::string::npos || Utf8SequenceLength(value, 0) != value.size()))
    throw EPropertyError("Cannot set PasswordChar of " + detail::ClassAndName(*this) + " to " +
                         QuoteForMessage(value) +
                         ": it is one character, or empty to show the text");
  if (value == password_char_) return;
  password_char_ = value;
  Changed(TControlChange::Look);
}

void TEdit::SetAutoSelect(bool value) { auto_select_ = value; }

void TEdit::SetHideSelection(bool value) { hide_selection_ = value; }

void TEdit::SetBorderStyle(TBorderStyle value) {
  detail::CheckRange(*this, "BorderStyle", value, bsNone, bsSingle,
                     "an edit's border is bsNone or bsSingle");
  if (detail::Store(border_style_, value)) Changed(TControlChange::Look);
}

// Costs two tests when nobody subscribed and no OnChange is set.
void TEdit::TextChanged() {
  Changed(TControlChange::Text);
  if (on_change_) FireEvent(on_change_);
}

}  // namespace vcl
