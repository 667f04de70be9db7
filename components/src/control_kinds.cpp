// The control kinds as plain data, for lint and for programs that load the
// package.
#include "control_kinds.h"

#include <array>

#include "vcl/sysutils.h"

namespace Regctrls::detail {

namespace {

template <class Row>
TControlKindInfo Describe(const Row& row) {
  return {&Row::Control::StaticClass(), Row::kKind, row.property, row.on, row.off};
}

}  // namespace

std::span<const TControlKindInfo> KindInfos() {
  // Spreads the tuple of rows into one array entry each, in row order. The array is static, so
  // spans and pointers into it stay valid after the call.
  static const auto infos = std::apply(
      [](const auto&... row) { return std::array<TControlKindInfo, kKindCount>{Describe(row)...}; },
      kControlKinds);
  return infos;
}

// Ignores case, so "TINIEDIT" and "TIniEdit" find the same row; nullptr when no class name
// matches.
const TControlKindInfo* KindNamed(std::string_view class_name) {
  for (const TControlKindInfo& kind : KindInfos())
    if (vcl::SameText(kind.control_class->Name(), class_name)) return &kind;
  return nullptr;
}

}  // namespace Regctrls::detail

const Regctrls::TControlKindInfo* Regctrls_ControlKinds(std::size_t* count) {
  // Count is written unconditionally and must not be null. The returned array stays owned here, so
  // callers must not free it.
  const std::span<const Regctrls::TControlKindInfo> kinds = Regctrls::detail::KindInfos();
  *count = kinds.size();
  return kinds.data();
}
