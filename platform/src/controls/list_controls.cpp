/*
 * Describes and implements a combo box, a list box, a memo and a static text, along with the
 * sorted item list. Setters check the value where a check is needed, store it and announce a
 * TControlChange. Combo box and list box keep the chosen index together with a copy of that item's
 * text, so that a change in the items can be answered by looking the text up again. During loading
 * an index is only noted, and Loaded() settles it against the items. The memo holds its text as
 * lines and joins them on request.
 */
#include <algorithm>

#include "controls/control_names.h"
#include "controls/published.h"
#include "controls/utf8_text.h"
#include "vcl/exceptions.h"
#include "vcl/listctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

namespace {

// The names stand in the order of the enum's ordinals. CheckEnum takes their number as the upper
// limit, so a new enum value needs its name here before a setter will accept it.
const TEnumInfo kComboBoxStyle{
    "TComboBoxStyle",
    {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"}};
const TEnumInfo kListBoxStyle{
    "TListBoxStyle",
    {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual", "lbVirtualOwnerDraw"}};
const TEnumInfo kScrollStyle{"TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}};
const TEnumInfo kStaticBorderStyle{"TStaticBorderStyle", {"sbsNone", "sbsSingle", "sbsSunken"}};
const TEnumInfo kAlignment{"TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"}};
const TEnumInfo kBorderStyle{"TBorderStyle", {"bsNone", "bsSingle"}};
const TEnumInfo kEditCharCase{"TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"}};

template <class E>
void CheckEnum(const TComponent& control, const char* property, E value, const TEnumInfo& type) {
  // Going through int lets one test catch negative and too large values alike. With the five names
  // of kListBoxStyle, 0 to 4 pass, while 5 and -1 raise.
  auto ordinal = static_cast<int>(value);
  if (ordinal >= 0 && ordinal < static_cast<int>(type.values.size())) return;
  throw EPropertyError("Cannot set " + std::string(property) + " of " +
                       detail::ClassAndName(control) + " to " + std::to_string(ordinal) +
                       ": it is not a value of " + type.name);
}

void CheckBorder(const TComponent& control, TBorderStyle value) {
  if (value == bsNone || value == bsSingle) return;
  throw EPropertyError("Cannot set BorderStyle of " + detail::ClassAndName(control) + " to " +
                       std::to_string(static_cast<int>(value)) +
                       ": a control's border is bsNone or bsSingle");
}

void CheckLength(const TComponent& control, std::int32_t value) {
  // Zero means no limit. Negative values must stop here because SetText casts the limit to
  // std::size_t, where -1 would become an enormous number.
  if (value < 0)
    throw EPropertyError("Cannot set MaxLength of " + detail::ClassAndName(control) + " to " +
                         std::to_string(value) + ": the limit is 0 (none) or more characters");
}

// Where the item `text` is now; -1 when it is gone.
std::int32_t Follow(const TStrings& items, const std::string& text, std::int32_t was) {
  // The old place is tried first, so that among items with equal text the choice stays where it is
  // while that place still holds the text. With a, b, a and `was` 2, the answer is 2, not 0.
  if (was >= 0 && was < items.GetCount() && items.Get(was) == text) return was;
  // The search runs from the front and compares exactly, case included. If x is inserted before a,
  // b and b was at 1, index 1 now holds a, and the loop finds b at 2.
  for (int i = 0; i < items.GetCount(); ++i)
    if (items.Get(i) == text) return i;
  return -1;
}

}  // namespace

namespace detail {

namespace {
// Before or after, compared without case for ASCII letters.
bool Before(const std::string& a, const std::string& b) {
  // "apple" comes before "Banana", and "abc" and "ABC" are equal, since neither is before the
  // other. A text that is the beginning of another comes first.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The bytes are compared as unsigned, so those of non-ASCII characters in UTF-8 (0x80 and up)
    // sort after all ASCII ones. With a signed char they would be negative and sort first.
    return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
  });
}
}  // namespace

void ItemList::SetSorted(bool value) {
  if (value == sorted_) return;
  // The flag must be set before the lines are assigned again, because InsertObject reads it to
  // choose each line's place. Turning sorting off leaves the lines in their present order.
  sorted_ = value;
  if (!sorted_ || GetCount() < 2) return;
  // The lines go through a separate list because Assign refills this one, which therefore can't be
  // its own source.
  TStringList copy;
  copy.Assign(*this);
  Assign(copy);  // one change notice; each line goes to its place
}

void ItemList::InsertObject(int index, const std::string& text, TObject* object) {
  if (sorted_) {
    // In a sorted list the caller's index is ignored. The scan stops at the first item that `text`
    // comes before, so a text goes behind those equal to it: "B" added to a, b, c passes a and b
    // and lands at 2. When no item is greater, the index ends at GetCount() and the text is
    // appended.
    index = 0;
    while (index < GetCount() && !Before(text, Get(index))) ++index;
  }
  TStringList::InsertObject(index, text, object);
}

}  // namespace detail

// The framework's order: Style before the common properties, Items last,
// so that a file's ItemIndex and Text come before the items they pick
// from.
const TClassInfo& TComboBox::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TComboBox> b("TComboBox", &TWinControl::StaticClass());
    b.Boolean("AutoComplete", &TComboBox::GetAutoComplete, &TComboBox::SetAutoComplete)
        .Default(true);
    b.Enum("Style", kComboBoxStyle, &TComboBox::GetStyle, &TComboBox::SetStyle).Default(csDropDown);
    detail::Publish(b, {"Align", "Anchors", "BevelKind", "BiDiMode"});
    b.Enum("CharCase", kEditCharCase, &TComboBox::GetCharCase, &TComboBox::SetCharCase)
        .Default(ecNormal);
    detail::Publish(b, {"Color", "Constraints", "Ctl3D", "DoubleBuffered", "DragCursor", "DragKind",
                        "DragMode"});
    b.Integer("DropDownCount", &TComboBox::GetDropDownCount, &TComboBox::SetDropDownCount)
        .Default(8);
    detail::Publish(b, {"Enabled", "Font", "ImeMode", "ImeName"});
    b.Integer("ItemHeight", &TComboBox::GetItemHeight, &TComboBox::SetItemHeight).Default(16);
    b.Integer("ItemIndex", &TComboBox::GetItemIndex, &TComboBox::SetItemIndex).Default(-1);
    b.Integer("MaxLength", &TComboBox::GetMaxLength, &TComboBox::SetMaxLength).Default(0);
    detail::Publish(b, {"ParentBiDiMode", "ParentColor"});
    // This is the default of ParentColor, the last name published above. It goes with
    // InitColor(clWindow, false) in the constructor: a combo box has its own colour instead of its
    // parent's.
    b.Default(false);
    detail::Publish(b, {"ParentCtl3D", "ParentDoubleBuffered", "ParentFont", "ParentShowHint",
                        "PopupMenu", "ShowHint"});
    b.Boolean("Sorted", &TComboBox::GetSorted, &TComboBox::SetSorted).Default(false);
    detail::Publish(b, {"StyleElements", "TabOrder", "TabStop"});
    b.Default(true);
    b.String("Text", &TComboBox::GetText, &TComboBox::SetText).Default("");
    detail::Publish(b, {"Visible"});
    for (const char* event :
         {"OnChange", "OnClick", "OnCloseUp", "OnContextPopup", "OnDblClick", "OnDragDrop",
          "OnDragOver", "OnDrawItem", "OnDropDown", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown",
          "OnKeyPress", "OnKeyUp", "OnMeasureItem", "OnSelect", "OnStartDrag"})
      b.Event(event);
    // Items has no setter. The accessor hands out the control's own list, and edits made to it
    // reach the control through the list's change notice.
    b.StringList("Items", [](TComboBox& c) -> TStrings& { return c.GetItems(); });
    detail::Publish(b, {"Explicit"});
    return b.Build();
  }();
  return info;
}

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
  InitSize(145, 21);
  InitColor(clWindow, false);
  InitTabStop(true);
  // Code that edits the list directly never calls a method of the control, so this callback is
  // what keeps the chosen index in step with the items.
  items_.SetOnChange([this](TObject*) { ItemsChanged(); });
}

