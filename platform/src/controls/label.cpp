#include "controls/look.h"
#include "vcl/stdctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TLabel::StaticClass() {
  static const TClassInfo info = TClassBuilder<TLabel>("TLabel", &TControl::StaticClass())
                                     .String("Caption", &TLabel::GetCaption, &TLabel::SetCaption)
                                     .Default("")
                                     .Build();
  return info;
}

TLabel::TLabel(TComponent* owner) : TControl(owner) {}

void TLabel::SetAlignment(TAlignment value) {
  detail::CheckRange(*this, "Alignment", value, taLeftJustify, taCenter,
                     "an alignment is taLeftJustify, taRightJustify or taCenter");
  if (detail::Store(alignment_, value)) Changed(TControlChange::Look);
}

void TLabel::SetLayout(TTextLayout value) {
  detail::CheckRange(*this, "Layout", value, tlTop, tlBottom,
                     "a layout is tlTop, tlCenter or tlBottom");
  if (detail::Store(layout_, value)) Changed(TControlChange::Look);
}

void TLabel::SetWordWrap(bool value) {
  if (detail::Store(word_wrap_, value)) Changed(TControlChange::Look);
}

void TLabel::SetTransparent(bool value) {
  if (detail::Store(transparent_, value)) Changed(TControlChange::Look);
}

void TLabel::SetShowAccelChar(bool value) {
  if (detail::Store(show_accel_char_, value)) Changed(TControlChange::Look);
}

}  // namespace vcl
