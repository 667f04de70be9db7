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
#include <vector>

#include "vcl/component.h"
#include "vcl/exceptions.h"
#include "vcl/export.h"

namespace vcl {

class TControl;
class TWinControl;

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

  std::int32_t left_ = 0;
  std::int32_t top_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
  bool going_ = false;  // ~TControl has begun: no more notices or subscribers
  std::string caption_;
  TWinControl* parent_ = nullptr;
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

 private:
  friend class TControl;
  void AddChild(TControl* child);
  void RemoveChild(TControl* child);

  std::vector<TControl*> children_;  // not owned
};

}  // namespace vcl
