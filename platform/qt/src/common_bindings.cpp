// The common controls: TPageControl as a QTabWidget whose pages are the
// widgets of its TTabSheets, TProgressBar as a QProgressBar and TScrollBox
// as a QScrollArea around a widget that holds the children.
#include <QProgressBar>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bindings.h"
#include "form_binding.h"
#include "text.h"
#include "typed_binding.h"
#include "vcl/comctrls.h"

namespace vcl::qt {

namespace {

// The tabs are the page control's sheets in the model's order, hidden ones
// included (with their tabs hidden), so that a tab's index is the sheet's
// PageIndex. A click on a tab makes its sheet the ActivePage. The sheets'
// widgets come with their own bindings, made after this one: each sheet's
// binding tells this one when it is there (SyncPages).
class PageControlBinding : public TypedBinding<vcl::TPageControl, QTabWidget> {
 public:
  // The sheets' widgets lie in the tab widget's page area (its stack of
  // pages), which their layout fills.
  ClientArea Client() const override {
    ClientArea area = ControlBinding::Client();
    const QWidget* stack = View() != nullptr ? View()->findChild<QStackedWidget*>() : nullptr;
    if (stack == nullptr) return area;
    area.width = stack->width();
    area.height = stack->height();
    area.align_area = {0, 0, area.width, area.height};
    return area;
  }

  PageControlBinding(FormBinding& form, vcl::TPageControl& pages, QWidget* parent)
      : TypedBinding(form, pages, parent) {
    QObject::connect(View()->tabBar(), &QTabBar::tabBarClicked, Context(), [this](int tab) {
      if (tab < 0 || tab >= Model().GetPageCount()) return;
      vcl::TTabSheet* sheet = Model().GetPage(tab);
      (void)FromUser([this, sheet] { Model().SetActivePage(sheet); });
    });
  }

  // Puts the widget of every sheet that has one into its tab, in order,
  // with its caption and tab visibility, and shows the active one.
  void SyncPages() {
    if (View() == nullptr) return;
    const QSignalBlocker quiet(View());
    std::vector<QWidget*> pages;
    std::vector<const vcl::TTabSheet*> sheets;
    for (int i = 0; i < Model().GetPageCount(); ++i) {
      const vcl::TTabSheet* sheet = Model().GetPage(i);
      const ControlBinding* binding = Form().Find(*sheet);
      if (binding == nullptr || binding->Widget() == nullptr) continue;
      pages.push_back(binding->Widget());
      sheets.push_back(sheet);
    }
    bool same = View()->count() == static_cast<int>(pages.size());
    for (std::size_t i = 0; same && i < pages.size(); ++i)
      same = View()->widget(static_cast<int>(i)) == pages[i];
    if (!same) {
      while (View()->count() > 0) View()->removeTab(0);
      for (QWidget* page : pages) View()->addTab(page, QString());
    }
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      const int tab = static_cast<int>(i);
      View()->setTabText(tab, LabelText(sheets[i]->GetCaption()));
      View()->setTabVisible(tab, sheets[i]->GetTabVisible());
    }
    ShowActive();
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::Items:
        SyncPages();
        break;
      case vcl::TControlChange::ItemIndex:
        ShowActive();
        break;
      case vcl::TControlChange::Look:
        View()->setTabPosition(TabPosition());
        View()->tabBar()->setExpanding(false);
        View()->setUsesScrollButtons(!Model().GetMultiLine());
        break;
      default:
        ControlBinding::Apply(change);
    }
  }

 private:
  void ShowActive() {
    const QSignalBlocker quiet(View());
    const vcl::TTabSheet* active = Model().GetActivePage();
    if (active == nullptr) return;
    const ControlBinding* binding = Form().Find(*active);
    if (binding == nullptr || binding->Widget() == nullptr) return;
    const int tab = View()->indexOf(binding->Widget());
    if (tab >= 0) View()->setCurrentIndex(tab);
  }

  QTabWidget::TabPosition TabPosition() const {
    switch (Model().GetTabPosition()) {
      case vcl::tpBottom:
        return QTabWidget::South;
      case vcl::tpLeft:
        return QTabWidget::West;
      case vcl::tpRight:
        return QTabWidget::East;
      default:
        return QTabWidget::North;
    }
  }
};

// A sheet's widget is a page of its page control's QTabWidget, which
// places it and shows it when its tab is chosen: the sheet's own bounds
// and Visible do not move or show it.
class TabSheetBinding : public TypedBinding<vcl::TTabSheet, QWidget> {
 public:
  TabSheetBinding(FormBinding& form, vcl::TTabSheet& sheet, QWidget* parent)
      : TypedBinding(form, sheet, parent) {}

