// Builds components from the tree of form text: ReadFormText, ReadFormFile.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/component_state.h"
#include "core/name_index.h"
#include "forms/form_record.h"
#include "forms/problem.h"
#include "forms/references.h"
#include "forms/text_decoding.h"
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

// Line breaks of a kept value as "\n", which the writer turns into the
// file's own.
std::string KeptText(std::string&& written) {
  if (written.find('\r') == std::string::npos) return std::move(written);
  std::string out;
  out.reserve(written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] != '\r') {
      out += written[i];
    } else {
      out += '\n';
      if (i + 1 < written.size() && written[i + 1] == '\n') ++i;
    }
  }
  return out;
}

// A line that newer designers write about the design itself (where a
// control stood before anchoring moved it, its size at design time, which
// style elements apply, margins for their alignment): kept as read in every
// load, without a word, whether or not the class publishes it.
bool IsDesignerLine(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "ExplicitLeft", "ExplicitTop",   "ExplicitWidth", "ExplicitHeight",
      "DesignSize",   "StyleElements", "StyleName",     "AlignWithMargins"};
  for (std::string_view known : kNames)
    if (SameText(name, known)) return true;
  return name.size() > 8 && SameText(name.substr(0, 8), "Margins.");
}

// The value an ordinal property took, as the record keeps it.
std::int32_t OrdinalOf(const TValue& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) return *number;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? 1 : 0;
  return 0;
}

// One load: the components made so far and the references still to assign.
// If anything fails, the unique_ptr holding the root deletes it and all it
// owns, and so takes it out of its owner.
class FormLoader {
 public:
  FormLoader(std::string source, const TFormReadOptions& options,
             std::shared_ptr<const std::string> text)
      : source_(std::move(source)), options_(options), text_(std::move(text)) {}

  std::unique_ptr<TComponent> Load(TFormObject& tree, std::unique_ptr<forms::FileLayout> layout) {
    utf8_file_ = layout->leader.starts_with("\xEF\xBB\xBF");
    const PageScope page{&tree, nullptr, {}};
    std::unique_ptr<TComponent> root(Construct(LookUpClass(tree), options_.owner, tree, true));
    root_ = root.get();
    BeginReading(*root_, tree, true);
    if (options_.designing) root_->SetDesigning(true);
    Name(*root_, tree);
    NoteAncestor(tree, false);
    ReadProperties(*root_, tree, page);
    forms::RecordOf(*root_)->layout = std::move(layout);
    ComponentStateAccess::Exclude(*root_, csReading);
    for (TFormObject& child : tree.children) ReadChild(child, *root_, page, IsDerived(tree));
    AssignReferences();
    FinishLoading();
    GiveWarnings();
    return root;
  }

 private:
  struct Made {
    TWeakRef<TComponent> component;
    const TFormObject* object;
    // The root, or of an inherited or inline object or inside one: what it
    // stores but its object does not write is its ancestor's, or follows
    // from what it writes (a form's size from its client size).
    bool partial;
  };
  struct Reference {
    TWeakRef<TComponent> holder;
    const TPropInfo* property;
    const TFormProperty* line;
    std::size_t kept;  // the line's place in the holder's record
    std::string name;  // empty for nil
    TComponent* target = nullptr;
    // A stand-in's reference: one that does not resolve or that the
    // property refuses stays a line kept as read, without a word, as the
    // stand-in's other lines do.
    bool stand_in = false;
  };
  // The lines of one class that name no property it publishes.
  struct Unknown {
    const TClassInfo* cls;
    TFormPos first;
    std::vector<std::string> names;  // each once, in the order met
    int lines = 0;
  };
  struct Warning {
    TFormPos pos;
    std::string message;
  };

  // Whether lines a known class does not publish are kept (and warned of).
  bool Lenient() const { return options_.placeholders; }
  bool Warns() const { return options_.warnings != nullptr; }

  static bool IsDerived(const TFormObject& object) {
    return object.kind != TFormObjectKind::Object;
  }

  // The code page of an object's strings, found when a string beyond ASCII
  // first needs it (most forms have none): from the object's lines and
  // those of the objects that enclose it.
  struct PageScope {
    const TFormObject* object;
    const PageScope* enclosing;
    mutable std::optional<forms::CodePage> page;
  };

