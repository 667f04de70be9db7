/*
 * Shows the properties of the one selected component as a table of names and editors, and writes
 * what the person enters back to the document. Refresh builds the rows from the selection and
 * MakeEditor picks a widget for each property's kind. The editors' signals and Assign, which takes
 * a property's name and a text, both end in Set, which makes the change a named step of the
 * document and shows a raised exception under the table. The document's signals then lead to
 * another Refresh, put off to the event loop. Editors look the component up through Shown at each
 * signal, as it may be null by then.
 */
#include "inspector.h"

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
#include <vcl/strings.h>
#include <vcl/sysutils.h>

#include <cstdint>
#include <limits>

namespace inicontrols::designer {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The lines of a string list as a dialog shows them: one per line.
bool EditLines(QWidget* parent, const QString& title, QStringList& lines) {
  // Returns false on Cancel and leaves `lines` as it was, so a caller can drop the result without
  // undoing anything.
  QDialog dialog(parent);
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  auto* edit = new QPlainTextEdit(&dialog);
  edit->setPlainText(lines.join('\n'));
  layout->addWidget(edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  // The button box merely emits signals; without these two connections neither button would close
  // the dialog.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  QString text = edit->toPlainText();
  // Splitting an empty text would give one empty line, so it is turned into a list of no lines
  // first. A line break at the end does count: "a" followed by a break gives "a" and an empty
  // line.
  lines = text.isEmpty() ? QStringList() : text.split('\n');
  return true;
}

// The form's root of that name, or the component of that name it owns.
vcl::TComponent* Named(vcl::TComponent& root, const std::string& name) {
  // The root is compared by itself because the search below goes through the components it owns.
  // SameText ignores case.
  if (vcl::SameText(root.GetName(), name)) return &root;
  return root.FindComponent(name);
}

// Bit i stands for the value at index i: with the values A, B, C and bits 5 (binary 101) the text
// is "[A, C]", and with no bits "[]". The loop ends at 32 because the bits are a 32-bit integer
// and a longer shift would be undefined.
QString SetText(const vcl::TEnumInfo& type, std::int32_t bits) {
  QStringList names;
  for (std::size_t i = 0; i < type.values.size() && i < 32; ++i)
    if (bits & (1 << i)) names << Q(type.values[i]);
  return "[" + names.join(", ") + "]";
}

}  // namespace

Inspector::Inspector(Document& document, QWidget* parent)
    : QWidget(parent),
      document_(document),
      title_(new QLabel(this)),
      table_(new QTableWidget(this)),
      error_(new QLabel(this)),
      lines_dialog_([this](const QString& title, QStringList& lines) {
        return EditLines(this, title, lines);
      }) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(title_);
  layout->addWidget(table_, 1);
  layout->addWidget(error_);
  error_->setWordWrap(true);
  error_->setStyleSheet("color: #b00020");
  table_->setColumnCount(2);
  table_->setHorizontalHeaderLabels({"Property", "Value"});
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  // Turns off the table's own editing, so that the name cells stay fixed and values change through
  // the cell widgets alone.
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Editors assign from inside their own signals; the table is rebuilt
  // afterwards, once, from the event loop.
  auto later = [this] {
    // Several changes before the event loop runs again share one rebuild. A rebuild inside an
    // editor's signal would remove the very widget that is still emitting it.
    if (refreshing_) return;
    refreshing_ = true;
    // With `this` as its context the call is dropped if the inspector is destroyed first.
    QTimer::singleShot(0, this, [this] {
      // Cleared before the rebuild, so that a change arriving during it can schedule the next one.
      refreshing_ = false;
      Refresh();
    });
  };
  document_.OnChanged(later);
  document_.OnReloaded(later);
  Refresh();
}

vcl::TComponent* Inspector::Shown() const { return shown_.Get(); }

void Inspector::Refresh() {
  std::vector<vcl::TComponent*> selected = document_.Selection();
  // The old rows and their editors go first, so none stays behind for a component that is no
  // longer shown.
  table_->setRowCount(0);
  shown_.Reset();
  if (selected.size() != 1) {
    title_->setText(selected.empty() ? QString() : QString("%1 components").arg(selected.size()));
    return;
  }
  vcl::TComponent& c = *selected[0];
  // Must be set before the loop below, since MakeEditor dereferences Shown without a check.
  shown_ = &c;
  title_->setText(Q(c.GetName()) + ": " + Q(c.ClassName()));
  std::vector<const vcl::TPropInfo*> properties = c.ClassType().Properties();
  table_->setRowCount(static_cast<int>(properties.size()));
  int row = 0;
  for (const vcl::TPropInfo* p : properties) {
    auto* name = new QTableWidgetItem(Q(p->Name()));
    name->setToolTip(Q(std::string(vcl::PropKindName(p->Kind()))));
    table_->setItem(row, 0, name);
    QWidget* editor = MakeEditor(*p);
    // Lets an editor be found by its property's name as a child object. The table takes ownership
    // of the widget in the next step.
    editor->setObjectName(Q(p->Name()));
    table_->setCellWidget(row, 1, editor);
    ++row;
  }
  table_->resizeColumnToContents(0);
}

