// Menus: a form's main menu, pop-up menus and their items.
//
// Menus are components without a control: a designer shows them as icons,
// and at run time a main menu is the window's menu bar (in a widget
// backend) while a pop-up menu is what a control's PopupMenu names.
//
// Items nest as in form files: an item's parent component is the item it
// lies in, or, for a top-level item, its menu. The form owns every item (it
// deletes them); the parents only list them, so an item or menu that goes
// leaves its items without a parent first, whatever order the owner deletes
// things in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/component.h"
#include "vcl/export.h"

namespace vcl {

class TMenu;

// A menu item: a command, a check item, a separator (caption "-") or a
// submenu (an item that holds items).
class VCL_API TMenuItem : public TComponent {
  VCL_CLASS(TMenuItem)

 public:
  explicit TMenuItem(TComponent* owner);
  // Leaves its parent, then leaves every item of its own without a parent.
  ~TMenuItem() override;

  const std::string& GetCaption() const { return caption_; }
  void SetCaption(const std::string& value) { caption_ = value; }
  bool GetChecked() const { return checked_; }
  // Checking a RadioItem unchecks the other radio items of the same
  // GroupIndex under the same parent.
  void SetChecked(bool value);
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  bool GetVisible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  // The key that runs the item, as the framework codes it: the virtual key
  // in the low byte, scShift (0x2000), scCtrl (0x4000) and scAlt (0x8000)
  // above it; 0 for none.
  std::int32_t GetShortCut() const { return short_cut_; }
  void SetShortCut(std::int32_t value) { short_cut_ = value; }
  std::int32_t GetGroupIndex() const { return group_index_; }
  void SetGroupIndex(std::int32_t value) { group_index_ = value; }
  bool GetRadioItem() const { return radio_item_; }
  void SetRadioItem(bool value) { radio_item_ = value; }
  // The item a double click on the parent runs; shown in bold.
  bool GetDefault() const { return default_; }
  void SetDefault(bool value) { default_ = value; }
  const std::string& GetHint() const { return hint_; }
  void SetHint(const std::string& value) { hint_ = value; }
  std::int32_t GetImageIndex() const { return image_index_; }
  void SetImageIndex(std::int32_t value) { image_index_ = value; }
  std::int32_t GetTag() const { return tag_; }
  void SetTag(std::int32_t value) { tag_ = value; }

  // Whether the item is a separator line: its caption is "-".
  bool IsLine() const { return caption_ == "-"; }

  // The items inside this one, in order.
  int GetCount() const { return static_cast<int>(items_.size()); }
  // The item at `index`; raises EComponentError naming the index and the
  // count when it is out of range.
  TMenuItem* GetItem(int index) const;
  int IndexOf(const TMenuItem* item) const;
  // Appends `item` (taking it from where it was). Raises EComponentError,
  // changing nothing, when `item` is this item or lies inside it.
  void Add(TMenuItem* item);
  // Takes `item` out of this item's list; an item not in it is ignored.
  void Remove(TMenuItem* item);

  // The item this one lies in, or nullptr for a top-level item or one
  // outside any menu.
  TMenuItem* GetParent() const { return parent_; }
  // The menu this item lies in, at any depth, or nullptr.
  TMenu* GetMenu() const;

  // What a user's choice does: fires OnClick (nothing stands behind a form
  // here; code may set a handler).
  void Click();
  void SetOnClick(TNotifyEvent handler) { on_click_ = std::move(handler); }

  // The parent item, or for a top-level item its menu.
  TComponent* GetParentComponent() const override;
  // Takes a TMenuItem or a TMenu (nullptr: none); raises EComponentError
  // naming both components for anything else.
  void SetParentComponent(TComponent* parent) override;

 private:
  friend class TMenu;
  void Leave();

  std::string caption_;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  std::int32_t short_cut_ = 0;
  std::int32_t group_index_ = 0;
  bool radio_item_ = false;
  bool default_ = false;
  std::string hint_;
  std::int32_t image_index_ = -1;
  std::int32_t tag_ = 0;
  TNotifyEvent on_click_;
  TMenuItem* parent_ = nullptr;    // not owned
  TMenu* menu_ = nullptr;          // for a top-level item; not owned
  std::vector<TMenuItem*> items_;  // not owned
};

// The base of menus: a list of top-level items.
class VCL_API TMenu : public TComponent {
  VCL_CLASS(TMenu)

 public:
  explicit TMenu(TComponent* owner);
  // Leaves every item of its own without a menu.
  ~TMenu() override;

  int GetCount() const { return static_cast<int>(items_.size()); }
  // The top-level item at `index`; raises EComponentError naming the index
  // and the count when it is out of range.
  TMenuItem* GetItem(int index) const;
  int IndexOf(const TMenuItem* item) const;
  // Appends `item` as a top-level item (taking it from where it was).
  void Add(TMenuItem* item);
  void Remove(TMenuItem* item);

  std::int32_t GetTag() const { return tag_; }
  void SetTag(std::int32_t value) { tag_ = value; }

  // The item, at any depth, whose ShortCut is `short_cut`, or nullptr.
  TMenuItem* FindItem(std::int32_t short_cut) const;

 private:
  friend class TMenuItem;
  std::vector<TMenuItem*> items_;  // not owned
  std::int32_t tag_ = 0;
};

// A form's menu bar; TForm's Menu names it.
class VCL_API TMainMenu : public TMenu {
  VCL_CLASS(TMainMenu)

 public:
  explicit TMainMenu(TComponent* owner);
};

// A menu that a control's PopupMenu names, shown where the user asks for it.
class VCL_API TPopupMenu : public TMenu {
  VCL_CLASS(TPopupMenu)

 public:
  explicit TPopupMenu(TComponent* owner);

  bool GetAutoPopup() const { return auto_popup_; }
  void SetAutoPopup(bool value) { auto_popup_ = value; }

 private:
  bool auto_popup_ = true;
};

}  // namespace vcl
