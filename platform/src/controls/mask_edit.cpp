/*
 * An edit control whose contents can be ruled by a mask. While a mask is set, the text lives in
 * mask_ and the accessors work on it; otherwise they pass through to TEdit. SetEditMask carries
 * the text from one store to the other, and ValidateEdit raises if a required position is still
 * empty.
 */
#include "controls/control_names.h"
#include "vcl/exceptions.h"
#include "vcl/mask.h"
#include "vcl/message.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TMaskEdit::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TMaskEdit>("TMaskEdit", &TEdit::StaticClass())
          .String("EditMask", &TMaskEdit::GetEditMask, &TMaskEdit::SetEditMask)
          .Default("")
          .Build();
  return info;
}

TMaskEdit::TMaskEdit(TComponent* owner) : TEdit(owner) {}

std::string TMaskEdit::GetText() const { return IsMasked() ? mask_.Text() : TEdit::GetText(); }

// A change is told when the contents change: the positions, empty ones as
// spaces, say all a masked edit holds (a space never fills a position).
void TMaskEdit::SetText(const std::string& text) {
  if (!IsMasked())
    TEdit::SetText(text);
  else if (mask_.SetText(GetCharCase() == ecNormal ? text : ApplyCharCase(text)))
    TextChanged();
}

bool TMaskEdit::IsTextStored() const {
  return IsMasked() ? !mask_.IsEmpty() : TEdit::IsTextStored();
}

std::string TMaskEdit::GetEditText() const {
  return IsMasked() ? mask_.EditText() : TEdit::GetText();
}

void TMaskEdit::SetEditText(const std::string& text) {
  if (!IsMasked())
    TEdit::SetText(text);
  else if (mask_.SetEditText(GetCharCase() == ecNormal ? text : ApplyCharCase(text)))
    TextChanged();
}

void TMaskEdit::SetEditMask(const std::string& mask) {
  if (mask == GetEditMask()) return;
  // Both forms are noted before the swap, since a new mask can alter either one; the last line
  // compares them to decide whether to tell of a change.
  std::string text_before = GetText();
  std::string edit_text_before = GetEditText();
  TMaskedText next{TEditMask(mask)};
  if (!next.Mask().IsPlain()) {
    if (IsMasked())
      next.SetInput(mask_.Input());
    else
      next.SetText(StoredText());
    ReplaceStoredText({});  // the mask holds the text from here on
  } else if (IsMasked()) {
    // This has to read the old mask, so it comes before mask_ is replaced.
    ReplaceStoredText(mask_.Text());
  }
  mask_ = std::move(next);
  Changed(TControlChange::EditMask);
  if (GetText() != text_before || GetEditText() != edit_text_before) TextChanged();
}

void TMaskEdit::ValidateEdit() const {
  if (!IsMasked()) return;
  std::optional<std::size_t> missing = mask_.FirstMissing();
  if (!missing) return;
  // FirstMissing counts from 0 and includes literals, while the message counts from 1: digit,
  // dash, empty digit gives 2 and is reported as position 3.
  throw EDBEditError("Cannot accept the text " + QuoteForMessage(mask_.EditText()) + " in " +
                     detail::ClassAndName(*this) + ": position " + std::to_string(*missing + 1) +
                     " needs " + std::string(mask_.Mask().AsksFor(*missing)) +
                     " but is empty (mask " + QuoteForMessage(mask_.Mask().MaskField()) +
                     "); fill in every required position");
}

}  // namespace vcl
