// TControl and TWinControl: the visible state every control has, the
// parent/child tree, and the change notices that let a widget mirror a
// control.
//
// Controls are headless models. A widget toolkit attaches to a control by
// subscribing to its changes and showing the new state; user input goes back
// through the control's ordinary setters, so the control stays the one
// source of truth.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "vcl/component.h"
#include "vcl/exceptions.h"
#include "vcl/export.h"
#include "vcl/graphics.h"
#include "vcl/set.h"
#include "vcl/typinfo.h"

namespace vcl {

class TControl;
class TWinControl;
class TPopupMenu;

// Where a control sits in its parent: at a side, filling what is left
// (alClient), or where its bounds say.
enum TAlign : int { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind : int { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

// A mouse cursor: one of the standard ones below (negative), crDefault, or a
// number a program gave its own.
using TCursor = std::int32_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;
// The names a form file may write for a cursor (crHandPoint, ...).
VCL_API const TIntConstants& CursorConstants();

enum TDragKind : int { dkDrag, dkDock };
enum TDragMode : int { dmManual, dmAutomatic };
enum THelpType : int { htKeyword, htContext };
enum TBiDiMode : int {
  bdLeftToRight,
  bdRightToLeft,
  bdRightToLeftNoAlign,
  bdRightToLeftReadingOnly
};
enum TImeMode : int {
  imDisable,
  imClose,
  imOpen,
  imDontCare,
  imSAlpha,
  imAlpha,
  imHira,
  imSKata,
  imKata,
  imChinese,
  imSHanguel,
  imHanguel
};

// The border of an edit or a panel, and of a form. The component framework
// gives both one set of names: a control's border is bsNone or bsSingle,
// the first two of a form's. So here they are one enumeration, and a
// control's border property takes only those two.
enum TFormBorderStyle : int { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

// The cut of a bevel (a panel's inner and outer bevel), and the newer look
// of a window control's edges.
enum TBevelCut : int { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelKind : int { bkNone, bkTile, bkSoft, bkFlat };

// What closing a modal form, or clicking a button that closes one, gives.
using TModalResult = std::int32_t;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
// The names a form file may write for a modal result (mrOk, ...).
VCL_API const TIntConstants& ModalResultConstants();

// Which parts of a control a visual style may draw (a newer designer's
// property, kept).
enum TStyleElement : int { seFont, seClient, seBorder };
using TStyleElements = TSet<TStyleElement>;

// Limits of a control's size; 0 is no limit.
struct TSizeConstraints {
  std::int32_t MinWidth = 0;
  std::int32_t MinHeight = 0;
  std::int32_t MaxWidth = 0;
  std::int32_t MaxHeight = 0;
  friend bool operator==(const TSizeConstraints&, const TSizeConstraints&) = default;
};

// The space kept around a control that aligns with margins.
struct TMargins {
  std::int32_t Left = 3;
  std::int32_t Top = 3;
  std::int32_t Right = 3;
  std::int32_t Bottom = 3;
  friend bool operator==(const TMargins&, const TMargins&) = default;
};

namespace detail {
struct ControlExtras;
}

// What changed in a control. One notice names one property (or, for
// Bounds, any of Left, Top, Width and Height).
enum class TControlChange {
  Bounds,   // Left, Top, Width or Height
  Caption,  // the caption a control shows
  Text,     // an edit's text (or its mask's view of it)
  Enabled,
  Visible,
  Parent,       // the control moved to another parent, or to none
  Children,     // a window control gained, lost or reordered a child
  Checked,      // a check box's state or a radio button's check
  Down,         // a speed button's state
  ItemIndex,    // a radio group's selection
  Items,        // a radio group's item list
  Columns,      // a radio group's layout
  MaxLength,    // an edit's limit
  EditMask,     // a masked edit's mask
  AllowGrayed,  // whether a click cycles through the grayed state
  Group,        // a speed button's GroupIndex or AllowAllUp
  Flat,         // a speed button's look
  Font,         // the font the control shows its text in (also a parent's font taken)
  Color,        // the control's colour (also a parent's colour taken)
  Align,        // Align or Anchors
  Look,         // any other visible property: alignment, layout, word wrap,
                // bevels, border, transparency, a button's default look, ...
};

using TControlChangeHandler = std::function<void(TControl& control, TControlChange change)>;

namespace detail {
struct ChangeHub;
}

// A registration for a control's change notices; the handler is dropped
// when the subscription is destroyed or cancelled. It may outlive the
// control safely.
class VCL_API TChangeSubscription {
 public:
  TChangeSubscription() = default;
  ~TChangeSubscription();
  TChangeSubscription(TChangeSubscription&& other) noexcept;
  TChangeSubscription& operator=(TChangeSubscription&& other) noexcept;
  TChangeSubscription(const TChangeSubscription&) = delete;
  TChangeSubscription& operator=(const TChangeSubscription&) = delete;

