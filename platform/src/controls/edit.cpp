/*
 * Implements a single edit box: its published properties, its starting look and the rules for its
 * text. New text passes through SetText, which applies the character case, replaces what the box
 * cannot hold, cuts to MaxLength and stores the result if it differs. TextChanged then tells the
 * subscribers and fires OnChange. The setters for appearance report a Look change, apart from a
 * few plain flags that are just stored.
 */
#include <algorithm>

#include "controls/control_names.h"
#include "controls/look.h"
#include "controls/published.h"
#include "controls/utf8_text.h"
#include "vcl/exceptions.h"
#include "vcl/message.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"
#include "vcl/typinfo.h"

namespace vcl {

namespace {
const TEnumInfo& CharCaseInfo() {
  static const TEnumInfo info{"TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"}};
  return info;
}
}  // namespace

const TClassInfo& TEdit::StaticClass() {
  // A lambda run on the spot lets the table be built in several statements and still be
  // initialised once. Properties are published in the order of these calls.
  static const TClassInfo info = [] {
    TClassBuilder<TEdit> b("TEdit", &TWinControl::StaticClass());
    detail::Publish(b, {"Align", "Anchors"});
    b.Boolean("AutoSelect", &TEdit::GetAutoSelect, &TEdit::SetAutoSelect).Default(true);
    detail::Publish(b, {"AutoSize"});
    // Qualifies the last property published, here AutoSize. The same holds for ParentColor and
    // TabStop below, so those names must stay last in their lists.
    b.Default(true);
    detail::Publish(b, {"BevelKind", "BiDiMode"});
    b.Enum("BorderStyle", detail::BorderStyleInfo(), &TEdit::GetBorderStyle, &TEdit::SetBorderStyle)
        .Default(bsSingle);
    b.Enum("CharCase", CharCaseInfo(), &TEdit::GetCharCase, &TEdit::SetCharCase).Default(ecNormal);
    detail::Publish(b, {"Color", "Constraints", "Ctl3D", "DoubleBuffered", "DragCursor", "DragKind",
                        "DragMode", "Enabled", "Font"});
    b.Boolean("HideSelection", &TEdit::GetHideSelection, &TEdit::SetHideSelection).Default(true);
    detail::Publish(b, {"ImeMode", "ImeName"});
    b.Integer("MaxLength", &TEdit::GetMaxLength, &TEdit::SetMaxLength).Default(0);
    detail::Publish(b, {"ParentBiDiMode", "ParentColor"});
    b.Default(false);
    detail::Publish(b, {"ParentCtl3D", "ParentDoubleBuffered", "ParentFont", "ParentShowHint"});
    b.String("PasswordChar", &TEdit::GetPasswordChar, &TEdit::SetPasswordChar).Default("");
    b.Boolean("ReadOnly", &TEdit::GetReadOnly, &TEdit::SetReadOnly).Default(false);
    detail::Publish(b, {"PopupMenu", "ShowHint", "StyleElements", "TabOrder", "TabStop"});
    b.Default(true);
    b.String("Text", &TEdit::GetText, &TEdit::SetText).Default("").StoredIf(&TEdit::IsTextStored);
    detail::Publish(b, {"Visible"});
    b.Events({"OnChange", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
              "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
              "OnMouseMove", "OnMouseUp", "OnStartDrag"});
    detail::Publish(b, {"Explicit"});
    return b.Build();
  }();
  return info;
}

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  // The starting values must agree with the defaults declared in StaticClass: AutoSize true,
  // ParentColor false and TabStop true.
  InitSize(121, 21);
  InitAutoSize(true);
  InitColor(clWindow, false);
  InitTabStop(true);
}

namespace {

// A text that the box cannot hold as given (not ASCII, or too long):
// replaced and cut, then put in place when it differs from what it holds.
// Apart, so that the common case carries none of its work.
[[gnu::noinline]] bool TakeControlText(std::string& held, const std::string& text,
                                       std::size_t limit) {
  // The comparison is made on the adjusted text, so input that ends up equal to the held text
  // returns false and SetText reports nothing.
  std::string next = detail::ControlText(text, limit);
  if (next == held) return false;
  held = std::move(next);
  return true;
}

}  // namespace

std::string TEdit::GetText() const { return text_; }

std::string TEdit::ApplyCharCase(const std::string& text) const {
  if (char_case_ == ecNormal) return text;
  // No limit is given here; SetText cuts the text after its case has been changed.
  return detail::ChangeCase(detail::ControlText(text), char_case_ == ecUpperCase);
}

void TEdit::SetText(const std::string& text) {
  // SetMaxLength refuses negative values, so the cast cannot turn one into a huge limit. 0 stands
  // for no limit.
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
  // The held text is not cut here; the new limit applies from the next SetText.
  ChangeField(max_length_, value, TControlChange::MaxLength);
}

void TEdit::SetCharCase(TEditCharCase value) {
  detail::CheckRange(*this, "CharCase", value, ecNormal, ecLowerCase,
                     "a case is ecNormal, ecUpperCase or ecLowerCase");
  if (!detail::Store(char_case_, value)) return;
  Changed(TControlChange::Look);
  // The new case is already stored, so setting the text again converts it. Going back to ecNormal
  // restores nothing: "Abc" made "ABC" stays "ABC".
  if (value != ecNormal) SetText(GetText());
}

void TEdit::SetReadOnly(bool value) {
  if (detail::Store(read_only_, value)) Changed(TControlChange::Look);
}

void TEdit::SetPasswordChar(const std::string& value) {
  // Validity is tested first, then the first character must span the whole string. A two-byte "é"
  // passes, while "ab" has a first character of length 1 in a size of 2 and raises.
  if (!value.empty() &&
      (FindInvalidUtf8(value) != std::string::npos || Utf8SequenceLength(value, 0) != value.size()))
    throw EPropertyError("Cannot set PasswordChar of " + detail::ClassAndName(*this) + " to " +
                         QuoteForMessage(value) +
                         ": it is one character, or empty to show the text");
  if (value == GetPasswordChar()) return;
  // No terminator is copied, so the length stored next is what marks the end; 0 means the text is
  // shown.
  std::copy(value.begin(), value.end(), password_char_);
  password_char_length_ = static_cast<std::uint8_t>(value.size());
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
  // Subscribers hear of the change before the OnChange handler runs. FireEvent holds the handler
  // back during loading.
  Changed(TControlChange::Text);
  if (on_change_) FireEvent(on_change_);
}

}  // namespace vcl
