// The standard controls of lists and longer text: combo boxes, list boxes,
// memos and static texts. See vcl/controls.h for what every control has and
// for when events run.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/controls.h"
#include "vcl/export.h"
#include "vcl/stdctrls.h"
#include "vcl/strings.h"

namespace vcl {

enum TComboBoxStyle : int {
  csDropDown,           // an edit box with a list below it
  csSimple,             // an edit box with the list always shown
  csDropDownList,       // a list only: the text is the chosen item's
  csOwnerDrawFixed,     // csDropDownList, drawn by the program
  csOwnerDrawVariable,  // csDropDownList, drawn by the program, items of their own heights
};

enum TListBoxStyle : int {
  lbStandard,
  lbOwnerDrawFixed,
  lbOwnerDrawVariable,
  lbVirtual,
  lbVirtualOwnerDraw,
};

enum TScrollStyle : int { ssNone, ssHorizontal, ssVertical, ssBoth };

enum TStaticBorderStyle : int { sbsNone, sbsSingle, sbsSunken };

namespace detail {

// A list of items that stays sorted while Sorted is set (compared without
// case, as the framework's lists are) and tells its control of each change.
class VCL_API ItemList final : public TStringList {
 public:
  bool GetSorted() const { return sorted_; }
  // Sorts the items now when it becomes true.
  void SetSorted(bool value);
  void InsertObject(int index, const std::string& text, TObject* object) override;

 private:
  bool sorted_ = false;
};

}  // namespace detail

// An edit box with a list of items to choose from.
//
// ItemIndex is the chosen item's position, -1 for none; choosing an item
// makes Text that item. Typing a Text that is an item (by code or by the
// user) does not choose it, as in the framework: only a choice does. An
// edit of Items keeps ItemIndex on the same item text when it stays (an
// item removed or the list cleared chooses none). While loading, ItemIndex
// may come before Items: it is kept and applied by Loaded().
class VCL_API TComboBox : public TWinControl {
  VCL_CLASS(TComboBox)

 public:
  explicit TComboBox(TComponent* owner);

  TComboBoxStyle GetStyle() const { return style_; }
  // Raises EPropertyError naming the control for a value outside the
  // enumeration.
  void SetStyle(TComboBoxStyle value);

  TStrings& GetItems() { return items_; }
  const TStrings& GetItems() const { return items_; }

  std::int32_t GetItemIndex() const { return item_index_; }
  // An index out of range (or -1) chooses none and leaves Text alone.
  void SetItemIndex(std::int32_t value);

  const std::string& GetText() const { return text_; }
  // As an edit takes it: valid UTF-8, cut to MaxLength, in CharCase. Fires
  // OnChange when the text differs.
  void SetText(const std::string& value);

  std::int32_t GetDropDownCount() const { return drop_down_count_; }
  void SetDropDownCount(std::int32_t value) { drop_down_count_ = value; }
  std::int32_t GetItemHeight() const { return item_height_; }
  void SetItemHeight(std::int32_t value) { item_height_ = value; }
  bool GetSorted() const { return items_.GetSorted(); }
  void SetSorted(bool value) { items_.SetSorted(value); }
  std::int32_t GetMaxLength() const { return max_length_; }
  // Characters, 0 for no limit; raises EPropertyError for a negative value.
  void SetMaxLength(std::int32_t value);
  TEditCharCase GetCharCase() const { return char_case_; }
  // ecUpperCase and ecLowerCase turn the current text too. Raises
  // EPropertyError for a value outside the enumeration.
  void SetCharCase(TEditCharCase value);
  // Whether typing completes the text to the first item it begins.
  bool GetAutoComplete() const { return auto_complete_; }
  void SetAutoComplete(bool value) { auto_complete_ = value; }

  void SetOnChange(TNotifyEvent handler) { on_change_ = std::move(handler); }

  void Loaded() override;

 private:
  void ItemsChanged();

  bool auto_complete_ = true;
  TComboBoxStyle style_ = csDropDown;
  detail::ItemList items_;
  std::string last_item_;  // the chosen item's text, to follow it through edits
  std::int32_t item_index_ = -1;
  std::string text_;
  std::int32_t drop_down_count_ = 8;
  std::int32_t item_height_ = 16;
  std::int32_t max_length_ = 0;
  TEditCharCase char_case_ = ecNormal;
  TNotifyEvent on_change_;
};

// A list of items, one or more of them selected.
//
// ItemIndex is the item with the focus (the selected one unless
// MultiSelect), -1 for none; the items keep their own selection flags for
// MultiSelect. An edit of Items keeps ItemIndex on the same item text when
// it stays. While loading, ItemIndex may come before Items.
class VCL_API TListBox : public TWinControl {
  VCL_CLASS(TListBox)

 public:
  explicit TListBox(TComponent* owner);

