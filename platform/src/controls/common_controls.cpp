/*
 * Implements the tab sheet, the page control, the progress bar and the scroll box. A page control
 * finds its pages by walking its children and taking those that are a TTabSheet, in child order;
 * after a Children notice PagesChanged compares them with the last set and drops an active page
 * that left. A sheet reports a new caption or tab visibility to its page control as an Items
 * change. The progress bar keeps Position between Min and Max, except while loading, after which
 * Loaded settles the three.
 */
#include <algorithm>
#include <vector>

#include "controls/control_names.h"
#include "controls/published.h"
#include "vcl/comctrls.h"
#include "vcl/exceptions.h"
#include "vcl/typinfo.h"

namespace vcl {

namespace {

// CheckEnum takes the number of names as the limit for the ordinal, so the names have to match
// TTabPosition in order and count.
const TEnumInfo kTabPosition{"TTabPosition", {"tpTop", "tpBottom", "tpLeft", "tpRight"}};
const TEnumInfo kProgressBarOrientation{"TProgressBarOrientation", {"pbHorizontal", "pbVertical"}};
const TEnumInfo kBorderStyle{"TBorderStyle", {"bsNone", "bsSingle"}};

// With the four names of kTabPosition, ordinals 0 to 3 pass and 4 throws. Callers run it before
// ChangeField, so a refused value changes nothing.
template <class E>
void CheckEnum(const TComponent& control, const char* property, E value, const TEnumInfo& type) {
  auto ordinal = static_cast<int>(value);
  if (ordinal >= 0 && ordinal < static_cast<int>(type.values.size())) return;
  throw EPropertyError("Cannot set " + std::string(property) + " of " +
                       detail::ClassAndName(control) + " to " + std::to_string(ordinal) +
                       ": it is not a value of " + type.name);
}

}  // namespace

// The sheet's place among the pages is its place among the page control's
// children, which the file's order gives: PageIndex is not written. Nor are
// its bounds, which its page control gives it (the framework publishes
// them again as not stored).
const TClassInfo& TTabSheet::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TTabSheet> b("TTabSheet", &TWinControl::StaticClass());
    b.Integer("Left", &TTabSheet::GetLeft, &TTabSheet::SetLeft).NotStored();
    b.Integer("Top", &TTabSheet::GetTop, &TTabSheet::SetTop).NotStored();
    b.Integer("Width", &TTabSheet::GetWidth, &TTabSheet::SetWidth).NotStored();
    b.Integer("Height", &TTabSheet::GetHeight, &TTabSheet::SetHeight).NotStored();
    detail::Publish(b, {"BiDiMode"});
    b.String("Caption", &TTabSheet::GetCaption, &TTabSheet::SetCaption).Default("");
    detail::Publish(b, {"Constraints", "DoubleBuffered", "DragMode", "Enabled", "Font"});
    b.Boolean("Highlighted", &TTabSheet::GetHighlighted, &TTabSheet::SetHighlighted).Default(false);
    b.Integer("ImageIndex", &TTabSheet::GetImageIndex, &TTabSheet::SetImageIndex).Default(-1);
    b.Integer("PageIndex", &TTabSheet::GetPageIndex, &TTabSheet::SetPageIndex).NotStored();
    detail::Publish(b, {"ParentBiDiMode", "ParentDoubleBuffered", "ParentFont", "ParentShowHint",
                        "PopupMenu", "ShowHint", "StyleElements"});
    b.Boolean("TabVisible", &TTabSheet::GetTabVisible, &TTabSheet::SetTabVisible).Default(true);
    detail::Publish(b, {"Visible"});
    for (const char* event :
         {"OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnHide",
          "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize", "OnShow", "OnStartDrag"})
      b.Event(event);
    detail::Publish(b, {"Explicit", "DesignSize"});
    return b.Build();
  }();
  return info;
}

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {}

void TTabSheet::SetCaption(const std::string& value) {
  // Compared here as well, because TabChanged must follow only a real change: otherwise the page
  // control would announce new Items for the same text.
  if (value == GetCaption()) return;
  TControl::SetCaption(value);
  TabChanged();
}

