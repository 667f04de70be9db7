# The controls: headless models of the standard controls, with the change
# notices a widget toolkit attaches to.
vcl40_area(controls
  HEADERS graphics.h controls.h stdctrls.h buttons.h extctrls.h forms.h mask.h editmask.h
          maskedtyping.h listctrls.h comctrls.h graphctrls.h bitbtn.h menus.h dialogs.h
          timers.h
  DEPENDS core)
target_sources(vcl40_controls PRIVATE
  src/controls/bit_button.cpp
  src/controls/button.cpp
  src/controls/change_hub.cpp
  src/controls/check_box.cpp
  src/controls/common_controls.cpp
  src/controls/control.cpp
  src/controls/control_names.cpp
  src/controls/dialogs.cpp
  src/controls/edit.cpp
  src/controls/edit_mask.cpp
  src/controls/form.cpp
  src/controls/graphic_controls.cpp
  src/controls/graphics.cpp
  src/controls/group_box.cpp
  src/controls/label.cpp
  src/controls/list_controls.cpp
  src/controls/mask_edit.cpp
  src/controls/masked_text.cpp
  src/controls/masked_typing.cpp
  src/controls/menu_links.cpp
  src/controls/menus.cpp
  src/controls/panel.cpp
  src/controls/radio_button.cpp
  src/controls/radio_group.cpp
  src/controls/speed_button.cpp
  src/controls/timer.cpp
  src/controls/utf8_text.cpp
  src/controls/win_control.cpp
)