  TStrings& GetItems() { return items_; }
  const TStrings& GetItems() const { return items_; }
  std::int32_t GetItemIndex() const { return item_index_; }
  // An index out of range (or -1) selects none.
  void SetItemIndex(std::int32_t value);

  bool GetMultiSelect() const { return multi_select_; }
  void SetMultiSelect(bool value);
  bool GetExtendedSelect() const { return extended_select_; }
  void SetExtendedSelect(bool value) { extended_select_ = value; }
  bool GetSorted() const { return items_.GetSorted(); }
  void SetSorted(bool value) { items_.SetSorted(value); }
  // 0: one column that scrolls vertically; n: n columns that scroll
  // sideways. Raises EPropertyError for a negative value.
  std::int32_t GetColumns() const { return columns_; }
  void SetColumns(std::int32_t value);
  std::int32_t GetItemHeight() const { return item_height_; }
  void SetItemHeight(std::int32_t value) { item_height_ = value; }
  bool GetIntegralHeight() const { return integral_height_; }
  void SetIntegralHeight(bool value) { integral_height_ = value; }
  TListBoxStyle GetStyle() const { return style_; }
  // Raises EPropertyError for a value outside the enumeration.
  void SetStyle(TListBoxStyle value);
  // bsSingle (the default) or bsNone; EPropertyError for any other.
  TBorderStyle GetBorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle value);

  void Loaded() override;

 private:
  void ItemsChanged();
  void Select(std::int32_t index);

  detail::ItemList items_;
  std::string last_item_;
  std::int32_t item_index_ = -1;
  bool multi_select_ = false;
  bool extended_select_ = true;
  std::int32_t columns_ = 0;
  std::int32_t item_height_ = 16;
  bool integral_height_ = false;
  TListBoxStyle style_ = lbStandard;
  TBorderStyle border_style_ = bsSingle;
};

// An edit box of several lines.
//
// Lines holds the text, a line per item; Text is the lines joined with
// CR LF (the framework's line break), without a break after the last.
class VCL_API TMemo : public TWinControl {
  VCL_CLASS(TMemo)

 public:
  explicit TMemo(TComponent* owner);

  TStrings& GetLines() { return lines_; }
  const TStrings& GetLines() const { return lines_; }
  std::string GetText() const;
  // Splits at CR LF, LF or a lone CR. Fires OnChange when the lines differ.
  void SetText(const std::string& value);

  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  TScrollStyle GetScrollBars() const { return scroll_bars_; }
  // Raises EPropertyError for a value outside the enumeration.
  void SetScrollBars(TScrollStyle value);
  bool GetWordWrap() const { return word_wrap_; }
  void SetWordWrap(bool value);
  bool GetReadOnly() const { return read_only_; }
  void SetReadOnly(bool value);
  bool GetWantReturns() const { return want_returns_; }
  void SetWantReturns(bool value) { want_returns_ = value; }
  bool GetWantTabs() const { return want_tabs_; }
  void SetWantTabs(bool value) { want_tabs_ = value; }
  std::int32_t GetMaxLength() const { return max_length_; }
  // Characters, 0 for no limit; raises EPropertyError for a negative value.
  void SetMaxLength(std::int32_t value);
  TEditCharCase GetCharCase() const { return char_case_; }
  void SetCharCase(TEditCharCase value) { char_case_ = value; }
  // bsSingle (the default) or bsNone; EPropertyError for any other.
  TBorderStyle GetBorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle value);
  bool GetHideSelection() const { return hide_selection_; }
  void SetHideSelection(bool value) { hide_selection_ = value; }

  void SetOnChange(TNotifyEvent handler) { on_change_ = std::move(handler); }

 private:
  TStringList lines_;
  TBorderStyle border_style_ = bsSingle;
  bool hide_selection_ = true;
  TAlignment alignment_ = taLeftJustify;
  TScrollStyle scroll_bars_ = ssNone;
  bool word_wrap_ = true;
  bool read_only_ = false;
  bool want_returns_ = true;
  bool want_tabs_ = false;
  std::int32_t max_length_ = 0;
  TEditCharCase char_case_ = ecNormal;
  TNotifyEvent on_change_;
};

// A caption in a window control of its own, with an optional border. It
// takes the size of its caption (AutoSize) unless told otherwise.
class VCL_API TStaticText : public TWinControl {
  VCL_CLASS(TStaticText)

 public:
  explicit TStaticText(TComponent* owner);
  using TControl::GetCaption;
  using TControl::SetCaption;

  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  TStaticBorderStyle GetBorderStyle() const { return border_style_; }
  // Raises EPropertyError for a value outside the enumeration.
  void SetBorderStyle(TStaticBorderStyle value);
  bool GetShowAccelChar() const { return show_accel_char_; }
  void SetShowAccelChar(bool value);

 private:
  TAlignment alignment_ = taLeftJustify;
  TStaticBorderStyle border_style_ = sbsNone;
  bool show_accel_char_ = true;
};

}  // namespace vcl
