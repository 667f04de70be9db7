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

std::string TEdit::GetText() const { return text_; }

void TEdit::SetText(const std::string& text) {
  const auto limit = static_cast<std::size_t>(max_length_);
  if (detail::HoldsAsGiven(text, limit)) {
    // Compared in place and copied into the text's own buffer.
    if (text == text_) return;
    text_ = text;
  } else {
    std::string next = detail::ControlText(text, limit);
    if (next == text_) return;
    text_ = std::move(next);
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

void TEdit::TextChanged() {
  Changed(TControlChange::Text);
  FireEvent(on_change_);
}

}  // namespace vcl
