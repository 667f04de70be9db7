/*
 * Implements string lists in two layers. TStrings builds searching, text conversion and copying on
 * item operations such as Get, InsertObject and Clear, and TStringList supplies these over a
 * vector of text and object pairs. Changes to a TStringList's items end in Changed, which calls
 * the handler in on_change_ if one is set. TStringList checks an index before it touches an item,
 * and a bad one raises EStringListError.
 */
#include "vcl/strings.h"

#include "vcl/exceptions.h"
#include "vcl/sysutils.h"
#include "vcl/typinfo.h"

namespace vcl {

const TClassInfo& TStrings::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TStrings>("TStrings", &TPersistent::StaticClass()).Build();
  return info;
}
const TClassInfo& TStrings::ClassType() const { return StaticClass(); }

int TStrings::Add(const std::string& text) { return AddObject(text, nullptr); }

int TStrings::AddObject(const std::string& text, TObject* object) {
  // The count before the insertion is the index the new item gets.
  int index = GetCount();
  InsertObject(index, text, object);
  return index;
}

void TStrings::Insert(int index, const std::string& text) { InsertObject(index, text, nullptr); }

int TStrings::IndexOf(const std::string& text) const {
  for (int i = 0; i < GetCount(); ++i)
    if (SameText(Get(i), text)) return i;
  return -1;
}

// Compares addresses; passing nullptr finds the first item without an object.
int TStrings::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetObject(i) == object) return i;
  return -1;
}

// Ends the last line too: "a" and "b" give "a\nb\n", which SetText reads back as two lines, not
// three.
std::string TStrings::GetText() const {
  std::string text;
  for (int i = 0; i < GetCount(); ++i) {
    text += Get(i);
    text += '\n';
  }
  return text;
}

// Takes "\r\n", "\n" or "\r" as a line's end: "a\r\n\nb" gives "a", "" and "b". The new lines
// carry no objects, so those of the old items are dropped.
void TStrings::SetText(const std::string& text) {
  TStringList lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.Add(text.substr(start));
      break;
    }
    lines.Add(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  Assign(lines);
}

std::vector<std::string> TStrings::ToVector() const {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(GetCount()));
  for (int i = 0; i < GetCount(); ++i) out.push_back(Get(i));
  return out;
}

void TStrings::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TStrings*>(&source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (other == this) return;
  // Copy first: the source may be a view of this very list.
  std::vector<std::pair<std::string, TObject*>> copy;
  for (int i = 0; i < other->GetCount(); ++i) copy.emplace_back(other->Get(i), other->GetObject(i));
  // With the handler set aside, Clear and the AddObject calls stay silent, and Changed then
  // reports the whole replacement once.
  TNotifyEvent handler = std::move(on_change_);
  on_change_ = nullptr;
  Clear();
  // Object pointers are copied as they are, so both lists then refer to the same objects.
  for (auto& [text, object] : copy) AddObject(text, object);
  on_change_ = std::move(handler);
  Changed();
}

void TStrings::Changed() {
  if (on_change_) on_change_(this);
}

void TStrings::IndexError(int index) const {
  throw EStringListError("List index " + std::to_string(index) +
                         " is out of bounds (the list has " + std::to_string(GetCount()) +
                         " items)");
}

const TClassInfo& TStringList::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TStringList>("TStringList", &TStrings::StaticClass()).Build();
  return info;
}
const TClassInfo& TStringList::ClassType() const { return StaticClass(); }

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= GetCount()) IndexError(index);
}

// The reference points into the list's own storage, so it must not be kept across a change of the
// items.
const std::string& TStringList::Get(int index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)].text;
}

void TStringList::Put(int index, const std::string& text) {
  CheckIndex(index);
  items_[static_cast<std::size_t>(index)].text = text;
  Changed();
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)].object;
}

void TStringList::PutObject(int index, TObject* object) {
  CheckIndex(index);
  items_[static_cast<std::size_t>(index)].object = object;
  Changed();
}

void TStringList::InsertObject(int index, const std::string& text, TObject* object) {
  // Unlike CheckIndex, this accepts an index equal to the count, which appends.
  if (index < 0 || index > GetCount()) IndexError(index);
  items_.insert(items_.begin() + index, Entry{text, object});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list changes nothing, so the handler is not called.
  if (items_.empty()) return;
  items_.clear();
  Changed();
}

}  // namespace vcl