  forms::CodePage PageOf(const PageScope& scope) const {
    if (!scope.page) {
      // A file that begins with a UTF-8 byte order mark was saved as UTF-8,
      // its quoted characters too.
      scope.page = utf8_file_ ? forms::CodePage::Utf8
                              : forms::ObjectCodePage(*scope.object, scope.enclosing != nullptr
                                                                         ? PageOf(*scope.enclosing)
                                                                         : forms::CodePage::Cp1252);
    }
    return *scope.page;
  }

  [[noreturn]] void Fail(TFormPos pos, const std::string& message) const {
    forms::RaiseReadError(source_, pos, message);
  }

  void Warn(TFormPos pos, std::string message) {
    if (Warns()) warnings_.push_back({pos, std::move(message)});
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

  // The class of the object; nullptr for an unknown class that a stand-in
  // takes (with options.placeholders only).
  const TClassInfo* LookUpClass(const TFormObject& object) const {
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

  // An `inherited` or `inline` object describes only what differs from a
  // form or frame of its own, which is not at hand here. Said once for the
  // outermost such object: those inside it are its ancestor's too.
  void NoteAncestor(const TFormObject& object, bool inside_derived) {
    if (!IsDerived(object) || inside_derived || !Warns()) return;
    Warn(object.pos, ObjectLabel(object) +
                         (object.kind == TFormObjectKind::Inherited
                              ? " is inherited from an ancestor form that is not at hand"
                              : " is a frame placed inline whose own form is not at hand") +
                         "; only the properties written here are loaded");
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

  void BeginReading(TComponent& component, const TFormObject& object, bool partial) {
    ComponentStateAccess::Include(component, csLoading);
    ComponentStateAccess::Include(component, csReading);
    made_.push_back({&component, &object, partial});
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

  void ReadChild(TFormObject& object, TComponent& enclosing, const PageScope& enclosing_page,
                 bool inside_derived) {
    const TClassInfo* cls = LookUpClass(object);
    // A duplicate name fails before anything is made for the object.
    CheckNameFree(object);
    TComponent& component = *Construct(cls, root_, object, false);
    BeginReading(component, object, inside_derived || IsDerived(object));
    // Named first, so that a refusal to place it names it.
    Name(component, object);
    NoteAncestor(object, inside_derived);
    Guarded(object.pos, [&] { component.SetParentComponent(&enclosing); });
    const PageScope page{&object, &enclosing_page, {}};
    ReadProperties(component, object, page);
    ComponentStateAccess::Exclude(component, csReading);
    for (TFormObject& child : object.children)
      ReadChild(child, component, page, inside_derived || IsDerived(object));
  }

  // Whether the component stands in for a class this program lacks.
  // Whether the cast succeeds follows from the object's dynamic type alone,
  // so it is made once per type: a cast to a second base that fails costs a
  // walk of the whole class hierarchy.
  bool IsStandIn(TComponent& component) {
    auto [it, added] = stand_in_types_.try_emplace(&typeid(component), false);
    if (added) it->second = dynamic_cast<TPlaceholderData*>(&component) != nullptr;
    return it->second;
  }

  // The value of a line for a property of any kind but Component, its
  // strings in UTF-8 from the object's code page.
  TValue Convert(const TFormValue& value, const TPropInfo& property, const TClassInfo& cls,
                 const PageScope& page) {
    TValue converted = forms::ToPropertyValue(value, property, cls);
    if (auto* text = std::get_if<std::string>(&converted)) {
      if (property.Kind() == TPropKind::String && !forms::IsAscii(*text))
        *text = decoder_.Decode(value, *text_, PageOf(page));
    } else if (auto* lines = std::get_if<std::vector<std::string>>(&converted)) {
      for (std::size_t i = 0; i < lines->size(); ++i)
        if (!forms::IsAscii((*lines)[i]))
          (*lines)[i] = decoder_.Decode(value.elements[i], *text_, PageOf(page));
    }
    return converted;
  }

  // Assigns the object's lines in file order and keeps every line, as
  // read, in the component's record for the writer. A stand-in takes the
  // lines that fit a published property of its own and keeps the others
  // without a word: they belong to a class this program does not know. A
  // known class refuses a line it does not publish, or with
  // options.placeholders keeps it and warns.
  void ReadProperties(TComponent& component, TFormObject& object, const PageScope& page) {
    const TClassInfo& cls = component.ClassType();
    const bool stand_in = IsStandIn(component);
    auto record = std::make_unique<forms::FormRecord>();
    record->kind = object.kind;
    record->index = object.index;
    record->text = text_;
    record->lines.resize(object.properties.size());
    for (std::size_t i = 0; i < object.properties.size(); ++i) {
      TFormProperty& line = object.properties[i];
      forms::KeptLine& kept = record->lines[i];
      kept.begin = line.begin;
      kept.name_end = line.begin + static_cast<std::uint32_t>(line.name.size());
      kept.after_equals = line.after_equals;
      kept.end = line.value.end;
      const TPropInfo* property = forms::FindFormProperty(cls, line.name);
      if (property == nullptr) {
        if (ReadDesignPosition(component, line, kept)) {
          // taken as the design position
        } else if (!stand_in && !IsDesignerLine(line.name)) {
          if (!Lenient())
            Fail(line.pos, "Cannot set " + QuoteForMessage(line.name) + " of " +
                               ComponentForMessage(component) + ": the class " + cls.Name() +
                               " has no published property of that name");
          NoteUnknown(cls, line);
        }
      } else {
        kept.property = property;
        ReadLine(component, line, *property, page, stand_in, i, kept);
      }
    }
    // Only a string beyond ASCII needs the code page, when read and when
    // written back; it was found for each such string.
    record->code_page = page.page.value_or(forms::CodePage::Cp1252);
    ComponentStateAccess::SetRecord(component, std::move(record));
  }

  void ReadLine(TComponent& component, const TFormProperty& line, const TPropInfo& property,
                const PageScope& page, bool stand_in, std::size_t index, forms::KeptLine& kept) {
    const TClassInfo& cls = component.ClassType();
    kept.role = forms::LineRole::Property;
    if (property.Kind() == TPropKind::Component) {
      // A stand-in takes the references of what it publishes too (the
      // Menu of a form of an unknown class), so that they work.
      try {
        references_.push_back({&component, &property, &line, index,
                               forms::ToReferenceName(line.value, property), nullptr, stand_in});
      } catch (const FormProblem& problem) {
        if (!stand_in) FailToSet(problem, property, component);
        kept.role = forms::LineRole::Text;
      }
      return;
    }
    TValue value;
    try {
      value = Convert(line.value, property, cls, page);
    } catch (const FormProblem& problem) {
      if (!stand_in) FailToSet(problem, property, component);
      kept.role = forms::LineRole::Text;
      return;
    }
    try {
      property.Set(component, value);
    } catch (const Exception& e) {
      if (!stand_in) Fail(line.pos, e.what());
      kept.role = forms::LineRole::Text;
      return;
    }
    kept.ordinal = OrdinalOf(value);
  }

  // A problem with a value of the text, for `property` of `component`.
  [[noreturn]] void FailToSet(const FormProblem& problem, const TPropInfo& property,
                              const TComponent& component) const {
    Fail(problem.Pos(), "Cannot set " + property.Name() + " of " + ComponentForMessage(component) +
                            ": " + problem.Why());
  }

  void NoteUnknown(const TClassInfo& cls, const TFormProperty& line) {
    if (!Warns()) return;
    auto group = std::find_if(unknown_.begin(), unknown_.end(),
                              [&](const Unknown& u) { return u.cls == &cls; });
    if (group == unknown_.end()) {
      unknown_.push_back({&cls, line.pos, {}, 0});
      group = std::prev(unknown_.end());
    }
    ++group->lines;
    if (std::none_of(group->names.begin(), group->names.end(),
                     [&](const std::string& n) { return SameText(n, line.name); }))
      group->names.push_back(line.name);
  }

  // Left and Top of a class that publishes neither: where a designer shows
  // the component (see TComponent::GetDesignLeft). False for other names.
  bool ReadDesignPosition(TComponent& component, const TFormProperty& line,
                          forms::KeptLine& kept) const {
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
    kept.role = left ? forms::LineRole::DesignLeft : forms::LineRole::DesignTop;
    kept.ordinal = value;
    return true;
  }

  // References are resolved once every component exists, all of them before
  // the first is assigned, and assigned in file order. A reference to a
  // stand-in that its property refuses (a stand-in is of no class the
  // property wants) is a line kept as read, with a warning.
  void AssignReferences() {
    for (Reference& ref : references_) {
      TComponent* holder = ref.holder.Get();
      if (ref.name.empty() || holder == nullptr) continue;
      try {
        ref.target = forms::ResolveReference(root_, ref.name, ref.line->value.pos);
      } catch (const FormProblem& problem) {
        if (!ref.stand_in) FailToSet(problem, *ref.property, *holder);
        KeptOf(*holder, ref).role = forms::LineRole::Text;
        ref.holder.Reset();
      }
    }
    for (Reference& ref : references_) {
      TComponent* holder = ref.holder.Get();
      if (holder == nullptr) continue;
      try {
        ref.property->Set(*holder, ref.target);
      } catch (const Exception& e) {
        if (ref.stand_in) {
          KeptOf(*holder, ref).role = forms::LineRole::Text;
          continue;
        }
        if (ref.target == nullptr || !IsStandIn(*ref.target)) Fail(ref.line->pos, e.what());
        KeptOf(*holder, ref).role = forms::LineRole::Refused;
        Warn(ref.line->pos,
             std::string(e.what()) + "; the line refers to a placeholder and is kept as read");
      }
    }
  }

  static forms::KeptLine& KeptOf(TComponent& holder, const Reference& ref) {
    return forms::RecordOf(holder)->lines[ref.kept];
  }

  void FinishLoading() {
    for (const Made& made : made_) {
      TComponent* component = made.component.Get();
      if (component == nullptr) continue;
      Guarded(made.object->pos, [&] { component->Loaded(); });
    }
    for (const Made& made : made_)
      if (TComponent* component = made.component.Get(); component != nullptr && made.partial)
        NoteImplied(*component);
  }

  // The values the component stores, once loaded, for properties its
  // object does not write, so that the writer leaves them out while they
  // hold these values: the file read is what is written back.
  static void NoteImplied(TComponent& component) {
    forms::FormRecord* record = forms::RecordOf(component);
    if (record == nullptr) return;
    for (const TPropInfo* property : component.ClassType().Properties()) {
      const bool in_file =
          std::any_of(record->lines.begin(), record->lines.end(),
                      [&](const forms::KeptLine& kept) { return kept.property == property; });
      if (!in_file && property->ShouldStore(component))
        record->implied.emplace_back(property, property->Get(component));
    }
  }

  // The warnings in the order of the text.
  void GiveWarnings() {
    if (!Warns()) return;
    for (const Unknown& u : unknown_) {
      std::string names;
      for (std::size_t i = 0; i < u.names.size(); ++i)
        names += (i == 0 ? "" : i + 1 == u.names.size() ? " or " : ", ") + u.names[i];
      const std::string count = u.lines == 1 ? std::string("the line is")
                                             : "its " + std::to_string(u.lines) + " lines are";
      Warn(u.first, "the class " + u.cls->Name() + " publishes no " + names + "; " + count +
                        " kept as read and written back");
    }
    std::stable_sort(warnings_.begin(), warnings_.end(), [](const Warning& a, const Warning& b) {
      return a.pos.line != b.pos.line ? a.pos.line < b.pos.line : a.pos.column < b.pos.column;
    });
    for (const Warning& w : warnings_)
      options_.warnings->push_back(source_ + ":" + std::to_string(w.pos.line) + ":" +
                                   std::to_string(w.pos.column) + ": " + w.message);
  }

  std::string source_;
  const TFormReadOptions& options_;
  std::shared_ptr<const std::string> text_;  // what the records keep lines of
  TComponent* root_ = nullptr;
  bool utf8_file_ = false;
  std::vector<Made> made_;             // in creation order, the root first
  std::vector<Reference> references_;  // in file order
  std::vector<Unknown> unknown_;       // by class, in the order met
  std::vector<Warning> warnings_;
  forms::TextDecoder decoder_;
  // The named objects of the text read so far, by name: a form may hold
  // hundreds of thousands of names.
  static std::string_view NameOf(const TFormObject& object) { return object.name; }
  detail::NameIndex<const TFormObject, &NameOf> names_;
  std::unordered_map<const std::type_info*, bool> stand_in_types_;
};

// What lies around the root object of `text`, which parsed as a form.
std::unique_ptr<forms::FileLayout> LayoutOf(const std::string& text) {
  auto layout = std::make_unique<forms::FileLayout>();
  std::size_t begin = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  begin = std::min(text.find_first_not_of(" \t\r\n\f", begin), text.size());
  layout->leader = text.substr(0, begin);
  const std::size_t last = text.find_last_not_of(" \t\r\n\f");
  std::string trailer = last == std::string::npos ? std::string() : text.substr(last + 1);
  if (std::size_t at = text.find_first_of("\r\n"); at != std::string::npos)
    layout->line_break = text[at] == '\n'                               ? "\n"
                         : at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n"
                                                                        : "\r";
  layout->trailer = KeptText(std::move(trailer));
  return layout;
}

std::unique_ptr<TComponent> Load(std::string text, const std::string& source,
                                 const TFormReadOptions& options) {
  auto kept = std::make_shared<const std::string>(std::move(text));
  TFormObject tree = ParseFormText(*kept, source);
  return FormLoader(source, options, kept).Load(tree, LayoutOf(*kept));
}

std::string SourceName(const TFormReadOptions& options, const std::string& fallback) {
  return options.source_name.empty() ? fallback : options.source_name;
}

}  // namespace

namespace forms {

const FormRecord* RecordOf(const TComponent& component) {
  // Only the form reader makes records, and only of this type.
  return static_cast<const FormRecord*>(ComponentStateAccess::Record(component));
}

FormRecord* RecordOf(TComponent& component) {
  return static_cast<FormRecord*>(ComponentStateAccess::Record(component));
}

}  // namespace forms

namespace {

// A kept value as a reader sees it: from its first character, line breaks
// as "\n".
std::string Shown(std::string_view written) {
  const std::size_t begin = written.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  return KeptText(std::string(written.substr(begin)));
}

}  // namespace

std::vector<TFormLine> KeptFormLines(const TComponent& component) {
  std::vector<TFormLine> lines;
  const forms::FormRecord* record = forms::RecordOf(component);
  if (record == nullptr) return lines;
  for (const forms::KeptLine& kept : record->lines) {
    if (kept.role != forms::LineRole::Text && kept.role != forms::LineRole::Refused) continue;
    lines.push_back({std::string(record->Name(kept)), Shown(record->Written(kept))});
  }
  return lines;
}

std::vector<TFormHandler> FormEventHandlers(const TComponent& root) {
  std::vector<TFormHandler> handlers;
  auto gather = [&handlers](const TComponent& component) {
    for (auto& [event, method] : component.EventMethods())
      handlers.push_back({component.GetName(), event, method});
    // An event of a class this program does not know, or that its class
    // does not publish, is a kept line that names a method.
    if (const forms::FormRecord* record = forms::RecordOf(component))
      for (const forms::KeptLine& kept : record->lines) {
        const std::string_view name = record->Name(kept);
        if (kept.role != forms::LineRole::Text || name.size() < 3 ||
            !SameText(name.substr(0, 2), "On"))
          continue;
        std::string method = Shown(record->Written(kept));
        if (IsValidIdent(method) && !SameText(method, "nil"))
          handlers.push_back({component.GetName(), std::string(name), std::move(method)});
      }
  };
  gather(root);
  for (int i = 0; i < root.GetComponentCount(); ++i) gather(*root.GetComponent(i));
  return handlers;
}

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
  return Load(text, SourceName(options, "<text>"), options);
}

std::unique_ptr<TComponent> ReadFormFile(const std::string& path, const TFormReadOptions& options) {
  std::string source = SourceName(options, path);
  std::string text;
  try {
    text = ReadFileBytes(path, "form file", kMaxFormFileBytes);
  } catch (const EInOutError& e) {
    throw EReadError(e.what());
  }
  return Load(std::move(text), source, options);
}

}  // namespace vcl
