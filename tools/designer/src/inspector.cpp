#include "inspector.h"

#include "class_icons.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <vcl/classes.h>
#include <vcl/exceptions.h>
#include <vcl/streaming.h>
#include <vcl/strings.h>
#include <vcl/sysutils.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace inicontrols::designer {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The lines of a string list as a dialog shows them: one per line.
bool EditLines(QWidget* parent, const QString& title, QStringList& lines) {
  QDialog dialog(parent);
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  auto* edit = new QPlainTextEdit(&dialog);
  edit->setPlainText(lines.join('\n'));
  layout->addWidget(edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  QString text = edit->toPlainText();
  lines = text.isEmpty() ? QStringList() : text.split('\n');
  return true;
}

// The form's root of that name, or the component of that name it owns.
vcl::TComponent* Named(vcl::TComponent& root, const std::string& name) {
  if (vcl::SameText(root.GetName(), name)) return &root;
  return root.FindComponent(name);
}

QString SetText(const vcl::TEnumInfo& type, std::int32_t bits) {
  QStringList names;
  for (std::size_t i = 0; i < type.values.size() && i < 32; ++i)
    if (bits & (1 << i)) names << Q(type.values[i]);
  return "[" + names.join(", ") + "]";
}

}  // namespace

// The properties every one of `components` has by that name and kind (and
// the same type of value), in the first one's order; the name only for one.
std::vector<const vcl::TPropInfo*> SharedProperties(
    const std::vector<vcl::TComponent*>& components) {
  std::vector<const vcl::TPropInfo*> shared;
  if (components.empty()) return shared;
  for (const vcl::TPropInfo* p : components[0]->ClassType().Properties()) {
    if (components.size() > 1 && vcl::SameText(p->Name(), "Name")) continue;
    bool everywhere = true;
    for (std::size_t i = 1; i < components.size() && everywhere; ++i) {
      const vcl::TPropInfo* other = components[i]->ClassType().FindProperty(p->Name());
      everywhere = other != nullptr && other->Kind() == p->Kind() &&
                   other->EnumType() == p->EnumType() &&
                   other->ReferenceClass() == p->ReferenceClass();
    }
    if (everywhere) shared.push_back(p);
  }
  return shared;
}

void SetUpTable(QTableWidget& table, const QString& value_header) {
  table.setColumnCount(2);
  table.setHorizontalHeaderLabels({"Property", value_header});
  table.verticalHeader()->hide();
  table.horizontalHeader()->setStretchLastSection(true);
  table.setSelectionMode(QAbstractItemView::NoSelection);
  table.setEditTriggers(QAbstractItemView::NoEditTriggers);
}

Inspector::Inspector(Document& document, QWidget* parent)
    : QWidget(parent),
      document_(document),
      title_(new QLabel(this)),
      filter_(new QLineEdit(this)),
      pages_(new QTabWidget(this)),
      table_(new QTableWidget),
      events_(new QTableWidget),
      error_(new QLabel(this)),
      lines_dialog_([this](const QString& title, QStringList& lines) {
        return EditLines(this, title, lines);
      }) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(title_);
  layout->addWidget(filter_);
  layout->addWidget(pages_, 1);
  layout->addWidget(error_);
  filter_->setPlaceholderText("Filter properties");
  filter_->setClearButtonEnabled(true);
  QObject::connect(filter_, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
  pages_->addTab(table_, "Properties");
  pages_->addTab(events_, "Events");
  error_->setWordWrap(true);
  error_->setStyleSheet("color: #b00020");
  SetUpTable(*table_, "Value");
  SetUpTable(*events_, "Handler method");
  // Editors assign from inside their own signals; the table is rebuilt
  // afterwards, once, from the event loop.
  auto later = [this] {
    if (refreshing_) return;
    refreshing_ = true;
    QTimer::singleShot(0, this, [this] {
      refreshing_ = false;
      Refresh();
    });
  };
  document_.OnChanged(later);
  document_.OnReloaded(later);
  Refresh();
}

vcl::TComponent* Inspector::Shown() const {
  for (const auto& ref : shown_)
    if (ref) return ref.Get();
  return nullptr;
}

std::vector<vcl::TComponent*> Inspector::AllShown() const {
  std::vector<vcl::TComponent*> all;
  for (const auto& ref : shown_)
    if (ref) all.push_back(ref.Get());
  return all;
}