  void Cancel();

 private:
  friend class TControl;
  TChangeSubscription(std::weak_ptr<detail::ChangeHub> hub, std::uint64_t id);
  std::weak_ptr<detail::ChangeHub> hub_;
  std::uint64_t id_ = 0;
};

// A control: a component with a position, a size, enabled and visible
// flags, and a parent window control that holds it.
//
// Change notices: every change of visible state (a setter given a new value,
// a rule that changes a sibling, a parent that goes) notifies the
// subscribers after the state changed, also while the control loads from a
// form. A setter given the value the control already has notifies nobody,
// so a widget that reports user input through a setter sees no echo. While
// a control is being destroyed it sends no notices; SubscribeDestroyed tells
// about that. What a handler raises reaches the setter's caller, with the
// new state kept.
//
// Events (OnClick, OnChange of the classes below) run after the state
// changed, never while the control has csLoading.
//
// Parent and owner are separate: the owner deletes the control, the parent
// only lists it. A control destroyed leaves its parent's list; a window
// control destroyed sets the parent of each of its children to nullptr
// first, so no child ever reaches a destroyed parent, whatever order the
// owner deletes things in.
class VCL_API TControl : public TComponent {
  VCL_CLASS(TControl)

 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  std::int32_t GetLeft() const { return left_; }
  std::int32_t GetTop() const { return top_; }
  std::int32_t GetWidth() const { return width_; }
  std::int32_t GetHeight() const { return height_; }
  void SetLeft(std::int32_t value);
  void SetTop(std::int32_t value);
  void SetWidth(std::int32_t value);
  void SetHeight(std::int32_t value);
  // All four at once, with a single Bounds notice.
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool GetVisible() const { return visible_; }
  void SetVisible(bool value);

  // Layout in the parent: Align places the control at a side of its parent
  // (or over the rest of it); Anchors say which sides of the parent the
  // control keeps its distance to when the parent changes size. Both notify
  // an Align change; laying out is the widget toolkit's.
  TAlign GetAlign() const { return static_cast<TAlign>(align_); }
  // Raises EPropertyError for a value outside the enumeration.
  void SetAlign(TAlign value);
  TAnchors GetAnchors() const { return TAnchors::FromBits(anchors_); }
  void SetAnchors(TAnchors value);
  // Whether the control takes the size of what it shows (a label's text).
  bool GetAutoSize() const { return auto_size_; }
  void SetAutoSize(bool value);

  // Colour and font, each either the control's own or its parent's:
  // while ParentColor (ParentFont) is true the control shows its parent's,
  // copied when it gets a parent and each time the parent's changes, all
  // the way down. Setting another colour, or changing any attribute of the
  // font, makes it the control's own (ParentColor, ParentFont false); as
  // in the framework, a value the control has already changes nothing.
  // Setting ParentColor (ParentFont) true takes the parent's again. A form
  // stores the colour and the font only when they are the control's own.
  TColor GetColor() const { return color_; }
  void SetColor(TColor value);
  bool GetParentColor() const { return parent_color_; }
  void SetParentColor(bool value);
  // The control's font, to read or to change in place (each change is
  // notified, ParentFont turns false, and children that take their
  // parent's font follow).
  TFont& GetFont();
  const TFont& GetFont() const;
  bool GetParentFont() const { return parent_font_; }
  void SetParentFont(bool value);

  // The sunken 3D look, taken from the parent while ParentCtl3D.
  bool GetCtl3D() const { return ctl3d_; }
  void SetCtl3D(bool value);
  bool GetParentCtl3D() const { return parent_ctl3d_; }
  void SetParentCtl3D(bool value);
  // Whether the hint shows, taken from the parent while ParentShowHint.
  bool GetShowHint() const { return show_hint_; }
  void SetShowHint(bool value);
  bool GetParentShowHint() const { return parent_show_hint_; }
  void SetParentShowHint(bool value);
  std::string GetHint() const;
  void SetHint(const std::string& value);

