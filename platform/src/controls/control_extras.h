// The properties of a control that are seldom set, kept apart so that a
// control that sets none of them carries a single pointer for them all.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/controls.h"
#include "vcl/menus.h"

namespace vcl::detail {

struct ControlExtras {
  std::string hint;
  std::string help_keyword;
  std::string ime_name;
  TWeakRef<TWinControl> focus_control;  // a label's
  TSizeConstraints constraints;
  TMargins margins;
  std::int32_t help_context = 0;
  std::int32_t tag = 0;
  TWeakRef<TPopupMenu> popup_menu;
  TCursor cursor = crDefault;
  TCursor drag_cursor = crDrag;
  std::int32_t explicit_left = 0;
  std::int32_t explicit_top = 0;
  std::int32_t explicit_width = 0;
  std::int32_t explicit_height = 0;
  std::int32_t design_width = 0;
  std::int32_t design_height = 0;
  TStyleElements style_elements{seFont, seClient, seBorder};
  std::uint8_t drag_kind = dkDrag;
  std::uint8_t drag_mode = dmManual;
  std::uint8_t help_type = htContext;
  bool align_with_margins = false;
  bool double_buffered = false;
  bool parent_double_buffered = true;
  bool has_explicit_left = false;
  bool has_explicit_top = false;
  bool has_explicit_width = false;
  bool has_explicit_height = false;
  bool has_design_size = false;
};

// What a control without extras reads.
const ControlExtras& NoExtras();

}  // namespace vcl::detail