TPageControl* TTabSheet::GetPageControl() const { return dynamic_cast<TPageControl*>(GetParent()); }

// Counts sheets only, not other children of the page control; -1 means that the sheet is in no
// page control.
std::int32_t TTabSheet::GetPageIndex() const {
  const TPageControl* pages = GetPageControl();
  return pages == nullptr ? -1 : pages->IndexOfPage(this);
}

// Without a page control the value is dropped. With one it is clamped: among four pages, 9 means 3
// and -2 means 0.
void TTabSheet::SetPageIndex(std::int32_t value) {
  TPageControl* pages = GetPageControl();
  if (pages == nullptr) return;
  const int count = pages->GetPageCount();
  value = std::clamp(value, 0, count - 1);
  if (value == GetPageIndex()) return;
  // Move among the children by taking out and putting back every sheet
  // from the new place on, so that other children keep their order.
  std::vector<TTabSheet*> order;
  for (int i = 0; i < count; ++i)
    if (TTabSheet* sheet = pages->GetPage(i); sheet != this) order.push_back(sheet);
  // The list lacks this sheet, so it has count - 1 entries and the largest clamped value inserts
  // at its end. Moving D to 1 in A, B, C, D gives A, D, B, C.
  order.insert(order.begin() + value, this);
  // Remembered before the moves, since PagesChanged clears the active page when its sheet is taken
  // out.
  TTabSheet* active = pages->GetActivePage();
  // Sheets before the new place stay put. For A, D, B, C the loop takes out and appends D, then B,
  // then C, which leaves A in front and the rest in the wanted order.
  for (std::size_t i = static_cast<std::size_t>(value); i < order.size(); ++i) {
    order[i]->SetParent(nullptr);
    order[i]->SetParent(pages);
  }
  // Puts back an active page that was cleared on the way; if it never left, this returns early.
  pages->SetActivePage(active);
}

// Hiding the tab of the active sheet leaves it the active page; TabIndex then reads -1.
void TTabSheet::SetTabVisible(bool value) {
  if (value == tab_visible_) return;
  tab_visible_ = value;
  TabChanged();
}

// Two notices on two controls: the sheet's own subscribers hear Caption, those of the page control
// hear Items, as the tab is shown there.
void TTabSheet::TabChanged() {
  Changed(TControlChange::Caption);
  if (TPageControl* pages = GetPageControl()) pages->Changed(TControlChange::Items);
}

// ActivePage is a reference, assigned once every sheet exists.
const TClassInfo& TPageControl::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TPageControl> b("TPageControl", &TWinControl::StaticClass());
    b.Reference<TTabSheet>("ActivePage", &TPageControl::GetActivePage,
                           &TPageControl::SetActivePage);
    detail::Publish(b, {"Align", "Anchors", "BiDiMode", "Constraints"});
    detail::Publish(b, {"DoubleBuffered", "DragCursor", "DragKind", "DragMode", "Enabled", "Font"});
    b.Boolean("HotTrack", &TPageControl::GetHotTrack, &TPageControl::SetHotTrack).Default(false);
    b.Boolean("MultiLine", &TPageControl::GetMultiLine, &TPageControl::SetMultiLine).Default(false);
    detail::Publish(b, {"ParentBiDiMode", "ParentDoubleBuffered", "ParentFont", "ParentShowHint",
                        "PopupMenu", "ShowHint", "StyleElements"});
    b.Integer("TabHeight", &TPageControl::GetTabHeight, &TPageControl::SetTabHeight).Default(0);
    b.Integer("TabIndex", &TPageControl::GetTabIndex, &TPageControl::SetTabIndex).NotStored();
    detail::Publish(b, {"TabOrder"});
    b.Enum("TabPosition", kTabPosition, &TPageControl::GetTabPosition,
           &TPageControl::SetTabPosition)
        .Default(tpTop);
    detail::Publish(b, {"TabStop"});
    // Belongs to TabStop, published just above, and matches InitTabStop(true) in the constructor.
    b.Default(true);
    b.Integer("TabWidth", &TPageControl::GetTabWidth, &TPageControl::SetTabWidth).Default(0);
    detail::Publish(b, {"Visible"});
    for (const char* event : {"OnChange", "OnChanging", "OnContextPopup", "OnDragDrop",
                              "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnMouseDown",
                              "OnMouseMove", "OnMouseUp", "OnResize", "OnStartDrag"})
      b.Event(event);
    detail::Publish(b, {"Explicit", "DesignSize"});
    return b.Build();
  }();
  return info;
}

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
  InitSize(289, 193);
  InitTabStop(true);
  // The control listens to its own notices through the same hub as others do. Subscribing in the
  // constructor puts this handler ahead of those added later, so the active page is settled before
  // they run.
  own_changes_ = SubscribeChanged([this](TControl&, TControlChange change) {
    if (change == TControlChange::Children) PagesChanged();
  });
}