void TComboBox::SetStyle(TComboBoxStyle value) {
  // The check comes before the store, so a rejected value leaves the old style in place.
  CheckEnum(*this, "Style", value, kComboBoxStyle);
  ChangeField(style_, value, TControlChange::Look);
}

void TComboBox::SetItemIndex(std::int32_t value) {
  if (IsLoading()) {
    item_index_ = value;  // the items may come later: Loaded() applies it
    return;
  }
  // An index outside the items is no error but means no choice: with three items, both 3 and -5
  // become -1.
  if (value < 0 || value >= items_.GetCount()) value = -1;
  if (value == item_index_) return;
  // The index and the remembered text are set before SetText, whose change event may run a handler
  // that reads them. Choosing -1 skips this block and leaves the text as it was.
  item_index_ = value;
  if (value >= 0) {
    last_item_ = items_.Get(value);
    SetText(last_item_);
  }
  Changed(TControlChange::ItemIndex);
}

void TComboBox::SetText(const std::string& value) {
  std::string text = detail::ControlText(value, static_cast<std::size_t>(max_length_));
  // The case is converted before the comparison below, so under ecUpperCase setting "abc" over
  // "ABC" counts as no change and fires nothing. The chosen index isn't touched by a new text.
  if (char_case_ != ecNormal) text = detail::ChangeCase(text, char_case_ == ecUpperCase);
  if (text == text_) return;
  text_ = std::move(text);
  Changed(TControlChange::Text);
  FireEvent(on_change_);
}

