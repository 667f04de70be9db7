// Builds components from the tree of form text: ReadFormText, ReadFormFile.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/component_state.h"
#include "core/name_index.h"
#include "forms/problem.h"
#include "forms/references.h"
#include "forms/value_conversion.h"
#include "vcl/classes.h"
#include "vcl/fileio.h"
#include "vcl/formtext.h"
#include "vcl/message.h"
#include "vcl/placeholder.h"
#include "vcl/streaming.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace {

using detail::ComponentStateAccess;
using forms::FormProblem;

// An object of the text, named as messages name components.
std::string ObjectLabel(const TFormObject& object) {
  return ComponentForMessage(object.class_name, object.name);
}

// One load: the components made so far and the references still to assign.
// If anything fails, the unique_ptr holding the root deletes it and all it
// owns, and so takes it out of its owner.
class FormLoader {
 public:
  FormLoader(std::string source, const TFormReadOptions& options)
      : source_(std::move(source)), options_(options) {}

  std::unique_ptr<TComponent> Load(const TFormObject& tree) {
    std::unique_ptr<TComponent> root(Construct(LookUpClass(tree), options_.owner, tree, true));
    root_ = root.get();
    BeginReading(*root_, tree);
    if (options_.designing) root_->SetDesigning(true);
    Name(*root_, tree);
    ReadProperties(*root_, tree);
    ComponentStateAccess::Exclude(*root_, csReading);
    for (const TFormObject& child : tree.children) ReadChild(child, *root_);
    AssignReferences();
    FinishLoading();
    return root;
  }

 private:
  struct Made {
    TWeakRef<TComponent> component;
    const TFormObject* object;
  };
  struct Reference {
    TWeakRef<TComponent> holder;
    const TPropInfo* property;
    const TFormProperty* line;
    std::string name;  // empty for nil
    TComponent* target = nullptr;
  };

  [[noreturn]] void Fail(TFormPos pos, const std::string& message) const {
    forms::RaiseReadError(source_, pos, message);
  }

  // Runs `step`; what it raises as a vcl::Exception comes back as EReadError
  // at `pos`. The framework's messages say what could not be done and why,
  // so the place is all that is added.
  template <class Step>
  void Guarded(TFormPos pos, Step&& step) const {
    try {
      step();
    } catch (const Exception& e) {
      Fail(pos, e.what());
    }
  }

  // A problem with a value of the text, for `property` of `component`.
  [[noreturn]] void FailToSet(const FormProblem& problem, const TPropInfo& property,
                              const TComponent& component) const {
    Fail(problem.Pos(), "Cannot set " + property.Name() + " of " + ComponentForMessage(component) +
                            ": " + problem.Why());
  }

  // The class of the object; nullptr for an unknown class that a stand-in
  // takes (with options.placeholders only).
  const TClassInfo* LookUpClass(const TFormObject& object) const {
    if (object.kind != TFormObjectKind::Object)
      Fail(object.pos,
           "Cannot create " + ObjectLabel(object) + " from an " +
               QuoteForMessage(object.kind == TFormObjectKind::Inherited ? "inherited" : "inline") +
               " object: this framework has no form inheritance; write " +
               QuoteForMessage("object") + " and all the properties instead");
    const TClassInfo* cls = nullptr;
    try {
      cls = FindClass(object.class_name);
    } catch (const EClassNotFound& e) {
      if (options_.placeholders) return nullptr;
      Fail(object.class_pos, e.what());
    }
    if (!cls->CanCreate())
      Fail(object.class_pos, "Cannot create " + ObjectLabel(object) + ": the class " + cls->Name() +
                                 " cannot be created from a form");
    return cls;
  }