int TPageControl::GetPageCount() const {
  int count = 0;
  for (int i = 0; i < GetControlCount(); ++i)
    if (dynamic_cast<const TTabSheet*>(GetControl(i)) != nullptr) ++count;
  return count;
}

// The index counts sheets only: with children sheet A, a button and sheet B, page 1 is B. A
// negative or too large index runs through all children and throws, and by then the count in the
// message is the full number of pages.
TTabSheet* TPageControl::GetPage(int index) const {
  int at = 0;
  for (int i = 0; i < GetControlCount(); ++i)
    if (auto* sheet = dynamic_cast<TTabSheet*>(GetControl(i))) {
      if (at == index) return sheet;
      ++at;
    }
  throw EComponentError("Cannot get page " + std::to_string(index) + " of " +
                        detail::ClassAndName(*this) + ": it has " + std::to_string(at) + " pages");
}

// Compares addresses only and returns -1 for nullptr or a sheet from elsewhere, where GetPage
// would throw.
int TPageControl::IndexOfPage(const TTabSheet* sheet) const {
  int at = 0;
  for (int i = 0; i < GetControlCount(); ++i)
    if (const auto* page = dynamic_cast<const TTabSheet*>(GetControl(i))) {
      if (page == sheet) return at;
      ++at;
    }
  return -1;
}

// Accepts nullptr for no active page, and a sheet whose tab is hidden. A sheet with another parent
// is refused before anything changes.
void TPageControl::SetActivePage(TTabSheet* sheet) {
  if (sheet != nullptr && sheet->GetParent() != this)
    throw EComponentError("Cannot make " + detail::ClassAndName(*sheet) + " the active page of " +
                          detail::ClassAndName(*this) + ": it is no page of it");
  if (sheet == GetActivePage()) return;
  // Stored before the notice and OnChange, so both already see the new page through GetActivePage.
  active_ = sheet;
  Changed(TControlChange::ItemIndex);
  FireEvent(on_change_);
}

// The index counts visible tabs, unlike PageIndex. With sheets A, B and C and the tab of B hidden,
// an active C gives 1 although its PageIndex is 2; an active B gives -1.
std::int32_t TPageControl::GetTabIndex() const {
  const TTabSheet* active = GetActivePage();
  if (active == nullptr || !active->GetTabVisible()) return -1;
  std::int32_t tab = 0;
  for (int i = 0; i < GetPageCount(); ++i) {
    const TTabSheet* sheet = GetPage(i);
    if (sheet == active) return tab;
    if (sheet->GetTabVisible()) ++tab;
  }
  return -1;
}

// Reverses GetTabIndex: with the tab of B hidden among A, B and C, 1 picks C.
void TPageControl::SetTabIndex(std::int32_t value) {
  std::int32_t tab = 0;
  for (int i = 0; i < GetPageCount(); ++i) {
    TTabSheet* sheet = GetPage(i);
    if (!sheet->GetTabVisible()) continue;
    if (tab == value) {
      SetActivePage(sheet);
      return;
    }
    ++tab;
  }
  // No visible tab has this index, as with -1 or a number past the last one, so no page stays
  // active.
  SetActivePage(nullptr);
}

void TPageControl::SetMultiLine(bool value) {
  ChangeField(multi_line_, value, TControlChange::Look);
}

void TPageControl::SetTabPosition(TTabPosition value) {
  CheckEnum(*this, "TabPosition", value, kTabPosition);
  ChangeField(tab_position_, value, TControlChange::Look);
}

