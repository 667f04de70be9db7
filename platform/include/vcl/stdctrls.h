// The standard controls: labels, edit boxes, buttons, check boxes, radio
// buttons and group boxes. See vcl/controls.h for what every control has
// (bounds, Enabled, Visible, parent, change notices) and for when events run.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/controls.h"
#include "vcl/export.h"

namespace vcl {

// How a text lies in its control, across and down.
enum TAlignment : int { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout : int { tlTop, tlCenter, tlBottom };
// The case an edit box keeps its text in.
enum TEditCharCase : int { ecNormal, ecUpperCase, ecLowerCase };

// A line of text that the user cannot edit. 65x13 and AutoSize when made.
class VCL_API TLabel : public TControl {
  VCL_CLASS(TLabel)

 public:
  explicit TLabel(TComponent* owner);
  using TControl::GetCaption;
  using TControl::SetCaption;

  // Each of these notifies a Look change; the enumerations raise
  // EPropertyError for a value outside them.
  TAlignment GetAlignment() const { return static_cast<TAlignment>(alignment_); }
  void SetAlignment(TAlignment value);
  TTextLayout GetLayout() const { return static_cast<TTextLayout>(layout_); }
  void SetLayout(TTextLayout value);
  bool GetWordWrap() const { return word_wrap_; }
  void SetWordWrap(bool value);
  bool GetTransparent() const { return transparent_; }
  void SetTransparent(bool value);
  // Whether an & in the caption marks the next character as the
  // accelerator (&& for an & itself) instead of showing as it is.
  bool GetShowAccelChar() const { return show_accel_char_; }
  void SetShowAccelChar(bool value);

  // The control that the label's accelerator focuses; nullptr for none,
  // and once that control is destroyed.
  TWinControl* GetFocusControl() const;
  void SetFocusControl(TWinControl* value);

 private:
  std::uint8_t alignment_ = taLeftJustify;
  std::uint8_t layout_ = tlTop;
  bool word_wrap_ = false;
  bool transparent_ = false;
  bool show_accel_char_ = true;
};

// A one-line edit box. 121x21 when made.
class VCL_API TEdit : public TWinControl {
  VCL_CLASS(TEdit)

 public:
  explicit TEdit(TComponent* owner);

  virtual std::string GetText() const;
  // Takes `text` as UTF-8: each maximal run of bytes that is not valid
  // UTF-8 becomes one U+FFFD, so the box never holds, reports or hands to a
  // store invalid UTF-8 (a hostile store's bytes show as U+FFFD). Then cut
  // to MaxLength characters when there is a limit (never inside one).
  // Notifies a Text change and fires OnChange when the text differs from
  // before.
  virtual void SetText(const std::string& text);

  std::int32_t GetMaxLength() const { return max_length_; }
  // In characters (code points); 0 for no limit. The limit applies to later
  // assignments; the current text stays as it is. Raises EPropertyError for
  // a negative value.
  void SetMaxLength(std::int32_t value);

  // Runs after each change of the text, by code or by the user.
  void SetOnChange(TNotifyEvent handler) { on_change_ = std::move(handler); }

  // The case the box keeps its text in: with ecUpperCase (ecLowerCase)
  // every text assigned is turned to upper (lower) case, and choosing one
  // turns the current text too (a Text change when that changes it).
  // Raises EPropertyError for a value outside the enumeration.
  TEditCharCase GetCharCase() const { return static_cast<TEditCharCase>(char_case_); }
  void SetCharCase(TEditCharCase value);

  bool GetReadOnly() const { return read_only_; }
  // Notifies a Look change; code may still set the text.
  void SetReadOnly(bool value);
  // The character shown for each character of the text, as UTF-8: empty
  // for the text itself. Raises EPropertyError for more than one
  // character. Notifies a Look change.
  std::string GetPasswordChar() const { return std::string(password_char_, password_char_length_); }
  void SetPasswordChar(const std::string& value);
  // Whether entering the box selects its text.
  bool GetAutoSelect() const { return auto_select_; }
  void SetAutoSelect(bool value);
  // Whether the selection hides while the box has no focus.
  bool GetHideSelection() const { return hide_selection_; }
  void SetHideSelection(bool value);
  // bsSingle (the default) or bsNone; EPropertyError for any other.
  // Notifies a Look change.
  TBorderStyle GetBorderStyle() const { return static_cast<TBorderStyle>(border_style_); }
  void SetBorderStyle(TBorderStyle value);

 protected:
  // `text` in the box's CharCase.
  std::string ApplyCharCase(const std::string& text) const;

  // The text as stored, and a way to replace it without any notice: for
  // derived classes that keep the text in a form of their own at times.
  const std::string& StoredText() const { return text_; }
  void ReplaceStoredText(std::string text) { text_ = std::move(text); }
  // Notifies a Text change and fires OnChange.
  void TextChanged();
  // Whether a form writes Text: when the box holds something.
  virtual bool IsTextStored() const { return !text_.empty(); }

 private:
  std::string text_;
  std::int32_t max_length_ = 0;
  char password_char_[4] = {};  // one UTF-8 character: a string would be 32 bytes
  std::uint8_t password_char_length_ = 0;
  std::uint8_t char_case_ = ecNormal;
  std::uint8_t border_style_ = bsSingle;
  bool read_only_ = false;
  bool auto_select_ = true;
  bool hide_selection_ = true;
  TNotifyEvent on_change_;
};

// The base of buttons that may carry a checked state.
class VCL_API TButtonControl : public TWinControl {
  VCL_CLASS(TButtonControl)