  // A new component of `cls` owned by `owner`, or a stand-in when `cls` is
  // nullptr: a TPlaceholderForm for the root, a TPlaceholder below it.
  TComponent* Construct(const TClassInfo* cls, TComponent* owner, const TFormObject& object,
                        bool is_root) const {
    TComponent* made = nullptr;
    if (cls != nullptr) {
      Guarded(object.class_pos, [&] { made = cls->Create(owner); });
    } else if (is_root) {
      made = new TPlaceholderForm(owner, object.class_name);
    } else {
      made = new TPlaceholder(owner, object.class_name);
    }
    return made;
  }

  void BeginReading(TComponent& component, const TFormObject& object) {
    ComponentStateAccess::Include(component, csLoading);
    ComponentStateAccess::Include(component, csReading);
    made_.push_back({&component, &object});
  }

  void CheckNameFree(const TFormObject& object) const {
    if (object.name.empty()) return;
    if (const TFormObject* earlier = names_.Find(object.name))
      Fail(object.name_pos, "Cannot name " + ObjectLabel(object) + ": line " +
                                std::to_string(earlier->name_pos.line) +
                                " gives that name already, and names are unique in a form");
  }

  void Name(TComponent& component, const TFormObject& object) {
    if (object.name.empty()) return;
    CheckNameFree(object);
    names_.Add(&object);
    Guarded(object.name_pos, [&] { component.SetName(object.name); });
  }

  void ReadChild(const TFormObject& object, TComponent& enclosing) {
    const TClassInfo* cls = LookUpClass(object);
    // A duplicate name fails before anything is made for the object.
    CheckNameFree(object);
    TComponent& component = *Construct(cls, root_, object, false);
    BeginReading(component, object);
    // Named first, so that a refusal to place it names it.
    Name(component, object);
    Guarded(object.pos, [&] { component.SetParentComponent(&enclosing); });
    ReadProperties(component, object);
    ComponentStateAccess::Exclude(component, csReading);
    for (const TFormObject& child : object.children) ReadChild(child, component);
  }

  // The component as a stand-in for a class this program lacks, or
  // nullptr. Whether the cast succeeds follows from the object's dynamic
  // type alone, so it is made once per type: a cast to a second base that
  // fails costs a walk of the whole class hierarchy.
  TPlaceholderData* StandIn(TComponent& component) {
    auto [it, added] = stand_in_types_.try_emplace(&typeid(component), false);
    if (added) it->second = dynamic_cast<TPlaceholderData*>(&component) != nullptr;
    return it->second ? dynamic_cast<TPlaceholderData*>(&component) : nullptr;
  }

  void ReadProperties(TComponent& component, const TFormObject& object) {
    if (auto* stand_in = StandIn(component)) {
      KeepProperties(component, *stand_in, object);
      return;
    }
    const TClassInfo& cls = component.ClassType();
    for (const TFormProperty& line : object.properties) {
      const TPropInfo* property = forms::FindFormProperty(cls, line.name);
      if (property == nullptr && ReadDesignPosition(component, line)) continue;
      if (property == nullptr)
        Fail(line.pos, "Cannot set " + QuoteForMessage(line.name) + " of " +
                           ComponentForMessage(component) + ": the class " + cls.Name() +
                           " has no published property of that name");
      try {
        if (property->Kind() == TPropKind::Component) {
          references_.push_back(
              {&component, property, &line, forms::ToReferenceName(line.value, *property)});
          continue;
        }
        TValue value = forms::ToPropertyValue(line.value, *property, cls);
        Guarded(line.pos, [&] { property->Set(component, value); });
      } catch (const FormProblem& problem) {
        FailToSet(problem, *property, component);
      }
    }
  }

  // A stand-in takes the lines that fit a published property of its own and
  // keeps every line, in order, for the writer. A line it cannot take is
  // no error: it belongs to a class this program does not know.
  static void KeepProperties(TComponent& component, TPlaceholderData& stand_in,
                             const TFormObject& object) {
    const TClassInfo& cls = component.ClassType();
    for (const TFormProperty& line : object.properties) {
      const TPropInfo* property = forms::FindFormProperty(cls, line.name);
      bool taken = false;
      if (property != nullptr && property->Kind() != TPropKind::Component) {
        try {
          property->Set(component, forms::ToPropertyValue(line.value, *property, cls));
          taken = true;
        } catch (const Exception&) {
          taken = false;
        }
      }
      stand_in.KeepProperty(line, taken);
    }
  }