  // Over all of the page area, as the page control's Client gives it.
  LayoutAlign Alignment() const override { return LayoutAlign::Client; }

  // The sheet has no size of its own in the model: its children's places
  // count from the page area of the page control's size, the framework's
  // page control less its tabs and border.
  ClientArea Client() const override {
    ClientArea area = ControlBinding::Client();
    if (const vcl::TPageControl* pages = Model().GetPageControl()) {
      area.designed_width = std::max(0, pages->GetWidth() - 8);
      area.designed_height = std::max(0, pages->GetHeight() - 28);
    }
    return area;
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::Bounds:  // the first notice of a Refresh
      case vcl::TControlChange::Caption:
        if (auto* pages = dynamic_cast<PageControlBinding*>(Parent())) pages->SyncPages();
        break;
      case vcl::TControlChange::Visible:
        break;
      default:
        ControlBinding::Apply(change);
    }
  }
};

class ProgressBarBinding : public TypedBinding<vcl::TProgressBar, QProgressBar> {
 public:
  ProgressBarBinding(FormBinding& form, vcl::TProgressBar& bar, QWidget* parent)
      : TypedBinding(form, bar, parent) {
    View()->setTextVisible(false);  // the framework's bar shows no figure
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::Look:
        View()->setOrientation(Model().GetOrientation() == vcl::pbVertical ? Qt::Vertical
                                                                           : Qt::Horizontal);
        View()->setRange(Model().GetMin(), std::max(Model().GetMin(), Model().GetMax()));
        View()->setValue(Model().GetPosition());
        break;
      case vcl::TControlChange::ItemIndex:
        View()->setValue(Model().GetPosition());
        break;
      default:
        ControlBinding::Apply(change);
    }
  }
};

// The scroll area draws the box's frame; the children's widgets lie on it
// inside the frame, where the parent's layout puts them (Client), so they
// show where the form places them. They do not scroll: a box whose
// children reach beyond it shows the part inside it.
class ScrollBoxBinding : public TypedBinding<vcl::TScrollBox, QScrollArea> {
 public:
  ScrollBoxBinding(FormBinding& form, vcl::TScrollBox& box, QWidget* parent)
      : TypedBinding(form, box, parent) {}

  ClientArea Client() const override {
    ClientArea area = ControlBinding::Client();
    if (View() == nullptr) return area;
    const int frame = View()->frameWidth();
    area.origin_x = frame;
    area.origin_y = frame;
    area.width = std::max(0, View()->width() - 2 * frame);
    area.height = std::max(0, View()->height() - 2 * frame);
    // In 64 bits: a model's size may be any 32-bit integer.
    const std::int64_t border = 2 * std::int64_t{frame};
    area.designed_width = std::max<std::int64_t>(0, Model().GetWidth() - border);
    area.designed_height = std::max<std::int64_t>(0, Model().GetHeight() - border);
    area.align_area = {0, 0, area.width, area.height};
    return area;
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    if (change == vcl::TControlChange::Look) {
      View()->setFrameStyle(Model().GetBorderStyle() == vcl::bsSingle
                                ? QFrame::StyledPanel | QFrame::Sunken
                                : QFrame::NoFrame);
      View()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      View()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      Form().LayOutChildren(*this);  // the frame's width moves the children
    } else {
      ControlBinding::Apply(change);
    }
  }
};

}  // namespace

std::unique_ptr<ControlBinding> BindPageControl(FormBinding& form, vcl::TPageControl& pages,
                                                QWidget* parent) {
  return std::make_unique<PageControlBinding>(form, pages, parent);
}

std::unique_ptr<ControlBinding> BindTabSheet(FormBinding& form, vcl::TTabSheet& sheet,
                                             QWidget* parent) {
  return std::make_unique<TabSheetBinding>(form, sheet, parent);
}

std::unique_ptr<ControlBinding> BindProgressBar(FormBinding& form, vcl::TProgressBar& bar,
                                                QWidget* parent) {
  return std::make_unique<ProgressBarBinding>(form, bar, parent);
}

std::unique_ptr<ControlBinding> BindScrollBox(FormBinding& form, vcl::TScrollBox& box,
                                              QWidget* parent) {
  return std::make_unique<ScrollBoxBinding>(form, box, parent);
}

}  // namespace vcl::qt
