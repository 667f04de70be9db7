/*
 * Implements a button that is a push button in group 0 and otherwise can stay down, tied to the
 * siblings of its parent that carry the same group number. SetDown(), SetGroupIndex(), Click() and
 * Loaded() check their own conditions and leave the change of state to PutDown(), which writes the
 * down_ of this button and of its siblings. While a form loads, the setters skip the group rules
 * and Loaded() applies them.
 */
#include <vector>
#include "controls/look.h"
#include "controls/published.h"

#include "controls/control_names.h"
#include "controls/siblings.h"
#include "vcl/buttons.h"
#include "vcl/exceptions.h"
#include "vcl/typinfo.h"

namespace vcl {

namespace {
const TEnumInfo& LayoutInfo() {
  static const TEnumInfo info{"TButtonLayout",
                              {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}};
  return info;
}
}  // namespace

// Down comes before GroupIndex, as a designer writes them: loading keeps
// it as read and Loaded() settles the group.
const TClassInfo& TSpeedButton::StaticClass() {
  // A lambda, because the detail::Publish calls must come between the builder's own calls to keep
  // the properties in this order, which one chained expression could not do.
  static const TClassInfo info = [] {
    TClassBuilder<TSpeedButton> b("TSpeedButton", &TControl::StaticClass());
    detail::Publish(b, {"Align"});
    b.Boolean("AllowAllUp", &TSpeedButton::GetAllowAllUp, &TSpeedButton::SetAllowAllUp)
        .Default(false);
    detail::Publish(b, {"Anchors"});
    b.String("Caption", &TSpeedButton::GetCaption, &TSpeedButton::SetCaption).Default("");
    detail::Publish(b, {"Color", "Constraints"});
    b.Boolean("Down", &TSpeedButton::GetDown, &TSpeedButton::SetDown).Default(false);
    detail::Publish(b, {"Enabled"});
    b.Boolean("Flat", &TSpeedButton::GetFlat, &TSpeedButton::SetFlat).Default(false);
    detail::Publish(b, {"Font"});
    b.Binary("Glyph.Data", &TSpeedButton::GetGlyphData, &TSpeedButton::SetGlyphData);
    b.Integer("GroupIndex", &TSpeedButton::GetGroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
    b.Enum("Layout", LayoutInfo(), &TSpeedButton::GetLayout, &TSpeedButton::SetLayout)
        .Default(blGlyphLeft);
    b.Integer("Margin", &TSpeedButton::GetMargin, &TSpeedButton::SetMargin).Default(-1);
    b.Integer("NumGlyphs", &TSpeedButton::GetNumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
    detail::Publish(b, {"ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"});
    b.Integer("Spacing", &TSpeedButton::GetSpacing, &TSpeedButton::SetSpacing).Default(4);
    detail::Publish(b, {"StyleElements"});
    b.Boolean("Transparent", &TSpeedButton::GetTransparent, &TSpeedButton::SetTransparent)
        .Default(true);
    detail::Publish(b, {"Visible"});
    b.Events({"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown",
              "OnMouseMove", "OnMouseUp", "OnStartDrag"});
    detail::Publish(b, {"Explicit"});
    return b.Build();
  }();
  return info;
}

TSpeedButton::TSpeedButton(TComponent* owner) : TControl(owner) { InitSize(23, 22); }

void TSpeedButton::SetDown(bool value) {
  if (value == down_) return;
  if (IsLoading()) {  // kept as read; Loaded() applies the rules
    down_ = value;
    Changed(TControlChange::Down);
    return;
  }
  if (value && group_index_ == 0) return;  // a push button never stays down
  if (!value && !allow_all_up_) return;    // the group keeps its button down
  PutDown(value);
}

// A button that is down in group 1 and moves to group 2 stays down and releases the one that was
// down in group 2; group 1 is then left with none down.
void TSpeedButton::SetGroupIndex(std::int32_t value) {
  if (value < 0)
    throw EPropertyError("Cannot set GroupIndex of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(value) + ": use 0 for a push button or a positive group");
  if (value == group_index_) return;
  group_index_ = value;
  Changed(TControlChange::Group);
  // A down button goes up in group 0, and releases the others of a group.
  if (!IsLoading() && down_) PutDown(group_index_ != 0);
}

// Buttons of one group share this setting, so it is copied to the siblings. Their fields are
// written directly: calling the setter on each would start another walk from every sibling.
void TSpeedButton::SetAllowAllUp(bool value) {
  if (value == allow_all_up_) return;
  allow_all_up_ = value;
  Changed(TControlChange::Group);
  if (IsLoading() || group_index_ == 0) return;
  std::vector<TWeakRef<TSpeedButton>> changed;
  detail::ForEachSibling<TSpeedButton>(*this, [&](TSpeedButton& other) {
    if (other.group_index_ != group_index_ || other.allow_all_up_ == value) return;
    other.allow_all_up_ = value;
    changed.emplace_back(&other);
  });
  // Weak references, since a notice may destroy a button that is still waiting for its own.
  for (const auto& ref : changed)
    if (TSpeedButton* other = ref.Get()) other->Changed(TControlChange::Group);
}

void TSpeedButton::SetFlat(bool value) { ChangeField(flat_, value, TControlChange::Flat); }

// The state changes before OnClick, so a handler reads the new Down. Clicking a button that is
// already down without allow_all_up_ leaves it down but still fires the event.
void TSpeedButton::Click() {
  if (group_index_ != 0) {
    if (!down_)
      PutDown(true);
    else if (allow_all_up_)
      PutDown(false);
  }
  FireEvent(on_click_);
}

void TSpeedButton::Loaded() {
  // Needed even when down_ keeps its value: if two buttons of a group were both read as down, the
  // first to get here releases the other, whose own Loaded() then finds down_ false. In group 0
  // the button goes up.
  if (down_) PutDown(group_index_ != 0);
  TControl::Loaded();
}

// Sets the state without the rules' checks; going down (or staying down)
// releases the others of the group. Every state is settled before the
// first notice goes out.
void TSpeedButton::PutDown(bool value) {
  // Taken before the write, so a button that stays down sends no notice of its own while the
  // siblings it releases still do.
  bool changed = value != down_;
  down_ = value;
  std::vector<TWeakRef<TSpeedButton>> released;
  if (down_ && group_index_ != 0)
    detail::ForEachSibling<TSpeedButton>(*this, [&](TSpeedButton& other) {
      if (other.group_index_ != group_index_ || !other.down_) return;
      other.down_ = false;
      released.emplace_back(&other);
    });
  if (changed) Changed(TControlChange::Down);
  for (const auto& ref : released)
    if (TSpeedButton* other = ref.Get()) other->Changed(TControlChange::Down);
}

void TSpeedButton::SetGlyphData(const std::string& value) {
  ChangeField(glyph_data_, value, TControlChange::Look);
}

void TSpeedButton::SetNumGlyphs(std::int32_t value) {
  detail::CheckRange(*this, "NumGlyphs", value, 1, 4, "a glyph holds 1 to 4 pictures");
  if (detail::Store(num_glyphs_, value)) Changed(TControlChange::Look);
}

void TSpeedButton::SetSpacing(std::int32_t value) {
  if (detail::Store(spacing_, value)) Changed(TControlChange::Look);
}

// Takes negative values as well: the published default is -1.
void TSpeedButton::SetMargin(std::int32_t value) {
  if (detail::Store(margin_, value)) Changed(TControlChange::Look);
}

void TSpeedButton::SetLayout(TButtonLayout value) {
  detail::CheckRange(*this, "Layout", value, blGlyphLeft, blGlyphBottom,
                     "a layout is blGlyphLeft, blGlyphRight, blGlyphTop or blGlyphBottom");
  if (detail::Store(layout_, value)) Changed(TControlChange::Look);
}

void TSpeedButton::SetTransparent(bool value) {
  if (detail::Store(transparent_, value)) Changed(TControlChange::Look);
}

}  // namespace vcl
