// PaletteView: one tab per page of the designer's palette, in the order the
// pages were made, with one button per class in registration order. Each
// button shows the class's picture (see class_icons.h) with the class name
// as its tooltip; a page may show the icon of the package that made it.
#pragma once

#include <QTabWidget>
#include <QToolButton>

#include <vcl/classes.h>
#include <vcl/designer.h>

#include <QIcon>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace inicontrols::designer {

class PaletteView : public QTabWidget {
 public:
  explicit PaletteView(QWidget* parent);

  // Builds the tabs from the palette as it is now; the tab that was open
  // stays open when it is still there.
  void Show(const std::vector<vcl::TPalettePage>& palette,
            const std::map<std::string, QIcon>& page_icons = {});

  // The class chosen for placing, or nullptr.
  const vcl::TClassInfo* Chosen() const { return chosen_; }
  // Goes back to selecting (after a placing).
  void Clear();
  // Told whenever the chosen class changes.
  void OnChosen(std::function<void(const vcl::TClassInfo*)> fn) { on_chosen_ = std::move(fn); }

  // The button of a class, or nullptr; for tests.
  QToolButton* ButtonOf(const std::string& class_name) const;
  // Opens the tab of that page; false when there is none.
  bool OpenPage(const QString& page);

 private:
  void Choose(const vcl::TClassInfo* cls);

  const vcl::TClassInfo* chosen_ = nullptr;
  std::vector<QToolButton*> buttons_;
  std::function<void(const vcl::TClassInfo*)> on_chosen_;
};

}  // namespace inicontrols::designer