void TComboBox::SetMaxLength(std::int32_t value) {
  CheckLength(*this, value);
  // The present text is not cut here; the limit is handed to ControlText the next time SetText
  // runs.
  ChangeField(max_length_, value, TControlChange::MaxLength);
}

void TComboBox::SetCharCase(TEditCharCase value) {
  if (static_cast<int>(value) < ecNormal || static_cast<int>(value) > ecLowerCase)
    throw EPropertyError("Cannot set CharCase of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(static_cast<int>(value)) +
                         ": a case is ecNormal, ecUpperCase or ecLowerCase");
  if (value == char_case_) return;
  char_case_ = value;
  Changed(TControlChange::Look);
  // Going back to ecNormal leaves the converted text as it is, since the letters as first given
  // aren't kept.
  if (value != ecNormal) SetText(text_);  // the current text takes the case too
}

void TComboBox::Loaded() {
  std::int32_t index = item_index_;
  // The noted index is taken aside during the base class's Loaded(), so that nothing run by it
  // meets an index not yet checked against the items.
  item_index_ = -1;
  TWinControl::Loaded();
  // The file's Text stays as written; the choice settles on the items.
  if (index >= 0 && index < items_.GetCount()) {
    // Stored directly, since SetItemIndex would replace the text with the item's and fire the
    // change event.
    item_index_ = index;
    last_item_ = items_.Get(index);
  }
  // Sent even when the index ends at -1, unlike in TListBox::Loaded, where Select drops a notice
  // without a change.
  Changed(TControlChange::ItemIndex);
}

void TComboBox::ItemsChanged() {
  Changed(TControlChange::Items);
  // While loading, the index may point at items yet to be read, and looking it up now would lose
  // it. Without a choice there is nothing to follow.
  if (IsLoading() || item_index_ < 0) return;
  // If b is chosen at 1 and a line is inserted before it, the index moves to 2. If b is deleted or
  // its text is edited, the old text isn't found and the index becomes -1, while the control's own
  // text remains.
  std::int32_t now = Follow(items_, last_item_, item_index_);
  if (now == item_index_) return;
  item_index_ = now;
  Changed(TControlChange::ItemIndex);
}

