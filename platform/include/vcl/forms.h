// TForm: the window that holds a form's controls, usually the root of a
// form file.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/controls.h"
#include "vcl/export.h"
#include "vcl/menus.h"

namespace vcl {

// Where a form opens.
enum TPosition : int {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
// The buttons of a form's title bar.
enum TBorderIcon : int { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TFormStyle : int { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState : int { wsNormal, wsMinimized, wsMaximized };

// A form: the window of a form file's root. 320x240 when made, its colour
// clBtnFace, its font its own (ParentFont false, and written).
//
// A headless form has no frame: its client area is all of it, so
// ClientWidth and ClientHeight are Width and Height. A form stores one of
// the two pairs, as a form file gave it: Width and Height, or ClientWidth
// and ClientHeight once those were set (as a newer designer writes them).
//
// PixelsPerInch is the screen resolution the form was designed at; the
// form's font, and the fonts of its controls, measure Size at it.
// TextHeight is the designer's record of its font's height, kept.
//
// The window properties (BorderStyle, BorderIcons, FormStyle, Position,
// WindowState) notify a Look change; the enumerations raise EPropertyError
// for a value outside them.
class VCL_API TForm : public TWinControl {
  VCL_CLASS(TForm)

 public:
  explicit TForm(TComponent* owner);
  using TControl::GetCaption;
  using TControl::SetCaption;

  std::int32_t GetClientWidth() const { return GetWidth(); }
  void SetClientWidth(std::int32_t value);
  std::int32_t GetClientHeight() const { return GetHeight(); }
  void SetClientHeight(std::int32_t value);

  std::int32_t GetPixelsPerInch() const { return GetFont().GetPixelsPerInch(); }
  // 1 or more; raises EPropertyError otherwise.
  void SetPixelsPerInch(std::int32_t value);
  std::int32_t GetTextHeight() const { return text_height_; }
  void SetTextHeight(std::int32_t value) { text_height_ = value; }
  // Kept for the form: written when it was given (the framework's newer
  // designers no longer write it).
  bool GetOldCreateOrder() const { return old_create_order_; }
  void SetOldCreateOrder(bool value) {
    old_create_order_ = value;
    old_create_order_given_ = true;
  }
  bool IsOldCreateOrderStored() const { return old_create_order_given_; }
  bool GetScaled() const { return scaled_; }
  void SetScaled(bool value) { scaled_ = value; }
  bool GetKeyPreview() const { return key_preview_; }
  void SetKeyPreview(bool value) { key_preview_ = value; }

  TPosition GetPosition() const { return static_cast<TPosition>(position_); }
  void SetPosition(TPosition value);
  TFormBorderStyle GetBorderStyle() const { return static_cast<TFormBorderStyle>(border_style_); }
  void SetBorderStyle(TFormBorderStyle value);
  TBorderIcons GetBorderIcons() const { return TBorderIcons::FromBits(border_icons_); }
  void SetBorderIcons(TBorderIcons value);
  TFormStyle GetFormStyle() const { return static_cast<TFormStyle>(form_style_); }
  void SetFormStyle(TFormStyle value);
  TWindowState GetWindowState() const { return static_cast<TWindowState>(window_state_); }
  void SetWindowState(TWindowState value);
  // The form's menu bar; nullptr for none, and once that menu is destroyed.
  // Notifies a Look change, also when the menu goes.
  TMainMenu* GetMenu() const { return menu_.Get(); }
  void SetMenu(TMainMenu* value);

  // Whether the form stores Width and Height, or ClientWidth and
  // ClientHeight instead (see the class comment).
  bool IsSizeStored() const override { return !keeps_client_size_; }
  bool IsClientSizeStored() const { return keeps_client_size_; }

 private:
  TWeakRef<TMainMenu> menu_;
  TDestroySubscription menu_gone_;
  std::int32_t text_height_ = 13;
  std::uint8_t position_ = poDesigned;
  std::uint8_t border_style_ = bsSizeable;
  std::uint8_t border_icons_ = (1U << biSystemMenu) | (1U << biMinimize) | (1U << biMaximize);
  std::uint8_t form_style_ = fsNormal;
  std::uint8_t window_state_ = wsNormal;
  bool keeps_client_size_ = false;
  bool old_create_order_ = false;
  bool old_create_order_given_ = false;
  bool scaled_ = true;
  bool key_preview_ = false;
};

}  // namespace vcl