bool Inspector::Mixed(const vcl::TPropInfo& property) const {
  std::vector<vcl::TComponent*> all = AllShown();
  if (all.size() < 2) return false;
  const vcl::TValue first = property.Get(*all[0]);
  for (std::size_t i = 1; i < all.size(); ++i) {
    const vcl::TPropInfo* p = all[i]->ClassType().FindProperty(property.Name());
    if (p == nullptr || !(p->Get(*all[i]) == first)) return true;
  }
  return false;
}

void Inspector::Refresh() {
  std::vector<vcl::TComponent*> selected = document_.Selection();
  table_->setRowCount(0);
  events_->setRowCount(0);
  shown_.clear();
  if (selected.empty()) {
    title_->clear();
    return;
  }
  for (vcl::TComponent* c : selected) shown_.emplace_back(c);
  vcl::TComponent& c = *selected[0];
  if (selected.size() == 1) {
    title_->setText(Q(c.GetName()) + ": " + Q(ShownClassName(c)));
  } else {
    bool one_class = true;
    for (vcl::TComponent* other : selected)
      one_class = one_class && ShownClassName(*other) == ShownClassName(c);
    title_->setText(QString("%1 components").arg(selected.size()) +
                    (one_class ? ": " + Q(ShownClassName(c)) : QString()));
  }
  for (const vcl::TPropInfo* p : SharedProperties(selected)) {
    QTableWidget* table = p->Kind() == vcl::TPropKind::Event ? events_ : table_;
    const int row = table->rowCount();
    table->setRowCount(row + 1);
    auto* name = new QTableWidgetItem(Q(p->Name()));
    name->setToolTip(Q(std::string(vcl::PropKindName(p->Kind()))));
    table->setItem(row, 0, name);
    QWidget* editor = MakeEditor(*p);
    editor->setObjectName(Q(p->Name()));
    table->setCellWidget(row, 1, editor);
  }
  // The lines the form gave that no property took (a property the class
  // does not publish, a stand-in's own), read-only: they are written back
  // as read.
  if (selected.size() == 1)
    for (const vcl::TFormLine& line : vcl::KeptFormLines(c)) {
      const bool event = line.name.size() > 2 && vcl::SameText(line.name.substr(0, 2), "On");
      QTableWidget* table = event ? events_ : table_;
      const int row = table->rowCount();
      table->setRowCount(row + 1);
      auto* name = new QTableWidgetItem(Q(line.name));
      name->setToolTip("kept as the form file gives it: " + Q(ShownClassName(c)) +
                       " publishes no such property here");
      table->setItem(row, 0, name);
      auto* value = new QLineEdit(Q(line.text));
      value->setFrame(false);
      value->setReadOnly(true);
      value->setObjectName(Q(line.name));
      table->setCellWidget(row, 1, value);
    }
  table_->resizeColumnToContents(0);
  events_->resizeColumnToContents(0);
  ApplyFilter();
}

void Inspector::ApplyFilter() {
  const QString wanted = filter_->text().trimmed();
  for (QTableWidget* table : {table_, events_})
    for (int row = 0; row < table->rowCount(); ++row)
      table->setRowHidden(row, !wanted.isEmpty() && !table->item(row, 0)->text().contains(
                                                        wanted, Qt::CaseInsensitive));
}

QStringList Inspector::Rows(bool events) const {
  QStringList rows;
  const QTableWidget* table = events ? events_ : table_;
  for (int row = 0; row < table->rowCount(); ++row)
    if (!table->isRowHidden(row)) rows << table->item(row, 0)->text();
  return rows;
}

void Inspector::ShowEvents(bool events) { pages_->setCurrentIndex(events ? 1 : 0); }

QWidget* Inspector::EditorOf(const std::string& property) const {
  for (const QTableWidget* table : {table_, events_})
    for (int row = 0; row < table->rowCount(); ++row)
      if (table->item(row, 0)->text() == Q(property)) return table->cellWidget(row, 1);
  return nullptr;
}

void Inspector::Set(const vcl::TPropInfo& property, const vcl::TValue& value) {
  SetEach(property, [&value](vcl::TComponent&) { return value; });
}

