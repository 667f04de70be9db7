#include "controls/look.h"
#include "vcl/extctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TPanel::StaticClass() {
  static const TClassInfo info = TClassBuilder<TPanel>("TPanel", &TWinControl::StaticClass())
                                     .String("Caption", &TPanel::GetCaption, &TPanel::SetCaption)
                                     .Default("")
                                     .Build();
  return info;
}

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {}

namespace {
constexpr const char* kBevels = "a bevel is bvNone, bvLowered, bvRaised or bvSpace";
}

void TPanel::SetBevelInner(TPanelBevel value) {
  detail::CheckRange(*this, "BevelInner", value, bvNone, bvSpace, kBevels);
  if (detail::Store(bevel_inner_, value)) Changed(TControlChange::Look);
}

void TPanel::SetBevelOuter(TPanelBevel value) {
  detail::CheckRange(*this, "BevelOuter", value, bvNone, bvSpace, kBevels);
  if (detail::Store(bevel_outer_, value)) Changed(TControlChange::Look);
}

void TPanel::SetBevelWidth(std::int32_t value) {
  detail::CheckRange(*this, "BevelWidth", value, 1, 0x7FFFFFFF, "a bevel is 1 pixel wide or more");
  if (detail::Store(bevel_width_, value)) Changed(TControlChange::Look);
}

void TPanel::SetBorderWidth(std::int32_t value) {
  detail::CheckRange(*this, "BorderWidth", value, 0, 0x7FFFFFFF,
                     "a border is 0 pixels wide or more");
  if (detail::Store(border_width_, value)) Changed(TControlChange::Look);
}

void TPanel::SetBorderStyle(TBorderStyle value) {
  detail::CheckRange(*this, "BorderStyle", value, bsNone, bsSingle,
                     "a panel's border is bsNone or bsSingle");
  if (detail::Store(border_style_, value)) Changed(TControlChange::Look);
}

void TPanel::SetAlignment(TAlignment value) {
  detail::CheckRange(*this, "Alignment", value, taLeftJustify, taCenter,
                     "an alignment is taLeftJustify, taRightJustify or taCenter");
  if (detail::Store(alignment_, value)) Changed(TControlChange::Look);
}

}  // namespace vcl