  TCursor GetCursor() const;
  void SetCursor(TCursor value);
  TCursor GetDragCursor() const;  // crDrag unless set
  void SetDragCursor(TCursor value);
  TDragKind GetDragKind() const;
  void SetDragKind(TDragKind value);
  TDragMode GetDragMode() const;
  void SetDragMode(TDragMode value);
  std::int32_t GetHelpContext() const;
  void SetHelpContext(std::int32_t value);
  std::string GetHelpKeyword() const;
  void SetHelpKeyword(const std::string& value);
  THelpType GetHelpType() const;  // htContext unless set
  void SetHelpType(THelpType value);
  // A number for the program's own use; the control does nothing with it.
  std::int32_t GetTag() const;
  void SetTag(std::int32_t value);
  // The menu the control shows when the user asks for one (a right click);
  // nullptr for none, and once that menu is destroyed (vcl/menus.h).
  TPopupMenu* GetPopupMenu() const;
  void SetPopupMenu(TPopupMenu* value);

  // Limits of Width and Height (0: none): SetBounds keeps the size within
  // them, and new limits apply to the current size at once.
  TSizeConstraints GetConstraints() const;
  // Raises EPropertyError for a negative limit.
  void SetConstraints(const TSizeConstraints& value);

  // A newer designer's layout: the space around a control aligned with
  // margins, and whether it is.
  TMargins GetMargins() const;
  void SetMargins(const TMargins& value);
  bool GetAlignWithMargins() const;
  void SetAlignWithMargins(bool value);
  // Which parts a visual style draws; kept for the form, not used here.
  TStyleElements GetStyleElements() const;
  void SetStyleElements(TStyleElements value);
  bool GetDoubleBuffered() const;
  void SetDoubleBuffered(bool value);
  bool GetParentDoubleBuffered() const;
  void SetParentDoubleBuffered(bool value);

  // The bounds a newer designer writes for a control that Align or Anchors
  // moved (ExplicitLeft, ...): kept as read and written back, and written
  // only when they were given. They change nothing.
  std::int32_t GetExplicitLeft() const;
  void SetExplicitLeft(std::int32_t value);
  std::int32_t GetExplicitTop() const;
  void SetExplicitTop(std::int32_t value);
  std::int32_t GetExplicitWidth() const;
  void SetExplicitWidth(std::int32_t value);
  std::int32_t GetExplicitHeight() const;
  void SetExplicitHeight(std::int32_t value);
  bool HasExplicitLeft() const;
  bool HasExplicitTop() const;
  bool HasExplicitWidth() const;
  bool HasExplicitHeight() const;

  TWinControl* GetParent() const { return parent_; }
  // Moves the control to the end of `parent`'s children (nullptr: to no
  // parent). Raises EComponentError, changing nothing, when `parent` is the
  // control itself or lies inside it.
  void SetParent(TWinControl* parent);

  // The parent, for the form reader and writer.
  TComponent* GetParentComponent() const override;
  // Sets the parent when `parent` is a window control (or nullptr); raises
  // EComponentError naming both components otherwise.
  void SetParentComponent(TComponent* parent) override;

  // Calls `handler` after each change of the control's visible state; see
  // the class comment. Handlers run in the order they subscribed; one
  // subscribed during a notice hears the next one on, one cancelled during
  // a notice is not called any more. A handler must not delete the control
  // (the setter goes on after the notice).
  [[nodiscard]] TChangeSubscription SubscribeChanged(TControlChangeHandler handler);

