#include <algorithm>

#include "controls/control_names.h"
#include "vcl/exceptions.h"
#include "vcl/extctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

namespace {

// Where the item at `index` of `before` is in `now`, or -1 when it went.
// A list of the same length was edited in place. Otherwise the lines that
// match at the start and at the end are the ones that stayed; the selected
// item stayed when it is one of them.
std::int32_t FollowItem(const std::vector<std::string>& before, const std::vector<std::string>& now,
                        std::int32_t index) {
  auto i = static_cast<std::size_t>(index);
  if (before.size() == now.size()) return i < now.size() ? index : -1;
  if (i >= before.size()) return -1;
  std::size_t limit = std::min(before.size(), now.size());
  std::size_t prefix = 0;
  while (prefix < limit && before[prefix] == now[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < limit - prefix &&
         before[before.size() - 1 - suffix] == now[now.size() - 1 - suffix])
    ++suffix;
  if (i < prefix) return index;
  if (i >= before.size() - suffix) return static_cast<std::int32_t>(i + now.size() - before.size());
  return -1;
}

}  // namespace

// ItemIndex comes before Items, as a designer writes them: a form file then
// exercises the path Loaded() takes.
const TClassInfo& TRadioGroup::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TRadioGroup>("TRadioGroup", &TGroupBox::StaticClass())
          .Integer("Columns", &TRadioGroup::GetColumns, &TRadioGroup::SetColumns)
          .Default(1)
          .Integer("ItemIndex", &TRadioGroup::GetItemIndex, &TRadioGroup::SetItemIndex)
          .Default(-1)
          .StringList("Items", [](TRadioGroup& g) -> TStrings& { return g.GetItems(); })
          .Build();
  return info;
}

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner) {
  items_.SetOnChange([this](TObject*) { ItemsChanged(); });
}

void TRadioGroup::SetItemIndex(std::int32_t value) {
  if (IsLoading()) {
    // The items may not be there yet: keep the value for Loaded().
    if (value == item_index_) return;
    item_index_ = value;
    Changed(TControlChange::ItemIndex);
    return;
  }
  Select(value >= 0 && value < items_.GetCount() ? value : -1, false);
}

void TRadioGroup::SetColumns(std::int32_t value) {
  if (value < 1 || value > 16)
    throw EPropertyError("Cannot set Columns of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(value) + ": a radio group has 1 to 16 columns");
  ChangeField(columns_, value, TControlChange::Columns);
}

void TRadioGroup::Loaded() {
  // Still loading here, so the selection settles without OnClick.
  Select(item_index_ >= 0 && item_index_ < items_.GetCount() ? item_index_ : -1, true);
  TGroupBox::Loaded();
}

void TRadioGroup::ItemsChanged() {
  std::vector<std::string> before = std::move(last_items_);
  last_items_ = items_.ToVector();
  Changed(TControlChange::Items);
  if (IsLoading() || item_index_ < 0) return;
  Select(FollowItem(before, last_items_, item_index_), false);
}

void TRadioGroup::Items::CheckRoom(int count) const {
  if (count <= kMaxItems) return;
  throw EPropertyError("Cannot give " + detail::ClassAndName(group_) + " " + std::to_string(count) +
                       " items: a radio group holds at most " + std::to_string(kMaxItems) +
                       " items");
}

void TRadioGroup::Items::InsertObject(int index, const std::string& text, TObject* object) {
  CheckRoom(GetCount() + 1);
  TStringList::InsertObject(index, text, object);
}

// Checked before the copy starts, so a refused list leaves the items and
// their change handler as they were.
void TRadioGroup::Items::Assign(const TPersistent& source) {
  if (const auto* other = dynamic_cast<const TStrings*>(&source)) CheckRoom(other->GetCount());
  TStringList::Assign(source);
}

void TRadioGroup::Select(std::int32_t index, bool quiet) {
  if (index == item_index_) return;
  item_index_ = index;
  Changed(TControlChange::ItemIndex);
  if (!quiet) FireEvent(on_click_);
}

}  // namespace vcl
