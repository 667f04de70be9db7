/*
 * Keeps a tabbed set of checkable class buttons in step with one chosen class, or none. Button
 * clicks, Clear and a rebuild by Show all pass through Choose, which records the class, sets the
 * check marks and then calls the callback. A button is found again by its object name, which holds
 * the class name.
 */
#include "palette_view.h"

#include <QHBoxLayout>

#include "class_icons.h"

namespace inicontrols::designer {

PaletteView::PaletteView(QWidget* parent) : QTabWidget(parent) { setDocumentMode(true); }

void PaletteView::Show(const std::vector<vcl::TPalettePage>& palette,
                       const std::map<std::string, QIcon>& page_icons) {
  const QString open = count() > 0 ? tabText(currentIndex()) : QString();
  // Must run while the old buttons still exist, because Choose walks buttons_; it also tells the
  // callback that nothing is chosen.
  Choose(nullptr);
  buttons_.clear();
  while (count() > 0) {
    // removeTab only detaches the page, so it is deleted here, and its buttons go with it as its
    // children.
    QWidget* page = widget(0);
    removeTab(0);
    delete page;
  }
  for (const vcl::TPalettePage& page : palette) {
    auto* tab = new QWidget;
    auto* row = new QHBoxLayout(tab);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    const QString page_name = QString::fromStdString(page.Name);
    for (vcl::TComponentClass cls : page.Classes) {
      auto* button = new QToolButton(tab);
      const QString name = QString::fromStdString(cls->Name());
      button->setObjectName(name);
      button->setText(name);
      button->setIcon(QIcon(ClassIcon(*cls, 48)));
      button->setIconSize(QSize(24, 24));
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
      button->setToolTip(name);
      button->setStatusTip(name + " (page \"" + page_name +
                           "\"): click it, then click or drag on the form");
      button->setCheckable(true);
      button->setAutoRaise(true);
      // Qt emits clicked for a user's click but not for setChecked, so Choose can update the
      // buttons without calling itself again. Clicking the checked button gives false and so drops
      // the choice.
      QObject::connect(button, &QToolButton::clicked, this,
                       [this, cls](bool on) { Choose(on ? cls : nullptr); });
      row->addWidget(button);
      buttons_.push_back(button);
    }
    row->addStretch(1);
    if (auto icon = page_icons.find(page.Name); icon != page_icons.end())
      addTab(tab, icon->second, page_name);
    else
      addTab(tab, page_name);
  }
  if (!open.isEmpty()) OpenPage(open);
}

void PaletteView::Clear() { Choose(nullptr); }

void PaletteView::Choose(const vcl::TClassInfo* cls) {
  chosen_ = cls;
  for (QToolButton* button : buttons_)
    button->setChecked(cls != nullptr &&
                       button->objectName() == QString::fromStdString(cls->Name()));
  if (on_chosen_) on_chosen_(cls);
}

QToolButton* PaletteView::ButtonOf(const std::string& class_name) const {
  for (QToolButton* button : buttons_)
    if (button->objectName() == QString::fromStdString(class_name)) return button;
  return nullptr;
}

bool PaletteView::OpenPage(const QString& page) {
  for (int i = 0; i < count(); ++i)
    if (tabText(i) == page) {
      setCurrentIndex(i);
      return true;
    }
  return false;
}

}  // namespace inicontrols::designer
