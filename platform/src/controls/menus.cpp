/*
 * Keeps menus as trees of plain pointers: a menu or an item lists its direct items, and an item
 * points back at its holder through parent_ or menu_, with at most one of them set. Add, Remove
 * and SetParentComponent change the tree by way of Leave, which keeps lists and back pointers in
 * step. Destructors cut the links at both ends but delete no items. GetMenu climbs the tree,
 * FindItem searches it downwards, and the StaticClass functions describe the published properties.
 */
#include "vcl/menus.h"

#include <algorithm>

#include "controls/control_names.h"
#include "vcl/exceptions.h"
#include "vcl/typinfo.h"

namespace vcl {

namespace {

// The bounds are tested on the signed index, before the cast to size_t would turn -1 into a huge
// number. With 3 items, 0 to 2 are accepted and 3 raises an error that names the holder and its
// count.
TMenuItem* ItemAt(const std::vector<TMenuItem*>& items, int index, const TComponent& holder) {
  if (index < 0 || index >= static_cast<int>(items.size()))
    throw EComponentError("Cannot get item " + std::to_string(index) + " of " +
                          detail::ClassAndName(holder) + ": it has " +
                          std::to_string(items.size()) + " items");
  return items[static_cast<std::size_t>(index)];
}

// Gives -1 for an item that is not a direct entry, including one that lies deeper in the tree.
int IndexIn(const std::vector<TMenuItem*>& items, const TMenuItem* item) {
  auto it = std::find(items.begin(), items.end(), item);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// An item that is not in the list leaves it unchanged.
void Erase(std::vector<TMenuItem*>& items, const TMenuItem* item) {
  items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

}  // namespace

// The properties in the order a designer writes them.
const TClassInfo& TMenuItem::StaticClass() {
  // Default belongs to the property named just before it, so the two lines have to be moved
  // together.
  static const TClassInfo info =
      TClassBuilder<TMenuItem>("TMenuItem", &TComponent::StaticClass())
          .String("Caption", &TMenuItem::GetCaption, &TMenuItem::SetCaption)
          .Default("")
          .Boolean("Checked", &TMenuItem::GetChecked, &TMenuItem::SetChecked)
          .Default(false)
          .Boolean("Default", &TMenuItem::GetDefault, &TMenuItem::SetDefault)
          .Default(false)
          .Boolean("Enabled", &TMenuItem::GetEnabled, &TMenuItem::SetEnabled)
          .Default(true)
          .Integer("GroupIndex", &TMenuItem::GetGroupIndex, &TMenuItem::SetGroupIndex)
          .Default(0)
          .String("Hint", &TMenuItem::GetHint, &TMenuItem::SetHint)
          .Default("")
          .Integer("ImageIndex", &TMenuItem::GetImageIndex, &TMenuItem::SetImageIndex)
          .Default(-1)
          .Boolean("RadioItem", &TMenuItem::GetRadioItem, &TMenuItem::SetRadioItem)
          .Default(false)
          .Integer("ShortCut", &TMenuItem::GetShortCut, &TMenuItem::SetShortCut)
          .Default(0)
          .Integer("Tag", &TMenuItem::GetTag, &TMenuItem::SetTag)
          .Default(0)
          .Boolean("Visible", &TMenuItem::GetVisible, &TMenuItem::SetVisible)
          .Default(true)
          .Event("OnClick")
          .Event("OnAdvancedDrawItem")
          .Event("OnDrawItem")
          .Event("OnMeasureItem")
          .Build();
  return info;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// Leaving first takes this item out of its holder's list, which would otherwise keep a dangling
// pointer. The children survive as items without a holder.
TMenuItem::~TMenuItem() {
  Leave();
  for (TMenuItem* item : items_) item->parent_ = nullptr;
}

// Turning a radio item on turns off the radio items beside it that share its GroupIndex. With A
// and B in group 0 and C in group 1, checking B clears A and leaves C alone. Turning an item off
// touches no other, so a group may have none checked.
void TMenuItem::SetChecked(bool value) {
  checked_ = value;
  if (!value || !radio_item_) return;
  const std::vector<TMenuItem*>* siblings = nullptr;
  if (parent_ != nullptr)
    siblings = &parent_->items_;
  else if (menu_ != nullptr)
    siblings = &menu_->items_;
  // An item without a holder has no neighbours to clear.
  if (siblings == nullptr) return;
  for (TMenuItem* other : *siblings)
    if (other != this && other->radio_item_ && other->group_index_ == group_index_)
      other->checked_ = false;
}

TMenuItem* TMenuItem::GetItem(int index) const { return ItemAt(items_, index, *this); }

int TMenuItem::IndexOf(const TMenuItem* item) const { return IndexIn(items_, item); }

void TMenuItem::Add(TMenuItem* item) {
  if (item == nullptr) return;
  // Climbs from this item to the top: finding `item` on the way means that adding it would close a
  // loop, and GetMenu would then climb for ever. The test comes before Leave, so a refused item
  // stays where it was.
  for (const TMenuItem* p = this; p != nullptr; p = p->parent_)
    if (p == item)
      throw EComponentError(
          "Cannot add " + detail::ClassAndName(*item) + " to " + detail::ClassAndName(*this) +
          ": " + (item == this ? "an item cannot hold itself" : "this item lies inside it"));
  // Also covers an item already in this list: it is taken out and appended again, which moves it
  // to the end.
  item->Leave();
  item->parent_ = this;
  items_.push_back(item);
}

void TMenuItem::Remove(TMenuItem* item) {
  if (item == nullptr || item->parent_ != this) return;
  item->Leave();
}

TMenu* TMenuItem::GetMenu() const {
  // Only an item at the top of a tree carries menu_, so the answer is found there; it is nullptr
  // while the tree hangs in no menu.
  const TMenuItem* top = this;
  while (top->parent_ != nullptr) top = top->parent_;
  return top->menu_;
}

void TMenuItem::Click() {
  // While the component is still loading, the handler is held back.
  if (on_click_ && !GetComponentState().Contains(csLoading)) on_click_(this);
}

TComponent* TMenuItem::GetParentComponent() const {
  if (parent_ != nullptr) return parent_;
  return menu_;
}

// Sorts the parent by its actual class and leaves the linking to its Add. A nullptr detaches the
// item, and a component of another kind is refused before anything has changed.
void TMenuItem::SetParentComponent(TComponent* parent) {
  if (parent == nullptr) {
    Leave();
  } else if (auto* item = dynamic_cast<TMenuItem*>(parent)) {
    item->Add(this);
  } else if (auto* menu = dynamic_cast<TMenu*>(parent)) {
    menu->Add(this);
  } else {
    throw EComponentError("Cannot place " + detail::ClassAndName(*this) + " in " +
                          detail::ClassAndName(*parent) + ": " + parent->ClassName() +
                          " is no menu or menu item (place it in a TMainMenu, a TPopupMenu "
                          "or another TMenuItem)");
  }
}

// Needed before each new link, since it is what keeps an item from standing in two lists. It may
// be called on an item that has no holder.
void TMenuItem::Leave() {
  if (parent_ != nullptr) Erase(parent_->items_, this);
  if (menu_ != nullptr) Erase(menu_->items_, this);
  parent_ = nullptr;
  menu_ = nullptr;
}

const TClassInfo& TMenu::StaticClass() {
  static const TClassInfo info = TClassBuilder<TMenu>("TMenu", &TComponent::StaticClass()).Build();
  return info;
}

TMenu::TMenu(TComponent* owner) : TComponent(owner) {}

TMenu::~TMenu() {
  // Clearing the direct items is enough: deeper ones reach the menu through them and so get
  // nullptr from GetMenu too.
  for (TMenuItem* item : items_) item->menu_ = nullptr;
}

TMenuItem* TMenu::GetItem(int index) const { return ItemAt(items_, index, *this); }

int TMenu::IndexOf(const TMenuItem* item) const { return IndexIn(items_, item); }

void TMenu::Add(TMenuItem* item) {
  if (item == nullptr) return;
  item->Leave();
  item->menu_ = this;
  items_.push_back(item);
}

void TMenu::Remove(TMenuItem* item) {
  if (item == nullptr || item->menu_ != this) return;
  item->Leave();
}

TMenuItem* TMenu::FindItem(std::int32_t short_cut) const {
  // 0 is the default ShortCut, meaning none, and would otherwise match the first item without one.
  if (short_cut == 0) return nullptr;
  // A depth-first search with its own stack. Items are pushed in reverse so that they are popped
  // in menu order: for File (Open, Save) and Edit the visits are File, Open, Save, Edit. When two
  // items share a shortcut, the first in that order wins.
  std::vector<TMenuItem*> todo(items_.rbegin(), items_.rend());
  while (!todo.empty()) {
    TMenuItem* item = todo.back();
    todo.pop_back();
    if (item->GetShortCut() == short_cut) return item;
    for (auto it = item->items_.rbegin(); it != item->items_.rend(); ++it) todo.push_back(*it);
  }
  return nullptr;
}

// Items comes first in the framework's list, but a form file nests the
// items as objects; only the menu's own properties are published here.
const TClassInfo& TMainMenu::StaticClass() {
  static const TClassInfo info = TClassBuilder<TMainMenu>("TMainMenu", &TMenu::StaticClass())
                                     .Integer("Tag", &TMainMenu::GetTag, &TMainMenu::SetTag)
                                     .Default(0)
                                     .Event("OnChange")
                                     .Build();
  return info;
}

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) {}

const TClassInfo& TPopupMenu::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TPopupMenu>("TPopupMenu", &TMenu::StaticClass())
          .Boolean("AutoPopup", &TPopupMenu::GetAutoPopup, &TPopupMenu::SetAutoPopup)
          .Default(true)
          .Integer("Tag", &TPopupMenu::GetTag, &TPopupMenu::SetTag)
          .Default(0)
          .Event("OnChange")
          .Event("OnPopup")
          .Build();
  return info;
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

}  // namespace vcl