  // Whether any of the seldom set properties was set: those left alone are
  // at their defaults, so a writer need not read them.
  bool HasExtras() const { return extras_ != nullptr; }
  // Whether a form stores the colour, the font, Ctl3D and ShowHint: when
  // not taken from the parent.
  bool IsColorStored() const { return !parent_color_; }
  bool IsFontStored() const { return !parent_font_; }
  bool IsCtl3DStored() const { return !parent_ctl3d_; }
  bool IsShowHintStored() const { return !parent_show_hint_; }
  // Whether a form stores Width and Height; a form that keeps its client
  // size stores that instead.
  virtual bool IsSizeStored() const { return true; }
  // Whether a form stores each bound: always, as the framework writes them
  // (they declare no default), unless the class stores only bounds that
  // are not 0 (see StoresZeroBounds).
  bool IsLeftStored() const { return left_ != 0 || StoresZeroBounds(); }
  bool IsTopStored() const { return top_ != 0 || StoresZeroBounds(); }
  bool IsWidthStored() const { return IsSizeStored() && (width_ != 0 || StoresZeroBounds()); }
  bool IsHeightStored() const { return IsSizeStored() && (height_ != 0 || StoresZeroBounds()); }

 protected:
  // The caption, for the classes that publish one. Edits keep their text
  // apart and leave the caption unused.
  const std::string& GetCaption() const { return caption_; }
  void SetCaption(const std::string& value);

  // Tells the subscribers that `change` happened; inline, for a control
  // without subscribers (most of them) a single test.
  void Changed(TControlChange change) {
    if (hub_) Notify(change);
  }
  // The common setter: stores `value` and tells the subscribers of
  // `change`, unless `field` holds that value already.
  template <class T>
  void ChangeField(T& field, const std::type_identity_t<T>& value, TControlChange change) {
    if (field == value) return;
    field = value;
    Changed(change);
  }
  // What the class's constructor gives it: bounds with no notice.
  void InitSize(std::int32_t width, std::int32_t height) {
    width_ = width;
    height_ = height;
  }
  // The colour the control starts with, taken as its own (ParentColor
  // false) or, with `parent_color`, until it gets a parent.
  void InitColor(TColor color, bool parent_color) {
    color_ = color;
    parent_color_ = parent_color;
  }
  void InitParentFont(bool value) { parent_font_ = value; }
  void InitAutoSize(bool value) { auto_size_ = value; }

  // Whether a bound of 0 is written; a stand-in for a class this program
  // lacks says no, since its form file may not give bounds at all (a
  // component that is no control).
  virtual bool StoresZeroBounds() const { return true; }

  // The rarely set properties, made on first need.
  detail::ControlExtras& Extras();
  const detail::ControlExtras* FindExtras() const { return extras_.get(); }

  // Runs `handler` with this control as the sender, unless the control is
  // loading or the handler is empty.
  void FireEvent(const TNotifyEvent& handler);
  bool IsLoading() const { return GetComponentState().Contains(csLoading); }

  // Takes the control out of its parent's list. Window controls call it
  // before they release their children, so that no sibling walk started
  // from a child meets a control half destroyed.
  void LeaveParent();

 private:
  friend class TWinControl;

  void Notify(TControlChange change);
  // Takes from the new parent what this control inherits from it.
  void AdoptParent();
  // The parent's colour (font, Ctl3D, ShowHint) changed: take it when this
  // control takes its parent's, and pass it on.
  void TakeParentColor(TColor color);
  void TakeParentFont(const TFont& font);
  void TakeParentCtl3D(bool value);
  void TakeParentShowHint(bool value);
  void FontChanged();
  TFont& OwnFont();
  // This control as a window control, or nullptr.
  TWinControl* AsWindow();
  // Width and height within the constraints.
  void Constrain(std::int32_t& width, std::int32_t& height) const;

  std::int32_t left_ = 0;
  std::int32_t top_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  TColor color_ = clWindow;
  std::uint8_t align_ = alNone;
  std::uint8_t anchors_ = (1U << akLeft) | (1U << akTop);
  bool enabled_ = true;
  bool visible_ = true;
  bool going_ = false;  // ~TControl has begun: no more notices or subscribers
  bool auto_size_ = false;
  bool parent_color_ = true;
  bool parent_font_ = true;
  bool ctl3d_ = true;
  bool parent_ctl3d_ = true;
  bool show_hint_ = false;
  bool parent_show_hint_ = true;
  bool taking_font_ = false;  // a font change that comes from the parent
  bool is_window_ = false;    // a TWinControl: a cast without a dynamic_cast
  std::string caption_;
  TWinControl* parent_ = nullptr;
  // The control's own font, made when it first differs from the default
  // one (a font taken from the parent included): most controls of a large
  // form keep the default.
  std::unique_ptr<TFont> font_;
  // Everything else that is seldom set (hints, cursors, constraints, a
  // newer designer's properties), made on first need.
  std::unique_ptr<detail::ControlExtras> extras_;
  // The subscribers' list, made with the first subscription: most controls
  // of a large form have none, and a control without it sends nothing.
  std::shared_ptr<detail::ChangeHub> hub_;
};

// A control that can hold other controls. Its children are the controls
// whose parent it is, in the order they were given it.
class VCL_API TWinControl : public TControl {
  VCL_CLASS(TWinControl)

