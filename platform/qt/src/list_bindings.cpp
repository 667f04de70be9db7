// The controls of lists and longer text: TComboBox as a QComboBox,
// TListBox as a QListWidget, TMemo as a QPlainTextEdit and TStaticText as
// a QLabel in a frame. The user's choices and typing go to the model's
// setters; the widgets then show the model's state.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "bindings.h"
#include "text.h"
#include "typed_binding.h"
#include "vcl/listctrls.h"

namespace vcl::qt {

namespace {

Qt::Alignment HorizontalAlignment(vcl::TAlignment alignment) {
  switch (alignment) {
    case vcl::taRightJustify:
      return Qt::AlignRight;
    case vcl::taCenter:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
  }
}

// Keeps the order and count of the strings, so a row in the widget and an index in the model mean
// the same item.
QStringList ToQStringList(const vcl::TStrings& items) {
  QStringList list;
  for (int i = 0; i < items.GetCount(); ++i) list.append(ToQString(items.Get(i)));
  return list;
}

// A choice from the list goes to ItemIndex, typing to Text. Only a
// csDropDown or csSimple box is editable; the others show the chosen item.
class ComboBoxBinding : public TypedBinding<vcl::TComboBox, QComboBox> {
 public:
  ComboBoxBinding(FormBinding& form, vcl::TComboBox& box, QWidget* parent)
      : TypedBinding(form, box, parent) {
    // With Qt's default policy, Return in an editable box would add the typed text to the widget's
    // list, whose rows would then no longer match the model's Items.
    View()->setInsertPolicy(QComboBox::NoInsert);
    // activated comes only from the user's choice, not from setCurrentIndex, so showing the
    // model's state does not write back to it. With Context() as receiver, Qt drops the
    // connection, whose lambda holds this, once that object is destroyed.
    QObject::connect(View(), qOverload<int>(&QComboBox::activated), Context(), [this](int index) {
      (void)FromUser([this, index] { Model().SetItemIndex(index); });
    });
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::Items: {
        const QSignalBlocker quiet(View());
        View()->clear();
        View()->addItems(ToQStringList(Model().GetItems()));
        // Filling an empty box can make Qt pick a current item of its own, so the model's choice
        // is shown after the list is rebuilt.
        ShowChoice();
        break;
      }
      case vcl::TControlChange::ItemIndex:
      case vcl::TControlChange::Text:
        ShowChoice();
        break;
      case vcl::TControlChange::Look:
      case vcl::TControlChange::MaxLength:
        // ShowStyle goes first: it may create a line edit or cut its text to a new length, and
        // ShowChoice then fills in the model's text.
        ShowStyle();
        ShowChoice();
        break;
      default:
        ControlBinding::Apply(change);
    }
  }

 private:
  bool Editable() const {
    return Model().GetStyle() == vcl::csDropDown || Model().GetStyle() == vcl::csSimple;
  }

  void ShowStyle() {
    const QSignalBlocker quiet(View());
    const bool editable = Editable();
    // Turning editable creates a new line edit and turning back deletes it, so the connection is
    // made once for each; connecting on every call would send typing to the model several times.
    // textEdited reports typing but not setText, so ShowChoice does not come back as input.
    if (View()->isEditable() != editable) {
      View()->setEditable(editable);
      if (editable)
        QObject::connect(View()->lineEdit(), &QLineEdit::textEdited, Context(),
                         [this](const QString& text) {
                           (void)FromUser([this, &text] { Model().SetText(FromQString(text)); });
                         });
    }
    // A MaxLength of 0 or less sets no limit of its own, and the line edit gets 32767, QLineEdit's
    // default.
    if (QLineEdit* line = View()->lineEdit())
      line->setMaxLength(Model().GetMaxLength() > 0 ? Model().GetMaxLength() : 32767);
    View()->setMaxVisibleItems(std::max(1, static_cast<int>(Model().GetDropDownCount())));
  }