void TPageControl::SetTabHeight(std::int32_t value) {
  ChangeField(tab_height_, value, TControlChange::Look);
}

void TPageControl::SetTabWidth(std::int32_t value) {
  ChangeField(tab_width_, value, TControlChange::Look);
}

// Runs on each Children notice, also for children that are no sheets. The comparison covers order
// as well as members, so a moved sheet counts as a change.
void TPageControl::PagesChanged() {
  std::vector<const TTabSheet*> pages;
  for (int i = 0; i < GetControlCount(); ++i)
    if (const auto* sheet = dynamic_cast<const TTabSheet*>(GetControl(i))) pages.push_back(sheet);
  if (pages == last_pages_) return;
  // These pointers are only compared, not followed, so an entry may outlive its sheet.
  last_pages_ = std::move(pages);
  // A sheet that left while active leaves none active. It may be one being
  // destroyed, so it is looked for by address among the sheets, before any
  // notice lets a subscriber ask for the active page.
  const TComponent* active = active_.Get();
  const bool left =
      active != nullptr && std::none_of(last_pages_.begin(), last_pages_.end(),
                                        [&](const TTabSheet* p) { return p == active; });
  if (left) active_.Reset();
  // Items goes first, so a subscriber can renew its tabs before it hears that the active one is
  // gone. OnChange does not run here, as it does in SetActivePage.
  Changed(TControlChange::Items);
  if (left) Changed(TControlChange::ItemIndex);
}

// Min and Max come before Position, as a designer writes them.
const TClassInfo& TProgressBar::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TProgressBar> b("TProgressBar", &TWinControl::StaticClass());
    detail::Publish(b, {"Align", "Anchors", "Constraints", "DoubleBuffered", "DragCursor",
                        "DragKind", "DragMode", "Enabled"});
    b.Integer("Max", &TProgressBar::GetMax, &TProgressBar::SetMax).Default(100);
    b.Integer("Min", &TProgressBar::GetMin, &TProgressBar::SetMin).Default(0);
    b.Enum("Orientation", kProgressBarOrientation, &TProgressBar::GetOrientation,
           &TProgressBar::SetOrientation)
        .Default(pbHorizontal);
    detail::Publish(b, {"ParentDoubleBuffered", "ParentShowHint", "PopupMenu"});
    b.Integer("Position", &TProgressBar::GetPosition, &TProgressBar::SetPosition).Default(0);
    detail::Publish(b, {"ShowHint"});
    b.Boolean("Smooth", &TProgressBar::GetSmooth, &TProgressBar::SetSmooth).Default(false);
    b.Integer("Step", &TProgressBar::GetStep, &TProgressBar::SetStep).Default(10);
    detail::Publish(b, {"StyleElements", "TabOrder", "TabStop", "Visible"});
    for (const char* event : {"OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter",
                              "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"})
      b.Event(event);
    detail::Publish(b, {"Explicit"});
    return b.Build();
  }();
  return info;
}

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) { InitSize(150, 16); }