// Compares the name with its case and gives nullptr when no row has it. A rebuild replaces the
// widgets, so the pointer should not be kept across one.
QWidget* Inspector::EditorOf(const std::string& property) const {
  for (int row = 0; row < table_->rowCount(); ++row)
    if (table_->item(row, 0)->text() == Q(property)) return table_->cellWidget(row, 1);
  return nullptr;
}

// Nothing is thrown to the caller: a failure ends up as text in the error label, and a success
// empties it. Assign relies on this to tell the two apart.
void Inspector::Set(const vcl::TPropInfo& property, const vcl::TValue& value) {
  vcl::TComponent* c = Shown();
  if (c == nullptr) return;
  try {
    document_.Change("Set " + Q(c->GetName()) + "." + Q(property.Name()),
                     [&] { property.Set(*c, value); });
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
      // Text such as "12a" or "2147483648", one above the largest 32-bit integer, fails here and
      // leaves the component unchanged.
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
      // An empty text clears the reference. Names are looked up in the owner, or in the component
      // itself when it has none, as for a root.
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
  // Set returns nothing, so an empty error label is the sign that the value was taken.
  const bool taken = error_->text().isEmpty();
  // Rebuilt at once rather than from the event loop, so a caller sees the editors with the current
  // value on return.
  Refresh();
  return taken;
}

// Needs a shown component. The lambdas keep the pointer to the property's description, which must
// therefore outlive the editor, but not the component.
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
      edit->setText(integer ? QString::number(std::get<std::int32_t>(value))
                            : Q(std::get<std::string>(value)));
      QObject::connect(edit, &QLineEdit::editingFinished, edit, [this, edit, p, integer] {
        // The signal also comes when the field merely loses focus; without this test, passing
        // through a field would make a step in the document.
        if (!edit->isModified()) return;
        // Enter followed by a loss of focus gives two signals; resetting the flag keeps the second
        // from assigning again.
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
        // The list is filled in the order of the type's values, so an index in the box is the
        // value itself, here and in the handler below.
        box->setCurrentIndex(std::get<std::int32_t>(value));
      }
      // This signal comes from a person's choice and not from setCurrentIndex, so filling the box
      // assigns nothing.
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
      button->setText(SetText(*property.EnumType(), bits));
      auto* menu = new QMenu(button);
      const std::vector<std::string>& names = property.EnumType()->values;
      for (std::size_t i = 0; i < names.size() && i < 32; ++i) {
        QAction* action = menu->addAction(Q(names[i]));
        action->setCheckable(true);
        action->setChecked(bits & (1 << i));
        // Connected after setChecked, so that ticking the initial values does not count as a
        // change.
        QObject::connect(action, &QAction::toggled, button, [this, p, i](bool on) {
          vcl::TComponent* shown = Shown();
          if (shown == nullptr) return;
          // Reads the bits afresh, as they may have changed since the menu was built. From 5,
          // switching on index 1 gives 5 | 2 = 7; switching off index 0 then gives 6.
          auto now = std::get<std::int32_t>(p->Get(*shown));
          now = on ? now | (1 << i) : now & ~(1 << i);
          Set(*p, static_cast<std::int32_t>(now));
        });
      }
      button->setMenu(menu);
      return button;
    }
    case vcl::TPropKind::StringList: {
      auto* button = new QToolButton;
      const auto& lines = std::get<std::vector<std::string>>(value);
      button->setText(QString("(%1 lines) ...").arg(lines.size()));
      QObject::connect(button, &QToolButton::clicked, button, [this, p] {
        vcl::TComponent* shown = Shown();
        if (shown == nullptr) return;
        QStringList edited;
        // Held in a variable of its own because the loop below refers into it; a temporary could
        // be gone before the first line is read.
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
      // The empty entry at index 0 means no reference. It also stays current when the property's
      // target is null or not among those offered.
      box->addItem(QString());
      auto* target = std::get<vcl::TComponent*>(value);
      const vcl::TComponent* owner = c.GetOwner() != nullptr ? c.GetOwner() : &c;
      const vcl::TClassInfo* wanted = property.ReferenceClass();
      std::vector<vcl::TComponent*> offered;
      // The owner can be a target too, but a component is never offered to itself.
      if (owner != &c && owner->ClassType().InheritsFrom(*wanted))
        offered.push_back(const_cast<vcl::TComponent*>(owner));
      for (int i = 0; i < owner->GetComponentCount(); ++i) {
        vcl::TComponent* other = owner->GetComponent(i);
        // Unnamed components are left out, since the handler finds the chosen one again by its
        // name.
        if (other != &c && !other->GetName().empty() && other->ClassType().InheritsFrom(*wanted))
          offered.push_back(other);
      }
      for (vcl::TComponent* other : offered) {
        box->addItem(Q(other->GetName()));
        if (other == target) box->setCurrentIndex(box->count() - 1);
      }
      QObject::connect(box, &QComboBox::activated, box, [this, p, box](int index) {
        vcl::TComponent* shown = Shown();
        if (shown == nullptr) return;
        vcl::TComponent* owner = shown->GetOwner() != nullptr ? shown->GetOwner() : shown;
        vcl::TComponent* chosen = nullptr;
        if (index > 0) {
          // Looking up the name at this moment avoids keeping pointers to components that may have
          // been deleted since the box was filled.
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
  // Refresh uses the result without a null check, so a kind not handled above still gets an empty
  // widget.
  return new QWidget;
}

}  // namespace inicontrols::designer