  void ShowChoice() {
    const QSignalBlocker quiet(View());
    // The index goes first because a new index puts the item's text in the line edit; the model's
    // Text then replaces it, which keeps typed text that matches no item. Equal text is left
    // alone, since setText would move the cursor to the end.
    View()->setCurrentIndex(Model().GetItemIndex());
    if (QLineEdit* line = View()->lineEdit()) {
      const QString text = ToQString(Model().GetText());
      if (line->text() != text) line->setText(text);
    }
  }
};

// A click on an item selects it (ItemIndex); with MultiSelect the widget
// keeps the further selection, as the model keeps only the focused item.
class ListBoxBinding : public TypedBinding<vcl::TListBox, QListWidget> {
 public:
  ListBoxBinding(FormBinding& form, vcl::TListBox& box, QWidget* parent)
      : TypedBinding(form, box, parent) {
    QObject::connect(View(), &QListWidget::itemPressed, Context(), [this](QListWidgetItem* item) {
      // The row number is taken from the item at once and carried on alone, since a rebuild of the
      // list in Apply deletes the item.
      const int row = View()->row(item);
      (void)FromUser([this, row] { Model().SetItemIndex(row); });
    });
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::Items: {
        const QSignalBlocker quiet(View());
        View()->clear();
        View()->addItems(ToQStringList(Model().GetItems()));
        // clear() took the selection away with the items, so it is set again from ItemIndex.
        ShowSelection();
        break;
      }
      case vcl::TControlChange::ItemIndex:
        ShowSelection();
        break;
      case vcl::TControlChange::Columns:
      case vcl::TControlChange::Look:
        ShowLayout();
        break;
      default:
        ControlBinding::Apply(change);
    }
  }

 private:
  void ShowLayout() {
    const QSignalBlocker quiet(View());
    if (Model().GetBorderStyle() == vcl::bsNone)
      View()->setFrameStyle(QFrame::NoFrame);
    else
      View()->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    View()->setSelectionMode(Model().GetMultiSelect() ? QAbstractItemView::ExtendedSelection
                                                      : QAbstractItemView::SingleSelection);
    // Columns: items flow top to bottom, then into the next column.
    const bool columns = Model().GetColumns() > 0;
    View()->setFlow(QListView::TopToBottom);
    View()->setWrapping(columns);
    // A grid cell is the control's width divided by the columns: 200 wide with 3 columns gives 66.
    // Both sides are kept at 1 or more, because an empty size turns the grid off, as QSize() does
    // in the other branch.
    if (columns)
      View()->setGridSize(QSize(std::max(1, Model().GetWidth() / Model().GetColumns()),
                                std::max(1, static_cast<int>(Model().GetItemHeight()))));
    else
      View()->setGridSize(QSize());
  }

  void ShowSelection() {
    const QSignalBlocker quiet(View());
    const int index = Model().GetItemIndex();
    // Select adds to the selection without dropping the old row, whatever the selection mode, so a
    // single-choice list is cleared first. A multi-select list keeps its other rows unless the
    // index is negative, which clears them all.
    if (!Model().GetMultiSelect()) View()->clearSelection();
    View()->setCurrentRow(index,
                          index >= 0 ? QItemSelectionModel::Select : QItemSelectionModel::NoUpdate);
    if (index < 0) View()->clearSelection();
  }
};