 public:
  explicit TButtonControl(TComponent* owner);

  // A push button has no checked state: the base reports false and ignores
  // assignments. Check boxes and radio buttons override both.
  virtual bool GetChecked() const;
  virtual void SetChecked(bool value);
};

// A push button. 75x25 when made.
class VCL_API TButton : public TButtonControl {
  VCL_CLASS(TButton)

 public:
  explicit TButton(TComponent* owner);
  using TControl::GetCaption;
  using TControl::SetCaption;

  // Whether Enter (Default) or Escape (Cancel) clicks the button in its
  // form; the default button also looks so. Notify a Look change.
  bool GetDefault() const { return default_; }
  void SetDefault(bool value);
  bool GetCancel() const { return cancel_; }
  void SetCancel(bool value);
  // What clicking the button closes its modal form with (mrNone: it does
  // not close it).
  TModalResult GetModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult value) { modal_result_ = value; }
  bool GetWordWrap() const { return word_wrap_; }
  // Notifies a Look change.
  void SetWordWrap(bool value);

  // What a user's click does: fires OnClick (also when disabled: a click by
  // code is the caller's decision).
  void Click();
  void SetOnClick(TNotifyEvent handler) { on_click_ = std::move(handler); }

 private:
  TNotifyEvent on_click_;
  TModalResult modal_result_ = mrNone;
  bool default_ = false;
  bool cancel_ = false;
  bool word_wrap_ = false;
};

// A fixed underlying type: SetState refuses other values instead of their
// being undefined.
enum TCheckBoxState : int { cbUnchecked, cbChecked, cbGrayed };

// A check box: unchecked, checked or grayed (neither). 97x17 when made.
//
// Published: AllowGrayed, Caption, Checked (not stored: State says it) and
// State, so that a grayed box round trips through a form file.
class VCL_API TCheckBox : public TButtonControl {
  VCL_CLASS(TCheckBox)

 public:
  explicit TCheckBox(TComponent* owner);
  using TControl::GetCaption;
  using TControl::SetCaption;

  // True exactly in cbChecked.
  bool GetChecked() const override;
  // cbChecked for true, cbUnchecked for false.
  void SetChecked(bool value) override;

  TCheckBoxState GetState() const { return state_; }
  // Any of the three states; code may choose cbGrayed also when
  // AllowGrayed is false (that only governs clicks). Raises EPropertyError
  // for a value outside the enumeration. Fires OnClick when the state
  // changes.
  void SetState(TCheckBoxState value);

  bool GetAllowGrayed() const { return allow_grayed_; }
  // Leaves the current state as it is, grayed included.
  void SetAllowGrayed(bool value);

  // The side of the box the caption is on: taRightJustify (the default)
  // or taLeftJustify; EPropertyError for taCenter. Notifies a Look change.
  TAlignment GetAlignment() const { return static_cast<TAlignment>(alignment_); }
  void SetAlignment(TAlignment value);
  bool GetWordWrap() const { return word_wrap_; }
  void SetWordWrap(bool value);

  // What a user's click does: unchecked -> checked -> grayed (only when
  // AllowGrayed) -> unchecked.
  void Click();
  // Runs after each change of the state, by code or by a click.
  void SetOnClick(TNotifyEvent handler) { on_click_ = std::move(handler); }

 private:
  TCheckBoxState state_ = cbUnchecked;
  bool allow_grayed_ = false;
  std::uint8_t alignment_ = taRightJustify;
  bool word_wrap_ = false;
  TNotifyEvent on_click_;
};

// A radio button: checking one unchecks the other radio buttons with the
// same parent. A button without a parent has no others. 113x17 when made.
class VCL_API TRadioButton : public TButtonControl {
  VCL_CLASS(TRadioButton)

 public:
  explicit TRadioButton(TComponent* owner);
  using TControl::GetCaption;
  using TControl::SetCaption;

  bool GetChecked() const override { return checked_; }
  // Checking unchecks the other radio buttons of the parent, then fires
  // OnClick. Unchecking never checks another button and fires nothing.
  void SetChecked(bool value) override;

  // What a user's click does: checks the button.
  void Click();
  // Runs after the button became checked, by code or by a click.
  void SetOnClick(TNotifyEvent handler) { on_click_ = std::move(handler); }

  // As a check box's (taRightJustify by default).
  TAlignment GetAlignment() const { return static_cast<TAlignment>(alignment_); }
  void SetAlignment(TAlignment value);
  bool GetWordWrap() const { return word_wrap_; }
  void SetWordWrap(bool value);

 private:
  bool checked_ = false;
  std::uint8_t alignment_ = taRightJustify;
  bool word_wrap_ = false;
  TNotifyEvent on_click_;
};

// A frame with a caption around other controls. 185x105 when made.
class VCL_API TGroupBox : public TWinControl {
  VCL_CLASS(TGroupBox)

 public:
  explicit TGroupBox(TComponent* owner);
  using TControl::GetCaption;
  using TControl::SetCaption;
};

}  // namespace vcl