const TClassInfo& TListBox::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TListBox> b("TListBox", &TWinControl::StaticClass());
    b.Enum("Style", kListBoxStyle, &TListBox::GetStyle, &TListBox::SetStyle).Default(lbStandard);
    detail::Publish(b, {"Align", "Anchors", "BevelKind", "BiDiMode"});
    b.Enum("BorderStyle", kBorderStyle, &TListBox::GetBorderStyle, &TListBox::SetBorderStyle)
        .Default(bsSingle);
    detail::Publish(b, {"Color"});
    b.Integer("Columns", &TListBox::GetColumns, &TListBox::SetColumns).Default(0);
    detail::Publish(b, {"Constraints", "Ctl3D", "DoubleBuffered", "DragCursor", "DragKind",
                        "DragMode", "Enabled"});
    b.Boolean("ExtendedSelect", &TListBox::GetExtendedSelect, &TListBox::SetExtendedSelect)
        .Default(true);
    detail::Publish(b, {"Font", "ImeMode", "ImeName"});
    b.Boolean("IntegralHeight", &TListBox::GetIntegralHeight, &TListBox::SetIntegralHeight)
        .Default(false);
    b.Integer("ItemHeight", &TListBox::GetItemHeight, &TListBox::SetItemHeight).Default(16);
    // Items stand before ItemIndex here, the reverse of the combo box. Both orders load alike,
    // because SetItemIndex only notes the number during loading.
    b.StringList("Items", [](TListBox& l) -> TStrings& { return l.GetItems(); });
    b.Integer("ItemIndex", &TListBox::GetItemIndex, &TListBox::SetItemIndex).Default(-1);
    b.Boolean("MultiSelect", &TListBox::GetMultiSelect, &TListBox::SetMultiSelect).Default(false);
    detail::Publish(b, {"ParentBiDiMode", "ParentColor"});
    b.Default(false);
    detail::Publish(b, {"ParentCtl3D", "ParentDoubleBuffered", "ParentFont", "ParentShowHint",
                        "PopupMenu", "ShowHint"});
    b.Boolean("Sorted", &TListBox::GetSorted, &TListBox::SetSorted).Default(false);
    detail::Publish(b, {"StyleElements", "TabOrder", "TabStop"});
    b.Default(true);
    detail::Publish(b, {"Visible"});
    for (const char* event :
         {"OnClick", "OnContextPopup", "OnData", "OnDblClick", "OnDragDrop", "OnDragOver",
          "OnDrawItem", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
          "OnMeasureItem", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"})
      b.Event(event);
    detail::Publish(b, {"Explicit"});
    return b.Build();
  }();
  return info;
}

TListBox::TListBox(TComponent* owner) : TWinControl(owner) {
  InitSize(121, 97);
  InitColor(clWindow, false);
  InitTabStop(true);
  // As in the combo box, edits to the list itself arrive here and let the choice follow its item.
  items_.SetOnChange([this](TObject*) { ItemsChanged(); });
}

void TListBox::SetItemIndex(std::int32_t value) {
  if (IsLoading()) {
    item_index_ = value;
    return;
  }
  // Select expects -1 or an index that exists, so each caller brings the value into that range
  // first.
  Select(value >= 0 && value < items_.GetCount() ? value : -1);
}

void TListBox::SetMultiSelect(bool value) {
  ChangeField(multi_select_, value, TControlChange::Look);
}

void TListBox::SetColumns(std::int32_t value) {
  if (value < 0)
    throw EPropertyError("Cannot set Columns of " + detail::ClassAndName(*this) + " to " +
                         std::to_string(value) +
                         ": a list box has 0 (one that scrolls down) or "
                         "more columns");
  // Zero is a valid count, for a list that scrolls down; only negative numbers are turned away
  // above.
  ChangeField(columns_, value, TControlChange::Columns);
}

void TListBox::SetStyle(TListBoxStyle value) {
  CheckEnum(*this, "Style", value, kListBoxStyle);
  ChangeField(style_, value, TControlChange::Look);
}

void TListBox::SetBorderStyle(TBorderStyle value) {
  CheckBorder(*this, value);
  ChangeField(border_style_, value, TControlChange::Look);
}

void TListBox::Loaded() {
  std::int32_t index = item_index_;
  // With the field back at -1, Select sees a valid loaded index as a change and announces it.
  // Without the reset the two would be equal and no notice would go out.
  item_index_ = -1;
  TWinControl::Loaded();
  Select(index >= 0 && index < items_.GetCount() ? index : -1);
}