// Typing goes to Text, which splits it into Lines.
class MemoBinding : public TypedBinding<vcl::TMemo, QPlainTextEdit> {
 public:
  MemoBinding(FormBinding& form, vcl::TMemo& memo, QWidget* parent)
      : TypedBinding(form, memo, parent) {
    // textChanged is emitted for setPlainText as well as for typing, and from inside the call, so
    // ShowText raises showing_ before it and lowers it after.
    QObject::connect(View(), &QPlainTextEdit::textChanged, Context(), [this] {
      if (showing_) return;  // the binding's own setPlainText
      const std::string text = FromQString(View()->toPlainText());
      (void)FromUser([this, &text] { Model().SetText(text); });
    });
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::Text:
        ShowText();
        break;
      case vcl::TControlChange::Look:
        View()->setReadOnly(Model().GetReadOnly());
        View()->setFrameStyle(Model().GetBorderStyle() == vcl::bsNone
                                  ? QFrame::NoFrame
                                  : QFrame::StyledPanel | QFrame::Sunken);
        View()->setLineWrapMode(Model().GetWordWrap() ? QPlainTextEdit::WidgetWidth
                                                      : QPlainTextEdit::NoWrap);
        ShowScrollBars();
        break;
      default:
        ControlBinding::Apply(change);
    }
  }

 private:
  void ShowText() {
    // The model's lines joined with LF, as Qt keeps them.
    QString text;
    const vcl::TStrings& lines = Model().GetLines();
    // The break goes between lines and not after the last, so "a" and "b" give one break; no lines
    // at all give an empty text.
    for (int i = 0; i < lines.GetCount(); ++i) {
      if (i > 0) text += QLatin1Char('\n');
      text += ToQString(lines.Get(i));
    }
    // Setting the same text again would put the cursor back at the start and empty the undo
    // history.
    if (View()->toPlainText() == text) return;
    showing_ = true;
    View()->setPlainText(text);
    showing_ = false;
  }

  void ShowScrollBars() {
    const vcl::TScrollStyle bars = Model().GetScrollBars();
    // A bar is fixed on or off here, where Qt's default would show it as needed; a value other
    // than the three named hides both.
    const bool across = bars == vcl::ssHorizontal || bars == vcl::ssBoth;
    const bool down = bars == vcl::ssVertical || bars == vcl::ssBoth;
    View()->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    View()->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }

  bool showing_ = false;
};

// The caption as a label shows it (ShowAccelChar), in a frame for
// sbsSingle and sbsSunken.
class StaticTextBinding : public TypedBinding<vcl::TStaticText, QLabel> {
 public:
  StaticTextBinding(FormBinding& form, vcl::TStaticText& text, QWidget* parent)
      : TypedBinding(form, text, parent) {
    // QLabel would otherwise guess the format and could show a caption with tags in it as rich
    // text.
    View()->setTextFormat(Qt::PlainText);
  }

 protected:
  void Apply(vcl::TControlChange change) override {
    switch (change) {
      case vcl::TControlChange::Caption:
        View()->setText(Model().GetShowAccelChar() ? LabelText(Model().GetCaption())
                                                   : ToQString(Model().GetCaption()));
        break;
      case vcl::TControlChange::Look:
        View()->setAlignment(HorizontalAlignment(Model().GetAlignment()) | Qt::AlignTop);
        switch (Model().GetBorderStyle()) {
          case vcl::sbsSingle:
            View()->setFrameStyle(QFrame::Box | QFrame::Plain);
            break;
          case vcl::sbsSunken:
            View()->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            break;
          // Other styles have the frame removed, which also undoes one set by an earlier Look
          // change.
          default:
            View()->setFrameStyle(QFrame::NoFrame);
        }
        break;
      default:
        ControlBinding::Apply(change);
    }
  }
};

}  // namespace

std::unique_ptr<ControlBinding> BindComboBox(FormBinding& form, vcl::TComboBox& box,
                                             QWidget* parent) {
  return std::make_unique<ComboBoxBinding>(form, box, parent);
}

std::unique_ptr<ControlBinding> BindListBox(FormBinding& form, vcl::TListBox& box,
                                            QWidget* parent) {
  return std::make_unique<ListBoxBinding>(form, box, parent);
}

std::unique_ptr<ControlBinding> BindMemo(FormBinding& form, vcl::TMemo& memo, QWidget* parent) {
  return std::make_unique<MemoBinding>(form, memo, parent);
}

std::unique_ptr<ControlBinding> BindStaticText(FormBinding& form, vcl::TStaticText& text,
                                               QWidget* parent) {
  return std::make_unique<StaticTextBinding>(form, text, parent);
}

}  // namespace vcl::qt