  // Left and Top of a class that publishes neither: where a designer shows
  // the component (see TComponent::GetDesignLeft). False for other names.
  bool ReadDesignPosition(TComponent& component, const TFormProperty& line) const {
    const bool left = SameText(line.name, "Left");
    if (!left && !SameText(line.name, "Top")) return false;
    if (line.value.kind != TFormValueKind::Integer || line.value.integer < INT32_MIN ||
        line.value.integer > INT32_MAX)
      Fail(line.value.pos, "Cannot set the design position " + line.name + " of " +
                               ComponentForMessage(component) +
                               ": it must be an integer of 32 bits");
    const auto value = static_cast<std::int32_t>(line.value.integer);
    if (left)
      component.SetDesignPosition(value, component.GetDesignTop());
    else
      component.SetDesignPosition(component.GetDesignLeft(), value);
    return true;
  }

  // References are resolved once every component exists, all of them before
  // the first is assigned, and assigned in file order.
  void AssignReferences() {
    for (Reference& ref : references_) {
      TComponent* holder = ref.holder.Get();
      if (ref.name.empty() || holder == nullptr) continue;
      try {
        ref.target = forms::ResolveReference(root_, ref.name, ref.line->value.pos);
      } catch (const FormProblem& problem) {
        FailToSet(problem, *ref.property, *holder);
      }
    }
    for (Reference& ref : references_) {
      TComponent* holder = ref.holder.Get();
      if (holder == nullptr) continue;
      Guarded(ref.line->pos, [&] { ref.property->Set(*holder, ref.target); });
    }
  }

  void FinishLoading() {
    for (const Made& made : made_) {
      TComponent* component = made.component.Get();
      if (component == nullptr) continue;
      Guarded(made.object->pos, [&] { component->Loaded(); });
    }
  }

  std::string source_;
  const TFormReadOptions& options_;
  TComponent* root_ = nullptr;
  std::vector<Made> made_;             // in creation order, the root first
  std::vector<Reference> references_;  // in file order
  // The named objects of the text read so far, by name: a form may hold
  // hundreds of thousands of names.
  static std::string_view NameOf(const TFormObject& object) { return object.name; }
  detail::NameIndex<const TFormObject, &NameOf> names_;
  std::unordered_map<const std::type_info*, bool> stand_in_types_;
};

std::string SourceName(const TFormReadOptions& options, const std::string& fallback) {
  return options.source_name.empty() ? fallback : options.source_name;
}

}  // namespace

std::vector<std::string> PlaceholderClasses(const TComponent& root) {
  std::vector<std::string> names;
  auto note = [&names](const TComponent& component) {
    const auto* stand_in = dynamic_cast<const TPlaceholderData*>(&component);
    if (stand_in == nullptr) return;
    const std::string& name = stand_in->FormClassName();
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  note(root);
  for (int i = 0; i < root.GetComponentCount(); ++i) note(*root.GetComponent(i));
  return names;
}

std::unique_ptr<TComponent> ReadFormText(const std::string& text, const TFormReadOptions& options) {
  std::string source = SourceName(options, "<text>");
  TFormObject tree = ParseFormText(text, source);
  return FormLoader(source, options).Load(tree);
}

std::unique_ptr<TComponent> ReadFormFile(const std::string& path, const TFormReadOptions& options) {
  std::string source = SourceName(options, path);
  std::string text;
  try {
    text = ReadFileBytes(path, "form file", kMaxFormFileBytes);
  } catch (const EInOutError& e) {
    throw EReadError(e.what());
  }
  TFormObject tree = ParseFormText(text, source);
  return FormLoader(source, options).Load(tree);
}

}  // namespace vcl
