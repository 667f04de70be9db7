// Writes components as form text: WriteFormText, WriteFormFile.
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "forms/value_conversion.h"
#include "vcl/fileio.h"
#include "vcl/formtext.h"
#include "vcl/message.h"
#include "vcl/placeholder.h"
#include "vcl/streaming.h"

namespace vcl {

namespace {

// Turns the root and the components it owns into a tree, nesting each
// component under its parent component.
class TreeBuilder {
 public:
  explicit TreeBuilder(const TComponent& root) : root_(root) {}

  TFormObject Build() {
    // Each component's children, in the root's order, found in one pass:
    // looking them up anew for every component made writing quadratic.
    const auto count = static_cast<std::size_t>(root_.GetComponentCount());
    children_.reserve(count);
    written_.reserve(count + 1);
    for (int i = 0; i < root_.GetComponentCount(); ++i) {
      const TComponent* c = root_.GetComponent(i);
      const TComponent* parent = c->GetParentComponent();
      children_[parent == nullptr ? &root_ : parent].push_back(c);
    }
    TFormObject tree = Object(root_);
    // A component whose parent lies outside the form (or in a cycle) would
    // silently go missing from the file.
    for (int i = 0; i < root_.GetComponentCount(); ++i) {
      const TComponent* c = root_.GetComponent(i);
      if (written_.count(c) == 0)
        throw EWriteError("Cannot write " + ComponentForMessage(*c) + " in the form of " +
                          ComponentForMessage(root_) + ": its parent component " +
                          ComponentForMessage(*c->GetParentComponent()) +
                          " is not part of the form");
    }
    return tree;
  }

 private:
  TFormObject Object(const TComponent& component) {
    written_.insert(&component);
    TFormObject object;
    object.name = component.GetName();
    object.class_name = component.ClassName();
    const TClassInfo& cls = component.ClassType();
    std::set<const TPropInfo*> kept;
    if (const auto* stand_in = dynamic_cast<const TPlaceholderData*>(&component)) {
      object.class_name = stand_in->FormClassName();
      kept = WriteKept(component, *stand_in, object);
    }
    const std::vector<const TPropInfo*>& properties = PropertiesOf(cls);
    // Room for every property and the design position: growing the vector
    // would move the lines made so far.
    object.properties.reserve(object.properties.size() + properties.size() + 2);
    for (const TPropInfo* property : properties) {
      if (kept.count(property) != 0 || !property->ShouldStore(component)) continue;
      object.properties.push_back(
          {forms::FormPropertyName(*property),
           forms::FromPropertyValue(property->Get(component), *property, cls, &root_),
           {}});
    }
    // A component without a place of its own keeps where a designer shows
    // it, after its published properties.
    if ((component.GetDesignLeft() != 0 || component.GetDesignTop() != 0) &&
        cls.FindProperty("Left") == nullptr && cls.FindProperty("Top") == nullptr) {
      object.properties.push_back({"Left", TFormValue::Int(component.GetDesignLeft()), {}});
      object.properties.push_back({"Top", TFormValue::Int(component.GetDesignTop()), {}});
    }
    const auto children = children_.find(&component);
    if (children != children_.end()) {
      object.children.reserve(children->second.size());
      for (const TComponent* child : children->second) object.children.push_back(Object(*child));
    }
    return object;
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
                                       const TPlaceholderData& stand_in,
                                       TFormObject& object) const {
    std::set<const TPropInfo*> written;
    const TClassInfo& cls = component.ClassType();
    for (const TKeptProperty& kept : stand_in.KeptProperties()) {
      const TPropInfo* property =
          kept.taken ? forms::FindFormProperty(cls, kept.line.name) : nullptr;
      if (property == nullptr) {
        object.properties.push_back(kept.line);
        continue;
      }
      written.insert(property);
      object.properties.push_back(
          {kept.line.name,
           forms::FromPropertyValue(property->Get(component), *property, cls, &root_),
           {}});
    }
    return written;
  }

  const TComponent& root_;
  std::unordered_set<const TComponent*> written_;
  std::unordered_map<const TComponent*, std::vector<const TComponent*>> children_;
  std::unordered_map<const TClassInfo*, std::vector<const TPropInfo*>> properties_;
};

}  // namespace

std::string WriteFormText(const TComponent& root) {
  return FormatFormText(TreeBuilder(root).Build());
}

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