void TListBox::ItemsChanged() {
  Changed(TControlChange::Items);
  if (IsLoading() || item_index_ < 0) return;
  // The Items notice has already gone out with the old index; Select then announces ItemIndex only
  // if the item has moved or is gone.
  Select(Follow(items_, last_item_, item_index_));
}

void TListBox::Select(std::int32_t index) {
  // The text is remembered before the early return, so it is fresh even when the index stays the
  // same. For -1 there is no item to read, and the last text is left alone.
  if (index >= 0) last_item_ = items_.Get(index);
  if (index == item_index_) return;
  item_index_ = index;
  Changed(TControlChange::ItemIndex);
}

const TClassInfo& TMemo::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TMemo> b("TMemo", &TWinControl::StaticClass());
    detail::Publish(b, {"Align"});
    b.Enum("Alignment", kAlignment, &TMemo::GetAlignment, &TMemo::SetAlignment)
        .Default(taLeftJustify);
    detail::Publish(b, {"Anchors", "BevelKind", "BiDiMode"});
    b.Enum("BorderStyle", kBorderStyle, &TMemo::GetBorderStyle, &TMemo::SetBorderStyle)
        .Default(bsSingle);
    b.Enum("CharCase", kEditCharCase, &TMemo::GetCharCase, &TMemo::SetCharCase).Default(ecNormal);
    detail::Publish(b, {"Color", "Constraints", "Ctl3D", "DoubleBuffered", "DragCursor", "DragKind",
                        "DragMode", "Enabled", "Font"});
    b.Boolean("HideSelection", &TMemo::GetHideSelection, &TMemo::SetHideSelection).Default(true);
    detail::Publish(b, {"ImeMode", "ImeName"});
    b.StringList("Lines", [](TMemo& m) -> TStrings& { return m.GetLines(); });
    b.Integer("MaxLength", &TMemo::GetMaxLength, &TMemo::SetMaxLength).Default(0);
    detail::Publish(b, {"ParentBiDiMode", "ParentColor"});
    b.Default(false);
    detail::Publish(
        b, {"ParentCtl3D", "ParentDoubleBuffered", "ParentFont", "ParentShowHint", "PopupMenu"});
    b.Boolean("ReadOnly", &TMemo::GetReadOnly, &TMemo::SetReadOnly).Default(false);
    b.Enum("ScrollBars", kScrollStyle, &TMemo::GetScrollBars, &TMemo::SetScrollBars)
        .Default(ssNone);
    detail::Publish(b, {"ShowHint", "StyleElements", "TabOrder", "TabStop"});
    b.Default(true);
    detail::Publish(b, {"Visible"});
    b.Boolean("WantReturns", &TMemo::GetWantReturns, &TMemo::SetWantReturns).Default(true);
    b.Boolean("WantTabs", &TMemo::GetWantTabs, &TMemo::SetWantTabs).Default(false);
    b.Boolean("WordWrap", &TMemo::GetWordWrap, &TMemo::SetWordWrap).Default(true);
    for (const char* event :
         {"OnChange", "OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver",
          "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
          "OnMouseMove", "OnMouseUp", "OnStartDrag"})
      b.Event(event);
    detail::Publish(b, {"Explicit"});
    return b.Build();
  }();
  return info;
}

TMemo::TMemo(TComponent* owner) : TWinControl(owner) {
  InitSize(185, 89);
  InitColor(clWindow, false);
  InitTabStop(true);
  // Both the Text notice and the change event come from here, whether the lines were edited
  // directly or through SetText, which for that reason sends none of its own.
  lines_.SetOnChange([this](TObject*) {
    Changed(TControlChange::Text);
    FireEvent(on_change_);
  });
}

std::string TMemo::GetText() const {
  std::string text;
  for (int i = 0; i < lines_.GetCount(); ++i) {
    // The break goes between lines, not after the last: a and b give "a\r\nb". No lines and one
    // empty line both give an empty text.
    if (i > 0) text += "\r\n";
    text += lines_.Get(i);
  }
  return text;
}