 public:
  explicit TWinControl(TComponent* owner);
  // Leaves its own parent, then sets the parent of every child to nullptr.
  ~TWinControl() override;

  int GetControlCount() const { return static_cast<int>(children_.size()); }
  // The child at `index`; raises EComponentError naming the index and the
  // count when it is out of range.
  TControl* GetControl(int index) const;
  // Position of `control` among the children, or -1.
  int IndexOfControl(const TControl* control) const;
  // Whether `control` is this control or lies inside it, at any depth.
  bool ContainsControl(const TControl* control) const;

  // The position in its parent's tab order, counted from 0 among the window
  // controls of the parent; -1 without a parent (unless one was set, which
  // applies when the control gets a parent). A window control placed in a
  // parent comes last; setting one moves it (clamped to the range) and
  // renumbers them all. While the parent loads, the value read is kept,
  // and the parent's Loaded orders its children by the values read,
  // keeping values that rise with gaps as they are (the gaps are window
  // controls of classes this program lacks, whose stand-ins keep their
  // TabOrder lines as read).
  std::int32_t GetTabOrder() const { return tab_order_; }
  void SetTabOrder(std::int32_t value);
  bool GetTabStop() const { return tab_stop_; }
  void SetTabStop(bool value);
  // The window controls of this one, in tab order.
  int GetTabControlCount() const { return static_cast<int>(tab_list_.size()); }
  TWinControl* GetTabControl(int index) const;

  // The newer look of the control's edges (an edit's); notifies a Look
  // change. Raises EPropertyError for a value outside the enumeration.
  TBevelKind GetBevelKind() const { return static_cast<TBevelKind>(bevel_kind_); }
  void SetBevelKind(TBevelKind value);

  bool GetParentBackground() const { return parent_background_; }
  void SetParentBackground(bool value);

  // Reading order and input method; kept for the form, shown by nothing.
  TBiDiMode GetBiDiMode() const { return static_cast<TBiDiMode>(bidi_mode_); }
  void SetBiDiMode(TBiDiMode value);
  bool GetParentBiDiMode() const { return parent_bidi_mode_; }
  void SetParentBiDiMode(bool value);
  TImeMode GetImeMode() const { return static_cast<TImeMode>(ime_mode_); }
  void SetImeMode(TImeMode value);
  std::string GetImeName() const;
  void SetImeName(const std::string& value);

  // A newer designer's record of the size the anchored children were laid
  // out in (DesignSize = (width height)); kept, not used. Written only
  // when given.
  std::int32_t GetDesignWidth() const;
  std::int32_t GetDesignHeight() const;
  void SetDesignSize(std::int32_t width, std::int32_t height);
  // The same from a form's list: raises EPropertyError unless it holds
  // two numbers.
  void SetDesignSize(const std::vector<std::int32_t>& size);
  bool HasDesignSize() const;

  // Whether a form stores BiDiMode: when not taken from the parent.
  bool IsBiDiModeStored() const { return !parent_bidi_mode_; }

  // Orders the children's tab list by the values read (see SetTabOrder),
  // then the base's Loaded.
  void Loaded() override;

 protected:
  void InitTabStop(bool value) { tab_stop_ = value; }

 private:
  friend class TControl;
  void AddChild(TControl* child);
  void RemoveChild(TControl* child);
  void Renumber();
  void SortTabList();
  std::int32_t NextTabOrder() const;

  std::vector<TControl*> children_;     // not owned
  std::vector<TWinControl*> tab_list_;  // the window controls among them
  std::int32_t tab_order_ = -1;
  std::uint8_t bidi_mode_ = bdLeftToRight;
  std::uint8_t ime_mode_ = imDontCare;
  std::uint8_t bevel_kind_ = bkNone;
  bool tab_stop_ = false;
  bool parent_background_ = true;
  bool parent_bidi_mode_ = true;
};

}  // namespace vcl
