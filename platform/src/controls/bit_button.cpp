/*
 * Implements TBitBtn, a TButton with a picture and a Kind that brings a ready caption and modal
 * result. SetKind looks both up in one table and puts them in only where the button has nothing of
 * its own; the IsCustom tests read the same table to decide whether Caption and ModalResult are
 * written. The other setters check their value where it has a range, then go through ChangeField
 * with a Look notice.
 */
#include <array>

#include "controls/control_names.h"
#include "vcl/bitbtn.h"
#include "vcl/exceptions.h"
#include "vcl/typinfo.h"

namespace vcl {

namespace {

// The names stand in the order of the rows in kKinds, which is looked up by ordinal; a kind added
// here needs its row at the same place there.
const TEnumInfo kBitBtnKind{"TBitBtnKind",
                            {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose",
                             "bkAbort", "bkRetry", "bkIgnore", "bkAll"}};
const TEnumInfo kButtonLayout{"TButtonLayout",
                              {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}};
const TEnumInfo kButtonStyle{"TButtonStyle", {"bsAutoDetect", "bsWin31", "bsNew"}};

struct KindLook {
  const char* caption;
  TModalResult result;
};

// By TBitBtnKind. Help and Close close nothing on their own.
constexpr std::array<KindLook, 11> kKinds{{
    {"", mrNone},
    {"OK", mrOk},
    {"Cancel", mrCancel},
    {"&Help", mrNone},
    {"&Yes", mrYes},
    {"&No", mrNo},
    {"&Close", mrNone},
    {"Abort", mrAbort},
    {"&Retry", mrRetry},
    {"&Ignore", mrIgnore},
    {"&All", mrAll},
}};

// Bounds the ordinal by the number of names: kBitBtnKind has 11, so 0 to 10 pass and 11 throws.
// The setters call it before they store, so a refused value leaves the button unchanged.
template <class E>
void CheckEnum(const TComponent& control, const char* property, E value, const TEnumInfo& type) {
  auto ordinal = static_cast<int>(value);
  if (ordinal >= 0 && ordinal < static_cast<int>(type.values.size())) return;
  throw EPropertyError("Cannot set " + std::string(property) + " of " +
                       detail::ClassAndName(control) + " to " + std::to_string(ordinal) +
                       ": it is not a value of " + type.name);
}

}  // namespace

// Caption and ModalResult are published again, in place of the button's,
// so that they are written only when they are the button's own.
const TClassInfo& TBitBtn::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TBitBtn>("TBitBtn", &TButton::StaticClass())
          .String("Caption", &TBitBtn::GetCaption, &TBitBtn::SetCaption)
          .StoredIf(&TBitBtn::IsCustomCaption)
          .Integer("ModalResult", &TBitBtn::GetModalResult, &TBitBtn::SetModalResult)
          .StoredIf(&TBitBtn::IsCustomModalResult)
          .Binary("Glyph.Data", &TBitBtn::GetGlyphData, &TBitBtn::SetGlyphData)
          .Enum("Kind", kBitBtnKind, &TBitBtn::GetKind, &TBitBtn::SetKind)
          .Default(bkCustom)
          .Enum("Layout", kButtonLayout, &TBitBtn::GetLayout, &TBitBtn::SetLayout)
          .Default(blGlyphLeft)
          .Integer("Margin", &TBitBtn::GetMargin, &TBitBtn::SetMargin)
          .Default(-1)
          .Integer("NumGlyphs", &TBitBtn::GetNumGlyphs, &TBitBtn::SetNumGlyphs)
          .Default(1)
          .Integer("Spacing", &TBitBtn::GetSpacing, &TBitBtn::SetSpacing)
          .Default(4)
          .Enum("Style", kButtonStyle, &TBitBtn::GetStyle, &TBitBtn::SetStyle)
          .Default(TButtonStyle::AutoDetect)
          .Build();
  return info;
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

// A negative ordinal turns into a huge std::size_t, so the one comparison catches both ends and
// gives an empty caption.
const char* TBitBtn::KindCaption(TBitBtnKind kind) {
  auto at = static_cast<std::size_t>(kind);
  return at < kKinds.size() ? kKinds[at].caption : "";
}

TModalResult TBitBtn::KindModalResult(TBitBtnKind kind) {
  auto at = static_cast<std::size_t>(kind);
  return at < kKinds.size() ? kKinds[at].result : mrNone;
}

void TBitBtn::SetKind(TBitBtnKind value) {
  CheckEnum(*this, "Kind", value, kBitBtnKind);
  if (value == kind_) return;
  const TBitBtnKind before = kind_;
  kind_ = value;
  // Going back to bkCustom keeps the caption and result the button has at that moment.
  if (value == bkCustom) {
    Changed(TControlChange::Look);
    return;
  }
  // Only a caption that is empty or equals the former kind's is replaced: from bkOK to bkCancel,
  // "OK" becomes "Cancel", while "Save" stays. ModalResult follows the same rule, with mrNone as
  // its empty value.
  if (GetCaption().empty() || GetCaption() == KindCaption(before)) SetCaption(KindCaption(value));
  if (GetModalResult() == mrNone || GetModalResult() == KindModalResult(before))
    SetModalResult(KindModalResult(value));
  Changed(TControlChange::Look);
}

// With bkOK, "OK" is not written and "Save" is; with bkCustom any text is.
bool TBitBtn::IsCustomCaption() const {
  return kind_ == bkCustom ? !GetCaption().empty() : GetCaption() != KindCaption(kind_);
}

// Under bkCustom the result counts as the button's own once it differs from mrNone.
bool TBitBtn::IsCustomModalResult() const {
  return GetModalResult() != (kind_ == bkCustom ? mrNone : KindModalResult(kind_));
}

void TBitBtn::SetGlyphData(const std::string& value) {
  ChangeField(glyph_data_, value, TControlChange::Look);
}

void TBitBtn::SetLayout(TButtonLayout value) {
  CheckEnum(*this, "Layout", value, kButtonLayout);
  ChangeField(layout_, value, TControlChange::Look);
}

void TBitBtn::SetMargin(std::int32_t value) { ChangeField(margin_, value, TControlChange::Look); }

void TBitBtn::SetNumGlyphs(std::int32_t value) {
  if (value < 1 || value > 4)
    throw EPropertyError("Cannot set NumGlyphs of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(value) + ": a glyph holds 1 to 4 pictures");
  ChangeField(num_glyphs_, value, TControlChange::Look);
}

void TBitBtn::SetSpacing(std::int32_t value) { ChangeField(spacing_, value, TControlChange::Look); }

void TBitBtn::SetStyle(TButtonStyle value) {
  CheckEnum(*this, "Style", value, kButtonStyle);
  ChangeField(style_, value, TControlChange::Look);
}

}  // namespace vcl
