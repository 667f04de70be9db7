// TSpeedButton: a button without a window of its own, which may stay down.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/controls.h"
#include "vcl/export.h"

namespace vcl {

// Where a button's glyph is beside its caption.
enum TButtonLayout : int { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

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
//
// 23x22 when made. The look properties (Glyph, NumGlyphs, Spacing, Margin,
// Layout, Transparent) notify a Look change, Flat a Flat change.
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

  // The picture, as the bytes a form keeps for it (Glyph.Data: the bitmap
  // file's length in 4 bytes, little-endian, then the file); empty for
  // none.
  const std::string& GetGlyphData() const { return glyph_data_; }
  void SetGlyphData(const std::string& value);
  // How many pictures side by side the glyph holds (up, disabled, down,
  // held down): 1 to 4; EPropertyError otherwise.
  std::int32_t GetNumGlyphs() const { return num_glyphs_; }
  void SetNumGlyphs(std::int32_t value);
  // Pixels between glyph and caption; -1 centres them apart.
  std::int32_t GetSpacing() const { return spacing_; }
  void SetSpacing(std::int32_t value);
  // Pixels between the edge and the glyph; -1 centres both.
  std::int32_t GetMargin() const { return margin_; }
  void SetMargin(std::int32_t value);
  // Raises EPropertyError for a value outside the enumeration.
  TButtonLayout GetLayout() const { return static_cast<TButtonLayout>(layout_); }
  void SetLayout(TButtonLayout value);
  bool GetTransparent() const { return transparent_; }
  void SetTransparent(bool value);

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
  bool transparent_ = true;
  std::uint8_t layout_ = blGlyphLeft;
  std::int32_t num_glyphs_ = 1;
  std::int32_t spacing_ = 4;
  std::int32_t margin_ = -1;
  std::string glyph_data_;
  TNotifyEvent on_click_;
};

}  // namespace vcl
