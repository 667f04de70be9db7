#include "form_binding.h"

#include <QApplication>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <QtGlobal>

#include <cstddef>
#include <vector>

#include "bindings.h"
#include "layout.h"
#include "text.h"
#include "vcl/message.h"
#include "vcl/qtform.h"
#include "window_binding.h"

namespace vcl::qt {

FormBinding::FormBinding(vcl::TWinControl& root, QWidget* container)
    : container_(container),
      on_error_([](const std::exception& error) { qWarning("%s", error.what()); }) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    throw EQtError("Cannot show " + vcl::ComponentForMessage(root) +
                   " in a window: no QApplication exists; create one before the form's widgets");
  {
    BuildScope building(*this);
    Bind(root, nullptr);
  }
  if (root_ != nullptr) LayOutChildren(*root_, /*deep=*/true);
}

FormBinding::~FormBinding() {
  for (auto& entry : bindings_) entry.second->Detach();
  if (root_ != nullptr) Unbind(*root_);
  bindings_.clear();
}

ControlBinding* FormBinding::Find(const vcl::TControl& control) const {
  auto it = bindings_.find(&control);
  return it == bindings_.end() ? nullptr : it->second.get();
}

void FormBinding::ReportError(const std::exception& error) const {
  if (!on_error_) return;
  try {
    on_error_(error);
  } catch (...) {  // NOLINT(bugprone-empty-catch): nowhere to report it to
  }
}

void FormBinding::DisposeWidget(QWidget* widget) const {
  if (widget == nullptr) return;
  if (input_depth_ > 0) {
    widget->hide();
    widget->deleteLater();
  } else {
    delete widget;
  }
}

void FormBinding::ChildrenChanged(ControlBinding& parent) {
  auto* window = dynamic_cast<vcl::TWinControl*>(&parent.Control());
  if (window == nullptr) return;

  {
    BuildScope building(*this);
    // Children that left: compared by address only, since a control that
    // left may be in the middle of its destruction.
    std::vector<ControlBinding*> gone;
    if (auto it = children_.find(&parent); it != children_.end())
      for (ControlBinding* binding : it->second)
        if (window->IndexOfControl(&binding->Control()) < 0) gone.push_back(binding);
    for (ControlBinding* binding : gone) Unbind(*binding);

    for (int i = 0; i < window->GetControlCount(); ++i) {
      vcl::TControl& child = *window->GetControl(i);
      ControlBinding* binding = Find(child);
      if (binding != nullptr && binding->Parent() != &parent) {
        Unbind(*binding);  // bound elsewhere: a move whose other notice is still to come
        binding = nullptr;
      }
      if (binding == nullptr) Bind(child, &parent);
    }
    // Later children lie above earlier ones, as in the model's list.
    for (int i = 0; i < window->GetControlCount(); ++i)
      if (ControlBinding* binding = Find(*window->GetControl(i)); binding && binding->Widget())
        binding->Widget()->raise();
  }
  // The order and the set of children decide where aligned ones go.
  LayOutChildren(parent, /*deep=*/true);
}

void FormBinding::LayOutChildren(ControlBinding& parent, bool deep) {
  if (binding_depth_ > 0 || parent.Widget() == nullptr) return;
  auto* window = dynamic_cast<vcl::TWinControl*>(&parent.Control());
  if (window == nullptr) return;

  // A child whose widget lies elsewhere (a page inside a tab widget's own
  // stack) is placed there: only its own children are laid out here.
  std::vector<ControlBinding*> children;
  std::vector<ControlBinding*> placed_elsewhere;
  std::vector<LayoutItem> items;
  const bool designing = container_ != nullptr;
  const ControlBinding::ClientArea area = parent.Client();
  // A designer shows the model as it is: every place counts from the
  // parent's size in the model. So does a parent that another widget sizes
  // (a page): its size in the model is none of the layout's business.
  const bool model_sizes = designing && parent.Placed();
  for (int i = 0; i < window->GetControlCount(); ++i) {
    const vcl::TControl& child = *window->GetControl(i);
    ControlBinding* binding = Find(child);
    if (binding == nullptr || binding->Parent() != &parent || binding->Widget() == nullptr)
      continue;
    if (binding->PlacedWidget() == nullptr ||
        binding->PlacedWidget()->parentWidget() != parent.Widget()) {
      placed_elsewhere.push_back(binding);
      continue;
    }
    children.push_back(binding);
    std::int64_t parent_width = area.width;
    std::int64_t parent_height = area.height;
    if (model_sizes) {
      parent_width = area.designed_width;
      parent_height = area.designed_height;
    } else if (parent.Placed()) {
      parent_width = binding->PlacedInWidth();
      parent_height = binding->PlacedInHeight();
    }
    items.push_back({binding->DesignedBox(), binding->Alignment(), binding->Anchoring(),
                     child.GetVisible() || designing, parent_width, parent_height});
  }
  const std::vector<LayoutBox> boxes = LayOut(items, area.align_area, area.width, area.height);
  for (std::size_t i = 0; i < children.size(); ++i) {
    QWidget* widget = children[i]->PlacedWidget();
    const QRect place(ClampCoordinate(area.origin_x + boxes[i].left),
                      ClampCoordinate(area.origin_y + boxes[i].top), ClampExtent(boxes[i].width),
                      ClampExtent(boxes[i].height));
    const QSize before = widget->size();
    widget->setGeometry(place);
    children[i]->MarkPlaced();
    // A widget not shown gets its resize event only when it is shown.
    if (deep || widget->size() != before) LayOutChildren(*children[i], deep);
  }
  if (deep)
    for (ControlBinding* child : placed_elsewhere) LayOutChildren(*child, deep);
}

void FormBinding::ControlDestroyed(ControlBinding& binding) { Unbind(binding); }

void FormBinding::Bind(vcl::TControl& control, ControlBinding* parent) {
  BuildScope building(*this);
  std::unique_ptr<ControlBinding> made;
  if (parent == nullptr) {
    std::unique_ptr<WindowBinding> window =
        BindWindow(*this, dynamic_cast<vcl::TWinControl&>(control));
    root_ = window.get();
    made = std::move(window);
  } else {
    made = BindControl(*this, control, parent->Widget());
  }
  ControlBinding& binding = *made;
  bindings_[&control] = std::move(made);
  if (parent != nullptr) children_[parent].insert(&binding);
  binding.Attach(parent);
  if (auto* window = dynamic_cast<vcl::TWinControl*>(&control))
    for (int i = 0; i < window->GetControlCount(); ++i) Bind(*window->GetControl(i), &binding);
}

void FormBinding::Unbind(ControlBinding& binding) {
  if (auto kids = children_.find(&binding); kids != children_.end()) {
    const std::vector<ControlBinding*> children(kids->second.begin(), kids->second.end());
    for (ControlBinding* child : children) Unbind(*child);  // each leaves the set
    children_.erase(&binding);
  }

  auto it = bindings_.find(&binding.Control());
  if (it == bindings_.end()) return;
  std::unique_ptr<ControlBinding> doomed = std::move(it->second);
  bindings_.erase(it);
  if (auto siblings = children_.find(doomed->Parent()); siblings != children_.end())
    siblings->second.erase(doomed.get());
  if (static_cast<ControlBinding*>(root_) == doomed.get()) root_ = nullptr;
  doomed.reset();  // its widget goes with it
}

}  // namespace vcl::qt
