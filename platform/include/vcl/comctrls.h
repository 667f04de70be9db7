// The common controls: page controls with their tab sheets, progress bars,
// and scroll boxes. See vcl/controls.h for what every control has.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/component.h"
#include "vcl/controls.h"
#include "vcl/export.h"

namespace vcl {

class TPageControl;

// One page of a page control: a window control whose parent is the page
// control, with a tab that shows its caption.
//
// The page control lays its sheets out over its own client area, so a
// sheet's bounds are not the form's to keep: a sheet starts at 0, 0, 0, 0
// and a widget toolkit places it where its tab's page is.
class VCL_API TTabSheet : public TWinControl {
  VCL_CLASS(TTabSheet)

 public:
  explicit TTabSheet(TComponent* owner);

  using TControl::GetCaption;
  // Shown on the sheet's tab.
  void SetCaption(const std::string& value);

  // The page control the sheet is on: its parent, when that is one.
  TPageControl* GetPageControl() const;
  // Its position among the sheets of its page control (hidden tabs
  // counted), -1 without one. Setting it moves the sheet there among the
  // sheets; a value out of range moves it to the nearest end.
  std::int32_t GetPageIndex() const;
  void SetPageIndex(std::int32_t value);
  // Whether the sheet has a tab; a sheet without one cannot be chosen by
  // the user.
  bool GetTabVisible() const { return tab_visible_; }
  void SetTabVisible(bool value);
  std::int32_t GetImageIndex() const { return image_index_; }
  void SetImageIndex(std::int32_t value) { image_index_ = value; }
  bool GetHighlighted() const { return highlighted_; }
  void SetHighlighted(bool value) { highlighted_ = value; }

 private:
  void TabChanged();

  bool tab_visible_ = true;
  bool highlighted_ = false;
  std::int32_t image_index_ = -1;
};

enum TTabPosition : int { tpTop, tpBottom, tpLeft, tpRight };

// A set of pages (tab sheets), one of them shown at a time.
//
// The sheets are the children of the page control that are TTabSheets, in
// the order of its children. ActivePage is the sheet shown, nullptr for
// none; a sheet that leaves (or is destroyed) while active leaves none
// active, as the framework does not pick another by itself. TabIndex is
// the active sheet's position among the visible tabs.
//
// Notices: ItemIndex for a new ActivePage, Items for a sheet added, removed,
// moved or given another caption or tab visibility.
class VCL_API TPageControl : public TWinControl {
  VCL_CLASS(TPageControl)

 public:
  explicit TPageControl(TComponent* owner);

  int GetPageCount() const;
  // The sheet at `index`; raises EComponentError naming the index and the
  // count when it is out of range.
  TTabSheet* GetPage(int index) const;
  int IndexOfPage(const TTabSheet* sheet) const;

  TTabSheet* GetActivePage() const { return static_cast<TTabSheet*>(active_.Get()); }
  // A sheet of this page control, or nullptr; raises EComponentError naming
  // both for a sheet of another.
  void SetActivePage(TTabSheet* sheet);

  // The active sheet's position among the visible tabs, -1 for none.
  std::int32_t GetTabIndex() const;
  // Makes the sheet of that visible tab active; out of range: none.
  void SetTabIndex(std::int32_t value);

  bool GetMultiLine() const { return multi_line_; }
  void SetMultiLine(bool value);
  TTabPosition GetTabPosition() const { return tab_position_; }
  // Raises EPropertyError for a value outside the enumeration.
  void SetTabPosition(TTabPosition value);
  std::int32_t GetTabHeight() const { return tab_height_; }
  void SetTabHeight(std::int32_t value);
  std::int32_t GetTabWidth() const { return tab_width_; }
  void SetTabWidth(std::int32_t value);
  bool GetHotTrack() const { return hot_track_; }
  void SetHotTrack(bool value) { hot_track_ = value; }

  // Runs after ActivePage changed, by code or by the user.
  void SetOnChange(TNotifyEvent handler) { on_change_ = std::move(handler); }

 private:
  friend class TTabSheet;
  void PagesChanged();

  // Kept as a component: a sheet deleted on its own tells its page control
  // that it left while its own destructor runs, when it is no TTabSheet any
  // more, and is compared by address only until it is forgotten.
  TWeakRef<TComponent> active_;
  std::vector<const TTabSheet*> last_pages_;  // the sheets at the last notice
  bool multi_line_ = false;
  TTabPosition tab_position_ = tpTop;
  std::int32_t tab_height_ = 0;
  std::int32_t tab_width_ = 0;
  bool hot_track_ = false;
  TNotifyEvent on_change_;
  TChangeSubscription own_changes_;
};

enum TProgressBarOrientation : int { pbHorizontal, pbVertical };

// A bar that fills from Min to Max as Position goes there.
//
// Position stays within Min and Max: a value beyond them is taken as the
// nearer limit, and moving a limit past Position takes Position along.
class VCL_API TProgressBar : public TWinControl {
  VCL_CLASS(TProgressBar)

 public:
  explicit TProgressBar(TComponent* owner);

  std::int32_t GetMin() const { return min_; }
  // Raises EPropertyError when it would lie above Max (not while loading,
  // where Min and Max may come in either order).
  void SetMin(std::int32_t value);
  std::int32_t GetMax() const { return max_; }
  // Raises EPropertyError when it would lie below Min (not while loading).
  void SetMax(std::int32_t value);
  std::int32_t GetPosition() const { return position_; }
  void SetPosition(std::int32_t value);
  std::int32_t GetStep() const { return step_; }
  void SetStep(std::int32_t value) { step_ = value; }
  bool GetSmooth() const { return smooth_; }
  void SetSmooth(bool value);
  TProgressBarOrientation GetOrientation() const { return orientation_; }
  // Raises EPropertyError for a value outside the enumeration.
  void SetOrientation(TProgressBarOrientation value);

  // Position + Step, or + `delta`: from Max the bar starts again at Min, as
  // the framework's does.
  void StepIt();
  void StepBy(std::int32_t delta);

  void Loaded() override;

 private:
  std::int32_t min_ = 0;
  std::int32_t max_ = 100;
  std::int32_t position_ = 0;
  std::int32_t step_ = 10;
  bool smooth_ = false;
  TProgressBarOrientation orientation_ = pbHorizontal;
};

// A window control whose children may lie beyond its bounds, reached by
// scrolling.
class VCL_API TScrollBox : public TWinControl {
  VCL_CLASS(TScrollBox)

 public:
  explicit TScrollBox(TComponent* owner);

  bool GetAutoScroll() const { return auto_scroll_; }
  void SetAutoScroll(bool value);
  // bsNone or bsSingle; raises EPropertyError for the other form borders.
  TBorderStyle GetBorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle value);

 private:
  bool auto_scroll_ = true;
  TBorderStyle border_style_ = bsSingle;
};

}  // namespace vcl
