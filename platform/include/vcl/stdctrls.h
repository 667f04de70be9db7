// The standard controls: labels, edit boxes, buttons, check boxes, radio
// buttons and group boxes. See vcl/controls.h for what every control has
// (bounds, Enabled, Visible, parent, change notices) and for when events run.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/controls.h"
#include "vcl/export.h"

namespace vcl {

// A line of text that the user cannot edit.
class VCL_API TLabel : public TControl {
  VCL_CLASS(TLabel)

 public:
  explicit TLabel(TComponent* owner);
  using TControl::GetCaption;
  using TControl::SetCaption;
};

// A one-line edit box.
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

 protected:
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

// A push button.
class VCL_API TButton : public TButtonControl {
  VCL_CLASS(TButton)

 public:
  explicit TButton(TComponent* owner);
  using TControl::GetCaption;
  using TControl::SetCaption;

  // What a user's click does: fires OnClick (also when disabled: a click by
  // code is the caller's decision).
  void Click();
  void SetOnClick(TNotifyEvent handler) { on_click_ = std::move(handler); }

 private:
  TNotifyEvent on_click_;
};

// A fixed underlying type: SetState refuses other values instead of their
// being undefined.
enum TCheckBoxState : int { cbUnchecked, cbChecked, cbGrayed };

// A check box: unchecked, checked or grayed (neither).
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

  // What a user's click does: unchecked -> checked -> grayed (only when
  // AllowGrayed) -> unchecked.
  void Click();
  // Runs after each change of the state, by code or by a click.
  void SetOnClick(TNotifyEvent handler) { on_click_ = std::move(handler); }

 private:
  TCheckBoxState state_ = cbUnchecked;
  bool allow_grayed_ = false;
  TNotifyEvent on_click_;
};

// A radio button: checking one unchecks the other radio buttons with the
// same parent. A button without a parent has no others.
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

 private:
  bool checked_ = false;
  TNotifyEvent on_click_;
};

// A frame with a caption around other controls.
class VCL_API TGroupBox : public TWinControl {
  VCL_CLASS(TGroupBox)

 public:
  explicit TGroupBox(TComponent* owner);
  using TControl::GetCaption;
  using TControl::SetCaption;
};

}  // namespace vcl
