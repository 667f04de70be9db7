// Writes components as form text: WriteFormText, WriteFormFile.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "forms/form_record.h"
#include "forms/problem.h"
#include "forms/references.h"
#include "forms/text_decoding.h"
#include "forms/text_writer.h"
#include "forms/value_conversion.h"
#include "vcl/fileio.h"
#include "vcl/formtext.h"
#include "vcl/message.h"
#include "vcl/placeholder.h"
#include "vcl/streaming.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace {

// Writes the root and the components it owns, nesting each component under
// its parent component. Each component goes to the text as it is reached,
// with one property value at a time: no tree of the whole form is built,
// so writing a large form reads each component once and keeps little
// besides the text.
//
// What can go wrong is raised as it would be from a tree built first and
// formatted after: a value that cannot be named as the walk meets it, then
// a component the walk never reached, then a float the text cannot hold
// (kept until the walk has ended).
class FormWriter {
 public:
  explicit FormWriter(const TComponent& root) : root_(root), text_(true) {}

  std::string Write() {
    // Each component's children, in the root's order, found in one pass and
    // one sort: (parent, position in the root) pairs, so that the children
    // of a component are one run of them.
    const int count = root_.GetComponentCount();
    by_parent_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const TComponent* parent = root_.GetComponent(i)->GetParentComponent();
      by_parent_.push_back({parent == nullptr ? &root_ : parent, i});
    }
    std::sort(by_parent_.begin(), by_parent_.end(), [](const Child& a, const Child& b) {
      if (a.parent != b.parent) return std::less<const TComponent*>()(a.parent, b.parent);
      return a.index < b.index;
    });
    written_.assign(static_cast<std::size_t>(count), false);
    Object(root_, 0);
    // A component whose parent lies outside the form (or in a cycle) would
    // silently go missing from the file.
    for (int i = 0; i < count; ++i) {
      if (written_[static_cast<std::size_t>(i)]) continue;
      const TComponent* c = root_.GetComponent(i);
      throw EWriteError("Cannot write " + ComponentForMessage(*c) + " in the form of " +
                        ComponentForMessage(root_) + ": its parent component " +
                        ComponentForMessage(*c->GetParentComponent()) + " is not part of the form");
    }
    if (format_error_) std::rethrow_exception(format_error_);
    return Laid(text_.Take());
  }

 private:
  struct Child {
    const TComponent* parent;
    int index;  // in the root's components
  };

  void Object(const TComponent& component, int level) {
    const TClassInfo& cls = component.ClassType();
    const auto* stand_in = StandIn(component);
    const forms::FormRecord* record = forms::RecordOf(component);
    if (format_error_ == nullptr)
      text_.BeginObject(record != nullptr ? record->kind : TFormObjectKind::Object,
                        component.GetName(),
                        stand_in != nullptr ? stand_in->FormClassName() : component.ClassName(),
                        record != nullptr ? record->index : std::nullopt, level);
    bool placed = false;  // whether a design position was written
    if (record != nullptr) {
      placed = Recorded(component, *record, level + 1);
    } else {
      for (const TPropInfo* property : PropertiesOf(cls).properties)
        if (property->ShouldStore(component)) Stored(component, *property, level + 1);
    }
    // A component without a place of its own keeps where a designer shows
    // it, after its published properties.
    if (!placed && (component.GetDesignLeft() != 0 || component.GetDesignTop() != 0) &&
        cls.FindProperty("Left") == nullptr && cls.FindProperty("Top") == nullptr) {
      Emit("Left", TFormValue::Int(component.GetDesignLeft()), level + 1);
      Emit("Top", TFormValue::Int(component.GetDesignTop()), level + 1);
    }
    auto run = std::equal_range(by_parent_.begin(), by_parent_.end(), Child{&component, 0},
                                [](const Child& a, const Child& b) {
                                  return std::less<const TComponent*>()(a.parent, b.parent);
                                });
    for (auto it = run.first; it != run.second; ++it) {
      written_[static_cast<std::size_t>(it->index)] = true;
      Object(*root_.GetComponent(it->index), level + 1);
    }
    if (format_error_ == nullptr) text_.EndObject(level);
  }

  void Stored(const TComponent& component, const TPropInfo& property, int level,
              std::string_view name = {}) {
    Emit(name.empty() ? std::string_view(forms::FormPropertyName(property)) : name,
         forms::FromPropertyValue(property.Get(component), property, component.ClassType(), &root_),
         level);
  }

  // The lines of a component read from a form, in the order read, with the
  // stored properties the file did not give where published order puts
  // them: after the last line of a property that comes before them (before
  // the first line when none does). Gives whether the design position was
  // among the lines.
  bool Recorded(const TComponent& component, const forms::FormRecord& record, int level) {
    const ClassProperties& published = PropertiesOf(component.ClassType());
    const std::size_t none = published.properties.size();
    places_.assign(record.lines.size(), none);
    in_file_.assign(published.properties.size(), false);
    for (std::size_t i = 0; i < record.lines.size(); ++i)
      if (const TPropInfo* property = record.lines[i].property) {
        places_[i] = published.IndexOf(property);
        in_file_[places_[i]] = true;
      }
    // (line to write them before, published place) of the missing ones.
    missing_.clear();
    for (std::size_t p = 0; p < published.properties.size(); ++p) {
      if (in_file_[p] || !published.properties[p]->ShouldStore(component) ||
          Implied(component, record, *published.properties[p]))
        continue;
      std::size_t before = 0;
      for (std::size_t i = record.lines.size(); i-- > 0;)
        if (places_[i] < p) {
          before = i + 1;
          break;
        }
      missing_.emplace_back(before, p);
    }
    std::sort(missing_.begin(), missing_.end());
    auto next = missing_.begin();
    auto missing_before = [&](std::size_t line) {
      for (; next != missing_.end() && next->first <= line; ++next)
        Stored(component, *published.properties[next->second], level);
    };
    bool placed = false;
    for (std::size_t i = 0; i < record.lines.size(); ++i) {
      const forms::KeptLine& kept = record.lines[i];
      missing_before(i);
      switch (kept.role) {
        case forms::LineRole::Text:
          Raw(record, kept, level);
          break;
        case forms::LineRole::Refused:
          // Kept as read while the property holds nothing to store; a value
          // given to it since takes the line's place.
          if (kept.property->ShouldStore(component))
            Stored(component, *kept.property, level, record.Name(kept));
          else
            Raw(record, kept, level);
          break;
        case forms::LineRole::Property: {
          const TValue value = kept.property->Get(component);
          if (Unchanged(component, record, kept, value))
            Raw(record, kept, level);
          else if (kept.property->ShouldStore(component))
            Emit(record.Name(kept),
                 forms::FromPropertyValue(value, *kept.property, component.ClassType(), &root_),
                 level);
          break;
        }
        case forms::LineRole::DesignLeft:
        case forms::LineRole::DesignTop: {
          const bool left = kept.role == forms::LineRole::DesignLeft;
          const std::int32_t now = left ? component.GetDesignLeft() : component.GetDesignTop();
          placed = true;
          if (now == kept.ordinal)
            Raw(record, kept, level);
          else if (component.GetDesignLeft() != 0 || component.GetDesignTop() != 0)
            Emit(record.Name(kept), TFormValue::Int(now), level);
          break;
        }
      }
    }
    missing_before(record.lines.size());
    return placed;
  }

  // Whether the property still holds the value it had, unwritten, once the
  // component was loaded (see FormRecord::implied).
  static bool Implied(const TComponent& component, const forms::FormRecord& record,
                      const TPropInfo& property) {
    for (const auto& [implied, value] : record.implied)
      if (implied == &property) return property.Get(component) == value;
    return false;
  }

  // Whether `value`, the property's value now, is the one the line gave.
  bool Unchanged(const TComponent& component, const forms::FormRecord& record,
                 const forms::KeptLine& kept, const TValue& value) {
    const forms::CodePage page = record.code_page;
    const std::string_view written = Trimmed(record.Written(kept));
    switch (kept.property->Kind()) {
      case TPropKind::Integer:
      case TPropKind::Boolean:
      case TPropKind::Enumeration:
      case TPropKind::Set:
        if (const auto* number = std::get_if<std::int32_t>(&value)) return *number == kept.ordinal;
        return std::get<bool>(value) == (kept.ordinal != 0);
      case TPropKind::String:
        return WrittenString(written, page) == std::get<std::string>(value);
      case TPropKind::Event: {
        const std::string& method = std::get<std::string>(value);
        if (method.empty()) return SameText(written, "nil");
        return written == method;
      }
      case TPropKind::StringList: {
        const TFormValue list = forms::ParseValueText(written);
        const auto& lines = std::get<std::vector<std::string>>(value);
        if (list.elements.size() != lines.size()) return false;
        for (std::size_t i = 0; i < lines.size(); ++i)
          if (decoder_.Decode(list.elements[i], written, page) != lines[i]) return false;
        return true;
      }
      case TPropKind::Component: {
        const TComponent* target = std::get<TComponent*>(value);
        if (target == nullptr) return SameText(written, "nil");
        if (target->GetName().empty()) return false;
        return SameText(
            written, forms::ReferenceText(&root_, *target, *kept.property, component.ClassType()));
      }
      case TPropKind::Binary:
        return forms::ParseValueText(written).text == std::get<std::string>(value);
      case TPropKind::IntegerList: {
        const TFormValue list = forms::ParseValueText(written);
        const auto& numbers = std::get<std::vector<std::int32_t>>(value);
        if (list.elements.size() != numbers.size()) return false;
        for (std::size_t i = 0; i < numbers.size(); ++i)
          if (list.elements[i].integer != numbers[i]) return false;
        return true;
      }
    }
    return false;
  }

  // The string a string's spelling gives: most are one quoted part of
  // ASCII, which is the string itself.
  std::string WrittenString(std::string_view written, forms::CodePage page) {
    if (written.size() >= 2 && written.front() == '\'' && written.back() == '\'' &&
        written.substr(1, written.size() - 2).find_first_of("'#") == std::string_view::npos &&
        forms::IsAscii(written))
      return std::string(written.substr(1, written.size() - 2));
    return decoder_.DecodeSpelling(written, page);
  }

  static std::string_view Trimmed(std::string_view written) {
    const std::size_t begin = written.find_first_not_of(" \t\r\n");
    return begin == std::string_view::npos ? std::string_view() : written.substr(begin);
  }

  // A line as read.
  void Raw(const forms::FormRecord& record, const forms::KeptLine& kept, int level) {
    if (format_error_ == nullptr) text_.Written(record.Name(kept), record.Written(kept), level);
  }

  // The text around the root and the line breaks of the file it was read
  // from, if it was.
  std::string Laid(std::string text) const {
    const forms::FormRecord* record = forms::RecordOf(root_);
    if (record == nullptr || record->layout == nullptr) return text;
    const forms::FileLayout& layout = *record->layout;
    text.pop_back();  // the line break after the root's `end`
    text += layout.trailer;
    if (!layout.leader.empty()) text.insert(0, layout.leader);
    if (layout.line_break == "\n") return text;
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
      if (c == '\n')
        out += layout.line_break;
      else
        out += c;
    }
    return out;
  }

  // A line of the text. The first float that cannot be written is kept for
  // the end, and the text is given up from there.
  void Emit(std::string_view name, const TFormValue& value, int level) {
    if (format_error_ != nullptr) return;
    try {
      text_.Property(name, value, level);
    } catch (const EWriteError&) {
      format_error_ = std::current_exception();
    }
  }

  // The component as a stand-in for a class this program lacks, or
  // nullptr. Whether the cast succeeds follows from the object's dynamic
  // type alone, so it is made once per type.
  const TPlaceholderData* StandIn(const TComponent& component) {
    const std::type_info* type = &typeid(component);
    auto [it, added] = stand_in_types_.try_emplace(type, false);
    if (added) it->second = dynamic_cast<const TPlaceholderData*>(&component) != nullptr;
    return it->second ? dynamic_cast<const TPlaceholderData*>(&component) : nullptr;
  }

  // The published properties of a class in published order, and where each
  // stands in it.
  struct ClassProperties {
    std::vector<const TPropInfo*> properties;
    std::vector<std::pair<const TPropInfo*, std::size_t>> places;  // sorted by property

    std::size_t IndexOf(const TPropInfo* property) const {
      auto it = std::lower_bound(
          places.begin(), places.end(), property,
          [](const auto& place, const TPropInfo* p) { return std::less<>()(place.first, p); });
      return it->second;
    }
  };

  // The published properties of `cls`, its ancestors' first, gathered once
  // per class rather than once per component.
  const ClassProperties& PropertiesOf(const TClassInfo& cls) {
    auto [it, added] = properties_.try_emplace(&cls);
    if (added) {
      it->second.properties = cls.Properties();
      for (std::size_t i = 0; i < it->second.properties.size(); ++i)
        it->second.places.emplace_back(it->second.properties[i], i);
      std::sort(it->second.places.begin(), it->second.places.end(),
                [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
    }
    return it->second;
  }

  const TComponent& root_;
  forms::TextWriter text_;
  std::exception_ptr format_error_;
  std::vector<Child> by_parent_;  // sorted by parent, then by index
  std::vector<bool> written_;     // by index in the root's components
  std::unordered_map<const std::type_info*, bool> stand_in_types_;
  std::unordered_map<const TClassInfo*, ClassProperties> properties_;
  // For the component being written: whether the file gives each published
  // property, the published place of each line's property, the missing ones.
  std::vector<bool> in_file_;
  std::vector<std::size_t> places_;
  std::vector<std::pair<std::size_t, std::size_t>> missing_;
  forms::TextDecoder decoder_;
};

}  // namespace

std::string WriteFormText(const TComponent& root) { return FormWriter(root).Write(); }

void WriteFormFile(const TComponent& root, const std::string& path) {
  // The text is complete before the file is touched: a component that
  // cannot be written leaves the old file as it was.
  std::string text = WriteFormText(root);
  try {
    ReplaceFile(path, text, "form file");
  } catch (const EInOutError& e) {
    throw EWriteError(e.what());
  }
}

}  // namespace vcl
