// TRadioGroup as a QGroupBox with one QRadioButton per item, in Columns
// columns filled top to bottom. Qt's exclusion is off: a click goes to
// SetItemIndex, and the buttons then show ItemIndex.
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

#include <memory>
#include <vector>

#include "bindings.h"
#include "form_binding.h"
#include "group_box_look.h"
#include "text.h"
#include "typed_binding.h"

namespace vcl::qt {

namespace {

class RadioGroupBinding : public TypedBinding<vcl::TRadioGroup, QGroupBox> {
 public:
  RadioGroupBinding(FormBinding& form, vcl::TRadioGroup& group, QWidget* parent)
      : TypedBinding(form, group, parent) {
    SetGroupBoxLook(*View());
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::Caption:
        View()->setTitle(ToQString(Model().GetCaption()));
        break;
      case vcl::TControlChange::Items:
        ShowItems();
        ShowSelection();
        break;
      case vcl::TControlChange::Columns:
        LayOut();
        break;
      case vcl::TControlChange::ItemIndex:
        ShowSelection();
        break;
      default:
        ControlBinding::Apply(change);
    }
  }

 private:
  // One button per item; buttons are reused, and those left over go the way
  // of any widget a binding drops (they may be the one being clicked).
  void ShowItems() {
    const vcl::TStrings& items = Model().GetItems();
    const auto count = static_cast<std::size_t>(items.GetCount());
    while (buttons_.size() > count) {
      Form().DisposeWidget(buttons_.back());
      buttons_.pop_back();
    }
    while (buttons_.size() < count) {
      auto* button = new QRadioButton(View());
      button->setAutoExclusive(false);
      const auto index = static_cast<std::int32_t>(buttons_.size());
      QObject::connect(button, &QRadioButton::clicked, Context(), [this, index] {
        (void)FromUser([this, index] { Model().SetItemIndex(index); });
      });
      buttons_.push_back(button);
    }
    for (std::size_t i = 0; i < count; ++i)
      buttons_[i]->setText(ToQString(items.Get(static_cast<int>(i))));
    LayOut();
  }

  // A fresh grid each time, so that no row or column of an earlier layout
  // keeps its room.
  void LayOut() {
    delete View()->layout();
    auto* grid = new QGridLayout(View());
    const int count = static_cast<int>(buttons_.size());
    const int columns = std::max(1, static_cast<int>(Model().GetColumns()));
    const int rows = std::max(1, (count + columns - 1) / columns);
    for (int i = 0; i < count; ++i) grid->addWidget(buttons_[i], i % rows, i / rows);
    for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
  }

  void ShowSelection() {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
      buttons_[i]->setChecked(static_cast<std::int32_t>(i) == Model().GetItemIndex());
  }

  std::vector<QRadioButton*> buttons_;  // owned by the group box
};

}  // namespace

std::unique_ptr<ControlBinding> BindRadioGroup(FormBinding& form, vcl::TRadioGroup& group,
                                               QWidget* parent) {
  return std::make_unique<RadioGroupBinding>(form, group, parent);
}

}  // namespace vcl::qt