void TProgressBar::SetMin(std::int32_t value) {
  if (value == min_) return;
  // Not checked while loading: a file that gives Min 200 before Max 300 would otherwise fail
  // against the default Max of 100.
  if (!IsLoading() && value > max_)
    throw EPropertyError("Cannot set Min of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(value) + ": it lies above Max (" + std::to_string(max_) +
                         ")");
  min_ = value;
  // A raised Min takes Position along: with Position 5, setting Min to 20 makes it 20. The Look
  // notice below stands for both changes.
  if (!IsLoading()) position_ = std::max(position_, min_);
  Changed(TControlChange::Look);
}

void TProgressBar::SetMax(std::int32_t value) {
  if (value == max_) return;
  if (!IsLoading() && value < min_)
    throw EPropertyError("Cannot set Max of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(value) + ": it lies below Min (" + std::to_string(min_) +
                         ")");
  max_ = value;
  // A lowered Max pulls Position down in the same way: from 80 to 50 when Max becomes 50.
  if (!IsLoading()) position_ = std::min(position_, max_);
  Changed(TControlChange::Look);
}

void TProgressBar::SetPosition(std::int32_t value) {
  // std::clamp needs its lower bound not above its upper one; the inner std::max ensures that even
  // if Max lies below Min.
  if (!IsLoading()) value = std::clamp(value, min_, std::max(min_, max_));
  // Sends ItemIndex where the range and the looks send Look, so a subscriber can tell mere
  // progress apart.
  ChangeField(position_, value, TControlChange::ItemIndex);
}

void TProgressBar::SetSmooth(bool value) { ChangeField(smooth_, value, TControlChange::Look); }

void TProgressBar::SetOrientation(TProgressBarOrientation value) {
  CheckEnum(*this, "Orientation", value, kProgressBarOrientation);
  ChangeField(orientation_, value, TControlChange::Look);
}

void TProgressBar::StepIt() { StepBy(step_); }

void TProgressBar::StepBy(std::int32_t delta) {
  // Added in 64 bits, since a position near the 32-bit limit plus delta could overflow.
  std::int64_t next = std::int64_t{position_} + delta;
  // Stepping past Max starts again at Min and drops the rest: with 0 to 100 and a step of 10, 95
  // goes to 0, not 5, while 90 goes to 100 first. A negative step stops at Min, so 5 less 10 gives
  // 0.
  if (next > max_) next = min_;
  SetPosition(static_cast<std::int32_t>(std::max<std::int64_t>(next, min_)));
}

// A file may give Min, Max and Position in any order: they settle here.
void TProgressBar::Loaded() {
  // SetPosition clamps only when IsLoading is false, so the base has to finish its part first.
  TWinControl::Loaded();
  // Min wins over a smaller Max from the file: Min 50 and Max 20 become 50 and 50, and Position
  // then follows to 50.
  if (max_ < min_) max_ = min_;
  SetPosition(position_);
}

const TClassInfo& TScrollBox::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TScrollBox> b("TScrollBox", &TWinControl::StaticClass());
    detail::Publish(b, {"Align", "Anchors"});
    b.Boolean("AutoScroll", &TScrollBox::GetAutoScroll, &TScrollBox::SetAutoScroll).Default(true);
    detail::Publish(b, {"AutoSize", "BevelKind", "BiDiMode"});
    b.Enum("BorderStyle", kBorderStyle, &TScrollBox::GetBorderStyle, &TScrollBox::SetBorderStyle)
        .Default(bsSingle);
    detail::Publish(b, {"Constraints", "Color"});
    // Belongs to Color, the last name in the Publish call above. Together with the false for
    // ParentColor below it matches InitColor(clWindow, false) in the constructor; both names have
    // to stay last in their calls.
    b.Default(clWindow);
    detail::Publish(b, {"Ctl3D", "DoubleBuffered", "DragCursor", "DragKind", "DragMode", "Enabled",
                        "Font", "ParentBackground", "ParentBiDiMode", "ParentColor"});
    b.Default(false);
    detail::Publish(
        b, {"ParentCtl3D", "ParentDoubleBuffered", "ParentFont", "ParentShowHint", "PopupMenu",
            "ShowHint", "StyleElements", "TabOrder", "TabStop", "Visible"});
    for (const char* event :
         {"OnCanResize", "OnClick", "OnConstrainedResize", "OnContextPopup", "OnDblClick",
          "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnMouseDown",
          "OnMouseMove", "OnMouseUp", "OnMouseWheel", "OnResize", "OnStartDrag"})
      b.Event(event);
    detail::Publish(b, {"Explicit", "DesignSize"});
    return b.Build();
  }();
  return info;
}

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner) {
  InitSize(185, 41);
  InitColor(clWindow, false);
}

void TScrollBox::SetAutoScroll(bool value) {
  ChangeField(auto_scroll_, value, TControlChange::Look);
}

void TScrollBox::SetBorderStyle(TBorderStyle value) {
  // Checked before ChangeField, so a refused style leaves the border as it was.
  if (value != bsNone && value != bsSingle)
    throw EPropertyError("Cannot set BorderStyle of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(static_cast<int>(value)) +
                         ": a scroll box's border is bsNone or bsSingle");
  ChangeField(border_style_, value, TControlChange::Look);
}

}  // namespace vcl
