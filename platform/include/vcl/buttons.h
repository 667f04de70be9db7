// TSpeedButton: a button without a window of its own, which may stay down.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/controls.h"
#include "vcl/export.h"

namespace vcl {

// GroupIndex 0: a push button, never down (SetDown(true) is ignored).
//
// GroupIndex n > 0: one of the group n of speed buttons with the same
// parent (a button without a parent is alone in its group). Putting one
// down releases the others of the group. A down button can be released
// only when AllowAllUp is true; otherwise it stays down until another of
// the group goes down (SetDown(false) on it is ignored). A lone toggle is
// a button with a group of its own and AllowAllUp.
//
// While loading from a form the group rules wait: Down, GroupIndex and
// AllowAllUp are kept as read, and Loaded() settles the group, so that the
// button the file says is down loads down.
class VCL_API TSpeedButton : public TControl {
  VCL_CLASS(TSpeedButton)

 public:
  explicit TSpeedButton(TComponent* owner);
  using TControl::GetCaption;
  using TControl::SetCaption;

  bool GetDown() const { return down_; }
  // Follows the rules above; OnClick is not fired.
  void SetDown(bool value);

  std::int32_t GetGroupIndex() const { return group_index_; }
  // A button leaving for group 0 goes up; a down button joining a group
  // releases the others there. Raises EPropertyError for a negative value.
  void SetGroupIndex(std::int32_t value);

  bool GetAllowAllUp() const { return allow_all_up_; }
  // Applies to the whole group: the other buttons of the group (same
  // parent, same non-zero GroupIndex) take the same value.
  void SetAllowAllUp(bool value);

  bool GetFlat() const { return flat_; }
  void SetFlat(bool value);

  // What a user's click does. Group 0: fires OnClick only. In a group: an
  // up button goes down, a down one goes up when AllowAllUp allows it;
  // then OnClick fires.
  void Click();
  void SetOnClick(TNotifyEvent handler) { on_click_ = std::move(handler); }

  // Settles the group as the rules above say, then the base's Loaded.
  void Loaded() override;

 private:
  void PutDown(bool value);

  bool down_ = false;
  std::int32_t group_index_ = 0;
  bool allow_all_up_ = false;
  bool flat_ = false;
  TNotifyEvent on_click_;
};

}  // namespace vcl