void TMemo::SetText(const std::string& value) {
  std::string text = detail::ControlText(value, static_cast<std::size_t>(max_length_));
  // The lines are the store of the text, so the comparison joins them afresh. An equal text
  // returns before the lines are replaced and the change event fires.
  if (text == GetText()) return;
  lines_.SetText(text);  // one change notice
}

void TMemo::SetAlignment(TAlignment value) { ChangeField(alignment_, value, TControlChange::Look); }

void TMemo::SetScrollBars(TScrollStyle value) {
  // The limit comes from the four names in kScrollStyle, so ordinals 0 to 3 pass.
  CheckEnum(*this, "ScrollBars", value, kScrollStyle);
  ChangeField(scroll_bars_, value, TControlChange::Look);
}

void TMemo::SetWordWrap(bool value) { ChangeField(word_wrap_, value, TControlChange::Look); }

void TMemo::SetReadOnly(bool value) { ChangeField(read_only_, value, TControlChange::Look); }

void TMemo::SetBorderStyle(TBorderStyle value) {
  CheckBorder(*this, value);
  ChangeField(border_style_, value, TControlChange::Look);
}

void TMemo::SetMaxLength(std::int32_t value) {
  CheckLength(*this, value);
  ChangeField(max_length_, value, TControlChange::MaxLength);
}

// A static text takes its caption's size by default, and its parent's
// colour.
const TClassInfo& TStaticText::StaticClass() {
  static const TClassInfo info = [] {
    TClassBuilder<TStaticText> b("TStaticText", &TWinControl::StaticClass());
    detail::Publish(b, {"Align"});
    b.Enum("Alignment", kAlignment, &TStaticText::GetAlignment, &TStaticText::SetAlignment)
        .Default(taLeftJustify);
    detail::Publish(b, {"Anchors", "AutoSize"});
    // The default of AutoSize, matching InitAutoSize(true) in the constructor.
    b.Default(true);
    detail::Publish(b, {"BevelKind", "BiDiMode"});
    b.Enum("BorderStyle", kStaticBorderStyle, &TStaticText::GetBorderStyle,
           &TStaticText::SetBorderStyle)
        .Default(sbsNone);
    b.String("Caption", &TStaticText::GetCaption, &TStaticText::SetCaption).Default("");
    detail::Publish(b, {"Color"});
    // The default of Color, published alone above so that this value applies to it. It has to
    // agree with the colour passed to InitColor in the constructor.
    b.Default(clBtnFace);
    detail::Publish(b, {"Constraints", "DoubleBuffered", "DragCursor", "DragKind", "DragMode",
                        "Enabled", "Font", "ParentBiDiMode", "ParentColor", "ParentDoubleBuffered",
                        "ParentFont", "ParentShowHint", "PopupMenu"});
    b.Boolean("ShowAccelChar", &TStaticText::GetShowAccelChar, &TStaticText::SetShowAccelChar)
        .Default(true);
    detail::Publish(b, {"ShowHint", "StyleElements", "TabOrder", "TabStop", "Visible"});
    for (const char* event :
         {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
          "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"})
      b.Event(event);
    detail::Publish(b, {"Explicit"});
    return b.Build();
  }();
  return info;
}

TStaticText::TStaticText(TComponent* owner) : TWinControl(owner) {
  InitSize(65, 17);
  InitAutoSize(true);
  InitColor(clBtnFace, true);
}

void TStaticText::SetAlignment(TAlignment value) {
  ChangeField(alignment_, value, TControlChange::Look);
}

void TStaticText::SetBorderStyle(TStaticBorderStyle value) {
  // A static text has a border type of its own with three values, so the two-value CheckBorder
  // doesn't fit here.
  CheckEnum(*this, "BorderStyle", value, kStaticBorderStyle);
  ChangeField(border_style_, value, TControlChange::Look);
}

void TStaticText::SetShowAccelChar(bool value) {
  // Announced as a Caption change, unlike the setters above, because the flag decides how an
  // ampersand in the caption is shown.
  ChangeField(show_accel_char_, value, TControlChange::Caption);
}

}  // namespace vcl
