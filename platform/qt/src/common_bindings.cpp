// The common controls: TPageControl as a QTabWidget whose pages are the
// widgets of its TTabSheets, TProgressBar as a QProgressBar and TScrollBox
// as a QScrollArea around a widget that holds the children.
#include <QProgressBar>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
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

// The binding's widget is the scroll area's inner widget, which the
// children's widgets lie in; the scroll area around it takes the box's
// place, and the inner widget is as large as the children reach (at least
// the visible area), so that the scroll bars reach every child.
class ScrollBoxBinding : public ControlBinding {
 public:
  ScrollBoxBinding(FormBinding& form, vcl::TScrollBox& box, QWidget* parent)
      : ControlBinding(form, box, MakeInner(parent)),
        area_(qobject_cast<QScrollArea*>(Widget()->parentWidget()->parentWidget())) {}
  ~ScrollBoxBinding() override { Form().DisposeWidget(area_); }
  ScrollBoxBinding(const ScrollBoxBinding&) = delete;
  ScrollBoxBinding& operator=(const ScrollBoxBinding&) = delete;

 protected:
  void Apply(vcl::TControlChange change) override {
    if (area_ == nullptr) return;
    auto& box = static_cast<vcl::TScrollBox&>(Control());
    switch (change) {
      case vcl::TControlChange::Bounds:
        area_->setGeometry(box.GetLeft(), box.GetTop(), std::max(0, box.GetWidth()),
                           std::max(0, box.GetHeight()));
        SizeInner(box);
        break;
      case vcl::TControlChange::Enabled:
        area_->setEnabled(box.GetEnabled());
        break;
      case vcl::TControlChange::Visible:
        area_->setVisible(box.GetVisible() || Form().Container() != nullptr);
        break;
      case vcl::TControlChange::Look:
        area_->setFrameStyle(box.GetBorderStyle() == vcl::bsSingle
                                 ? QFrame::StyledPanel | QFrame::Sunken
                                 : QFrame::NoFrame);
        area_->setHorizontalScrollBarPolicy(box.GetAutoScroll() ? Qt::ScrollBarAsNeeded
                                                                : Qt::ScrollBarAlwaysOff);
        area_->setVerticalScrollBarPolicy(box.GetAutoScroll() ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
        SizeInner(box);
        break;
      default:
        ControlBinding::Apply(change);
    }
  }

 private:
  static QWidget* MakeInner(QWidget* parent) {
    auto* area = new QScrollArea(parent);  // owned by the parent's widget, deleted by this binding
    auto* inner = new QWidget;
    area->setWidget(inner);  // the area owns it
    area->setWidgetResizable(false);
    return inner;
  }

  void SizeInner(const vcl::TScrollBox& box) {
    int width = area_->viewport()->width();
    int height = area_->viewport()->height();
    for (int i = 0; i < box.GetControlCount(); ++i) {
      const vcl::TControl* child = box.GetControl(i);
      width = std::max(width, child->GetLeft() + child->GetWidth());
      height = std::max(height, child->GetTop() + child->GetHeight());
    }
    if (Widget() != nullptr) Widget()->resize(width, height);
  }

  QPointer<QScrollArea> area_;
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