void Inspector::SetEach(const vcl::TPropInfo& property,
                        const std::function<vcl::TValue(vcl::TComponent&)>& value) {
  std::vector<vcl::TComponent*> all = AllShown();
  if (all.empty()) return;
  const QString what =
      all.size() == 1 ? "Set " + Q(all[0]->GetName()) + "." + Q(property.Name())
                      : QString("Set %1 of %2 components").arg(Q(property.Name())).arg(all.size());
  try {
    document_.Change(what, [&] {
      for (vcl::TComponent* c : all) {
        const vcl::TPropInfo* p = c->ClassType().FindProperty(property.Name());
        if (p == nullptr) continue;
        // A caption that showed the old name follows a rename, as it
        // showed the name only because the designer gave it that.
        const vcl::TPropInfo* caption = c->ClassType().FindProperty("Caption");
        const bool follows = vcl::SameText(p->Name(), "Name") && caption != nullptr &&
                             caption->Kind() == vcl::TPropKind::String &&
                             std::get<std::string>(caption->Get(*c)) == c->GetName();
        p->Set(*c, value(*c));
        if (follows) caption->Set(*c, c->GetName());
      }
    });
    error_->clear();
  } catch (const std::exception& e) {
    error_->setText(Q(e.what()));
  }
}

bool Inspector::Assign(const std::string& name, const QString& text) {
  vcl::TComponent* c = Shown();
  const vcl::TPropInfo* property = c != nullptr ? c->ClassType().FindProperty(name) : nullptr;
  if (property == nullptr) {
    error_->setText(Q("No property \"" + name + "\" to set"));
    return false;
  }
  vcl::TValue value;
  switch (property->Kind()) {
    case vcl::TPropKind::String:
    case vcl::TPropKind::Event:
      value = text.toStdString();
      break;
    case vcl::TPropKind::Integer: {
      bool ok = false;
      const int number = text.toInt(&ok);
      if (!ok) {
        error_->setText("Cannot set " + Q(property->Name()) + " to \"" + text +
                        "\": it is no integer of 32 bits");
        return false;
      }
      value = static_cast<std::int32_t>(number);
      break;
    }
    case vcl::TPropKind::Boolean:
      value = text.compare("True", Qt::CaseInsensitive) == 0;
      break;
    case vcl::TPropKind::Enumeration:
      value = static_cast<std::int32_t>(property->EnumType()->Find(text.toStdString()));
      break;
    case vcl::TPropKind::Set:
    case vcl::TPropKind::StringList:
      value = std::vector<std::string>{};
      if (property->Kind() == vcl::TPropKind::StringList) {
        std::vector<std::string> lines;
        for (const QString& line : text.split('\n')) lines.push_back(line.toStdString());
        value = lines;
      }
      break;
    case vcl::TPropKind::Component:
      value = text.isEmpty()
                  ? nullptr
                  : Named(c->GetOwner() != nullptr ? *c->GetOwner() : *c, text.toStdString());
      break;
    case vcl::TPropKind::Binary:
    case vcl::TPropKind::IntegerList:
      error_->setText(Q("The property \"" + name + "\" is kept as the form gives it"));
      return false;
  }
  Set(*property, value);
  const bool taken = error_->text().isEmpty();
  Refresh();
  return taken;
}

