// Extra controls: radio groups and panels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/export.h"
#include "vcl/stdctrls.h"
#include "vcl/strings.h"

namespace vcl {

// A group box of radio buttons, one per item of Items, at most one of them
// selected (185x105 when made). ItemIndex is the selected item's position, -1 for none.
//
// Items: an edit that keeps the number of items (renaming, moving) keeps
// ItemIndex. An edit that adds or removes items keeps the selection on the
// same item when that item itself stays (it moves with the lines before
// it); when the selected item goes, or the list is cleared, no item is
// selected.
//
// While loading from a form, ItemIndex may come before Items: the value is
// kept as given and applied by Loaded(), once the items are there.
class VCL_API TRadioGroup : public TGroupBox {
  VCL_CLASS(TRadioGroup)

 public:
  explicit TRadioGroup(TComponent* owner);

  // Each item is a button on screen, so a group holds at most this many.
  static constexpr int kMaxItems = 1024;

  // The item captions; the group owns the list. Edit it freely; an edit that
  // would give more than kMaxItems raises EPropertyError naming the control
  // and leaves the items as they were.
  TStrings& GetItems() { return items_; }
  const TStrings& GetItems() const { return items_; }

  std::int32_t GetItemIndex() const { return item_index_; }
  // Selects the item at `value`; -1, a value below -1 or one past the last
  // item selects none (ItemIndex becomes -1). No error.
  void SetItemIndex(std::int32_t value);

  std::int32_t GetColumns() const { return columns_; }
  // 1 to 16; raises EPropertyError naming the control otherwise.
  void SetColumns(std::int32_t value);

  // Runs after ItemIndex changed, by code or because the items changed.
  void SetOnClick(TNotifyEvent handler) { on_click_ = std::move(handler); }

  // Applies the ItemIndex read from the form, then the base's Loaded.
  void Loaded() override;

 private:
  void ItemsChanged();
  // Stores `index` (already in range), notifies, and fires OnClick unless
  // `quiet`.
  void Select(std::int32_t index, bool quiet);

  // The group's list, refusing to grow past kMaxItems.
  class Items final : public TStringList {
   public:
    explicit Items(const TRadioGroup& group) : group_(group) {}
    void InsertObject(int index, const std::string& text, TObject* object) override;
    void Assign(const TPersistent& source) override;

   private:
    void CheckRoom(int count) const;
    const TRadioGroup& group_;
  };

  Items items_{*this};
  std::vector<std::string> last_items_;  // the items before the latest edit
  std::int32_t item_index_ = -1;
  std::int32_t columns_ = 1;
  TNotifyEvent on_click_;
};

using TPanelBevel = TBevelCut;

// A plain container with a caption, inside a border and two bevels: from
// the outside in, the outer bevel, BorderWidth pixels of the panel's
// colour, the inner bevel; each bevel BevelWidth pixels wide. 185x41, a
// raised outer bevel and the caption centred when made.
//
// Each look property notifies a Look change; the enumerations raise
// EPropertyError for a value outside them, the widths for a negative one.
class VCL_API TPanel : public TWinControl {
  VCL_CLASS(TPanel)

 public:
  explicit TPanel(TComponent* owner);
  using TControl::GetCaption;
  using TControl::SetCaption;

  TPanelBevel GetBevelInner() const { return static_cast<TPanelBevel>(bevel_inner_); }
  void SetBevelInner(TPanelBevel value);
  TPanelBevel GetBevelOuter() const { return static_cast<TPanelBevel>(bevel_outer_); }
  void SetBevelOuter(TPanelBevel value);
  std::int32_t GetBevelWidth() const { return bevel_width_; }
  // 1 or more.
  void SetBevelWidth(std::int32_t value);
  std::int32_t GetBorderWidth() const { return border_width_; }
  void SetBorderWidth(std::int32_t value);
  // bsNone (the default) or bsSingle.
  TBorderStyle GetBorderStyle() const { return static_cast<TBorderStyle>(border_style_); }
  void SetBorderStyle(TBorderStyle value);
  TAlignment GetAlignment() const { return static_cast<TAlignment>(alignment_); }
  void SetAlignment(TAlignment value);
  // Whether a resize repaints all of the panel (kept; nothing here paints
  // in parts).
  bool GetFullRepaint() const { return full_repaint_; }
  void SetFullRepaint(bool value) { full_repaint_ = value; }

 private:
  std::int32_t bevel_width_ = 1;
  std::int32_t border_width_ = 0;
  std::uint8_t bevel_inner_ = bvNone;
  std::uint8_t bevel_outer_ = bvRaised;
  std::uint8_t border_style_ = bsNone;
  std::uint8_t alignment_ = taCenter;
  bool full_repaint_ = true;
};

}  // namespace vcl
