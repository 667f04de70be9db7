// Writes components as form text: WriteFormText, WriteFormFile.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <set>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "forms/text_writer.h"
#include "forms/value_conversion.h"
#include "vcl/fileio.h"
#include "vcl/formtext.h"
#include "vcl/message.h"
#include "vcl/placeholder.h"
#include "vcl/streaming.h"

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
  explicit FormWriter(const TComponent& root) : root_(root) {}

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
    return text_.Take();
  }

 private:
  struct Child {
    const TComponent* parent;
    int index;  // in the root's components
  };

  void Object(const TComponent& component, int level) {
    const TClassInfo& cls = component.ClassType();
    const auto* stand_in = StandIn(component);
    if (format_error_ == nullptr)
      text_.BeginObject(TFormObjectKind::Object, component.GetName(),
                        stand_in != nullptr ? stand_in->FormClassName() : component.ClassName(),
                        std::nullopt, level);
    std::set<const TPropInfo*> kept;
    if (stand_in != nullptr) kept = WriteKept(component, *stand_in, level + 1);
    for (const TPropInfo* property : PropertiesOf(cls)) {
      if (kept.count(property) != 0 || !property->ShouldStore(component)) continue;
      Emit(forms::FormPropertyName(*property),
           forms::FromPropertyValue(property->Get(component), *property, cls, &root_), level + 1);
    }
    // A component without a place of its own keeps where a designer shows
    // it, after its published properties.
    if ((component.GetDesignLeft() != 0 || component.GetDesignTop() != 0) &&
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

  // The published properties of `cls`, its ancestors' first, gathered once
  // per class rather than once per component.
  const std::vector<const TPropInfo*>& PropertiesOf(const TClassInfo& cls) {
    auto [it, added] = properties_.try_emplace(&cls);
    if (added) it->second = cls.Properties();
    return it->second;
  }

  // A stand-in's lines in the order read: those it took with their current
  // value (under the name as read), the others as they were. Gives the
  // properties so written, which the caller then leaves out.
  std::set<const TPropInfo*> WriteKept(const TComponent& component,
                                       const TPlaceholderData& stand_in, int level) {
    std::set<const TPropInfo*> written;
    const TClassInfo& cls = component.ClassType();
    for (const TKeptProperty& kept : stand_in.KeptProperties()) {
      const TPropInfo* property =
          kept.taken ? forms::FindFormProperty(cls, kept.line.name) : nullptr;
      if (property == nullptr) {
        Emit(kept.line.name, kept.line.value, level);
        continue;
      }
      written.insert(property);
      Emit(kept.line.name,
           forms::FromPropertyValue(property->Get(component), *property, cls, &root_), level);
    }
    return written;
  }

  const TComponent& root_;
  forms::TextWriter text_;
  std::exception_ptr format_error_;
  std::vector<Child> by_parent_;  // sorted by parent, then by index
  std::vector<bool> written_;     // by index in the root's components
  std::unordered_map<const std::type_info*, bool> stand_in_types_;
  std::unordered_map<const TClassInfo*, std::vector<const TPropInfo*>> properties_;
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