QWidget* Inspector::MakeEditor(const vcl::TPropInfo& property) {
  vcl::TComponent& c = *Shown();
  const vcl::TValue value = property.Get(c);
  const vcl::TPropInfo* p = &property;
  switch (property.Kind()) {
    case vcl::TPropKind::String:
    case vcl::TPropKind::Event:
    case vcl::TPropKind::Integer: {
      auto* edit = new QLineEdit;
      edit->setFrame(false);
      const bool integer = property.Kind() == vcl::TPropKind::Integer;
      if (Mixed(property))
        edit->setPlaceholderText("(mixed)");
      else
        edit->setText(integer ? QString::number(std::get<std::int32_t>(value))
                              : Q(std::get<std::string>(value)));
      QObject::connect(edit, &QLineEdit::editingFinished, edit, [this, edit, p, integer] {
        if (!edit->isModified()) return;
        edit->setModified(false);
        if (!integer) {
          Set(*p, edit->text().toStdString());
          return;
        }
        bool ok = false;
        const int number = edit->text().toInt(&ok);
        if (ok)
          Set(*p, static_cast<std::int32_t>(number));
        else
          error_->setText("Cannot set " + Q(p->Name()) + " to \"" + edit->text() +
                          "\": it is no integer of 32 bits");
      });
      return edit;
    }
    case vcl::TPropKind::Boolean:
    case vcl::TPropKind::Enumeration: {
      auto* box = new QComboBox;
      if (property.Kind() == vcl::TPropKind::Boolean) {
        box->addItems({"False", "True"});
        box->setCurrentIndex(std::get<bool>(value) ? 1 : 0);
      } else {
        for (const std::string& name : property.EnumType()->values) box->addItem(Q(name));
        box->setCurrentIndex(std::get<std::int32_t>(value));
      }
      if (Mixed(property)) box->setCurrentIndex(-1);
      QObject::connect(box, &QComboBox::activated, box, [this, p](int index) {
        if (p->Kind() == vcl::TPropKind::Boolean)
          Set(*p, index == 1);
        else
          Set(*p, static_cast<std::int32_t>(index));
      });
      return box;
    }
    case vcl::TPropKind::Set: {
      auto* button = new QToolButton;
      button->setPopupMode(QToolButton::InstantPopup);
      const auto bits = std::get<std::int32_t>(value);
      button->setText(Mixed(property) ? QString("(mixed)") : SetText(*property.EnumType(), bits));
      auto* menu = new QMenu(button);
      const std::vector<std::string>& names = property.EnumType()->values;
      for (std::size_t i = 0; i < names.size() && i < 32; ++i) {
        QAction* action = menu->addAction(Q(names[i]));
        action->setCheckable(true);
        action->setChecked(bits & (1 << i));
        QObject::connect(action, &QAction::toggled, button, [this, p, i](bool on) {
          // Each keeps its other members.
          SetEach(*p, [p, i, on](vcl::TComponent& shown) -> vcl::TValue {
            auto now = std::get<std::int32_t>(p->Get(shown));
            now = on ? now | (1 << i) : now & ~(1 << i);
            return static_cast<std::int32_t>(now);
          });
        });
      }
      button->setMenu(menu);
      return button;
    }
    case vcl::TPropKind::StringList: {
      auto* button = new QToolButton;
      const auto& lines = std::get<std::vector<std::string>>(value);
      button->setText(Mixed(property) ? QString("(mixed) ...")
                                      : QString("(%1 lines) ...").arg(lines.size()));
      QObject::connect(button, &QToolButton::clicked, button, [this, p] {
        vcl::TComponent* shown = Shown();
        if (shown == nullptr) return;
        QStringList edited;
        const vcl::TValue now_value = p->Get(*shown);
        for (const std::string& line : std::get<std::vector<std::string>>(now_value))
          edited << Q(line);
        if (!lines_dialog_(Q(shown->GetName()) + "." + Q(p->Name()), edited)) return;
        std::vector<std::string> now;
        for (const QString& line : edited) now.push_back(line.toStdString());
        Set(*p, now);
      });
      return button;
    }
    case vcl::TPropKind::Component: {
      auto* box = new QComboBox;
      box->addItem(QString());
      auto* target = std::get<vcl::TComponent*>(value);
      const vcl::TComponent* owner = c.GetOwner() != nullptr ? c.GetOwner() : &c;
      const vcl::TClassInfo* wanted = property.ReferenceClass();
      const std::vector<vcl::TComponent*> all = AllShown();
      auto shown = [&all](const vcl::TComponent* x) {
        return std::find(all.begin(), all.end(), x) != all.end();
      };
      std::vector<vcl::TComponent*> offered;
      if (owner != &c && owner->ClassType().InheritsFrom(*wanted))
        offered.push_back(const_cast<vcl::TComponent*>(owner));
      for (int i = 0; i < owner->GetComponentCount(); ++i) {
        vcl::TComponent* other = owner->GetComponent(i);
        if (!shown(other) && !other->GetName().empty() && other->ClassType().InheritsFrom(*wanted))
          offered.push_back(other);
      }
      for (vcl::TComponent* other : offered) {
        box->addItem(Q(other->GetName()));
        if (other == target) box->setCurrentIndex(box->count() - 1);
      }
      if (Mixed(property)) box->setCurrentIndex(-1);
      QObject::connect(box, &QComboBox::activated, box, [this, p, box](int index) {
        vcl::TComponent* shown = Shown();
        if (shown == nullptr) return;
        vcl::TComponent* owner = shown->GetOwner() != nullptr ? shown->GetOwner() : shown;
        vcl::TComponent* chosen = nullptr;
        if (index > 0) {
          const std::string name = box->itemText(index).toStdString();
          chosen = Named(*owner, name);
        }
        Set(*p, chosen);
      });
      return box;
    }
    case vcl::TPropKind::Binary:
    case vcl::TPropKind::IntegerList: {
      // Kept as the form gives it: shown, not edited.
      auto* label = new QLabel;
      if (property.Kind() == vcl::TPropKind::Binary) {
        label->setText(QString("(%1 bytes)").arg(std::get<std::string>(value).size()));
      } else {
        QStringList numbers;
        for (std::int32_t n : std::get<std::vector<std::int32_t>>(value))
          numbers << QString::number(n);
        label->setText("(" + numbers.join(' ') + ")");
      }
      return label;
    }
  }
  return new QWidget;
}

}  // namespace inicontrols::designer
