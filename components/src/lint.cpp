// Lint of form files on their raw object trees (vcl/formtext.h): nothing is
// created but a masked edit to try a Default against its mask.
#include "Regctrls/lint.h"

#include <map>
#include <memory>
#include <optional>

#include "Regctrls.h"
#include "control_kinds.h"
#include "vcl/exceptions.h"
#include "vcl/formtext.h"
#include "vcl/keyfold.h"
#include "vcl/mask.h"
#include "vcl/message.h"
#include "vcl/sysutils.h"

namespace Regctrls {

namespace {

// Whether a form object is of the class C, by the name it is written with
// (form files name classes without regard to ASCII case).
template <class C>
bool IsOf(const vcl::TFormObject& object) {
  return vcl::SameText(object.class_name, C::StaticClass().Name());
}

const vcl::TFormProperty* Find(const vcl::TFormObject& object, std::string_view name) {
  for (const vcl::TFormProperty& p : object.properties)
    if (vcl::SameText(p.name, name)) return &p;
  return nullptr;
}

// A String property's text; nothing when missing or of another kind.
std::optional<std::string> Text(const vcl::TFormObject& object, std::string_view name) {
  const vcl::TFormProperty* p = Find(object, name);
  if (p == nullptr || p->value.kind != vcl::TFormValueKind::String) return std::nullopt;
  return p->value.text;
}

std::string FormObjectForMessage(const vcl::TFormObject& object) {
  return vcl::ComponentForMessage(object.class_name, object.name);
}

struct Control {
  const vcl::TFormObject* object;
  const vcl::TFormObject* parent;
  const std::string* file;
  std::string source;  // the IniSource reference as written, empty for none
  std::string key;     // where the value lives: store, section and item, compared
  std::string section;
};

class Linter {
 public:
  explicit Linter(const TLintOptions& options) : options_(options) {}

  void Form(const TLintForm& form) {
    // Every tree is kept: the controls found are compared across forms.
    trees_.push_back(std::make_unique<vcl::TFormObject>(vcl::ParseFormText(form.text, form.file)));
    const vcl::TFormObject& root = *trees_.back();
    sources_.clear();
    Sources(root);
    Objects(root, nullptr, form.file);
  }

  std::vector<TLintFinding> Findings() { return std::move(findings_); }

 private:
  void Add(const std::string& file, const vcl::TFormObject& object, TLintKind kind,
           std::string reason) {
    findings_.push_back({file, object.pos.line, object.pos.column, kind,
                         FormObjectForMessage(object), std::move(reason)});
  }

  static std::string Where(const Control& c) {
    return *c.file + ":" + std::to_string(c.object->pos.line) + ":" +
           std::to_string(c.object->pos.column);
  }

  bool Shared(const vcl::TFormObject& object) const {
    for (const std::string& name : options_.shared)
      if (vcl::SameText(name, object.name)) return true;
    return false;
  }

  void Sources(const vcl::TFormObject& object) {
    if (IsOf<TIniSource>(object))
      sources_[vcl::LowerCase(object.name)] = Text(object, "INIFile").value_or("");
    for (const vcl::TFormObject& child : object.children) Sources(child);
  }

  void Objects(const vcl::TFormObject& object, const vcl::TFormObject* parent,
               const std::string& file) {
    // What the source does at run time: a name that the file leaves out is
    // never assigned, so no store opens and every transfer raises; an empty
    // name assigned opens the store named after the module file.
    if (IsOf<TIniSource>(object)) {
      const std::optional<std::string> name = Text(object, "INIFile");
      if (!name)
        Add(file, object, TLintKind::EmptyIniFile,
            "it has no INIFile, so it opens no store and reading or writing its values fails");
      else if (name->empty())
        Add(file, object, TLintKind::EmptyIniFile,
            "its INIFile is empty, so its values go to the store named after the module file, "
            "shared with every program that leaves it empty");
    }
    if (const TControlKindInfo* kind = detail::KindNamed(object.class_name))
      Bound(object, *kind, parent, file);
    for (const vcl::TFormObject& child : object.children) Objects(child, &object, file);
  }

  void Bound(const vcl::TFormObject& object, const TControlKindInfo& kind,
             const vcl::TFormObject* parent, const std::string& file) {
    const std::string section = vcl::FoldKeyPath(Text(object, "Section").value_or(""));
    Control c{&object, parent, &file, {}, {}, section};
    if (const vcl::TFormProperty* p = Find(object, "IniSource");
        p != nullptr && p->value.kind == vcl::TFormValueKind::Identifier &&
        !vcl::SameText(p->value.text, "nil"))
      c.source = p->value.text;
    const std::string item = Text(object, "Item").value_or("");
    if (c.source.empty())
      Add(file, object, TLintKind::NoSource,
          "it has no IniSource, so its value is never read or stored");
    if (item.empty())
      Add(file, object, TLintKind::EmptyItem,
          "its Item is empty, so its value goes to the unnamed value of its section");
    Default(object, kind, file);
    if (!c.source.empty()) {
      // A source of this form is known by its INIFile; another form's by its
      // reference. Every empty INIFile names the same store.
      auto found = sources_.find(vcl::LowerCase(c.source));
      const std::string store = found != sources_.end() ? "=" + vcl::FoldKeyPath(found->second)
                                                        : "@" + vcl::LowerCase(c.source);
      c.key = store + "|" + c.section + "|" + vcl::FoldName(item);
      if (!item.empty()) SameItem(c);
    }
    if (IsOf<TIniRadioButton>(object) && parent != nullptr) Radio(c);
  }

  void SameItem(const Control& c) {
    auto [it, added] = items_.emplace(c.key, c);
    if (added || Shared(*c.object) || Shared(*it->second.object)) return;
    Add(*c.file, *c.object, TLintKind::SharedItem,
        "it keeps its value in the same store, section and item as " +
            FormObjectForMessage(*it->second.object) + " (" + Where(it->second) +
            "), so the one written last wins; mark it as shared when that is intended");
  }

  void Radio(const Control& c) {
    auto [it, added] = radios_.emplace(c.parent, c);
    if (added) return;
    const Control& first = it->second;
    const char* what = !vcl::SameText(first.source, c.source) ? "another IniSource"
                       : first.section != c.section           ? "another section"
                                                              : nullptr;
    if (what != nullptr)
      Add(*c.file, *c.object, TLintKind::SplitRadios,
          std::string("it is bound to ") + what + " than " + FormObjectForMessage(*first.object) +
              " (" + Where(first) +
              ") of the same parent, so the buttons' choice is kept in two places");
  }

  void Default(const vcl::TFormObject& object, const TControlKindInfo& kind,
               const std::string& file) {
    const vcl::TFormProperty* def = Find(object, "Default");
    if (def == nullptr) return;
    // An index names one of the control's items.
    if (kind.value_kind == TValueKind::Index && def->value.kind == vcl::TFormValueKind::Integer) {
      std::int64_t count = 0;
      if (const vcl::TFormProperty* items = Find(object, "Items.Strings");
          items != nullptr && items->value.kind == vcl::TFormValueKind::List)
        count = static_cast<std::int64_t>(items->value.elements.size());
      const std::int64_t index = def->value.integer;
      if (index < -1 || index >= count)
        Add(file, object, TLintKind::BadDefault,
            "its Default " + std::to_string(index) + " names none of its " + std::to_string(count) +
                " items (0 to " + std::to_string(count - 1) + ", or -1 for none)");
    }
    if (IsOf<TIniMaskEdit>(object) && def->value.kind == vcl::TFormValueKind::String &&
        !def->value.text.empty()) {
      const std::string mask = Text(object, "EditMask").value_or("");
      vcl::TMaskEdit probe(nullptr);
      probe.SetEditMask(mask);
      probe.SetText(def->value.text);
      bool valid = probe.GetText() == def->value.text;
      try {
        probe.ValidateEdit();
      } catch (const vcl::Exception&) {
        valid = false;
      }
      if (!valid)
        Add(file, object, TLintKind::BadDefault,
            "its EditMask refuses its Default, so a missing item shows as another text");
    }
  }

  const TLintOptions& options_;
  std::vector<std::unique_ptr<vcl::TFormObject>> trees_;
  std::map<std::string, std::string> sources_;         // of the current form: name -> INIFile
  std::map<std::string, Control> items_;               // of every form: key -> first control
  std::map<const vcl::TFormObject*, Control> radios_;  // parent -> first radio button
  std::vector<TLintFinding> findings_;
};

}  // namespace

std::vector<TLintFinding> LintForms(const std::vector<TLintForm>& forms,
                                    const TLintOptions& options) {
  Linter linter(options);
  for (const TLintForm& form : forms) linter.Form(form);
  return linter.Findings();
}

}  // namespace Regctrls

void Regctrls_LintForms(const std::vector<Regctrls::TLintForm>* forms,
                        const Regctrls::TLintOptions* options,
                        std::vector<Regctrls::TLintFinding>* out) {
  *out = Regctrls::LintForms(*forms, options ? *options : Regctrls::TLintOptions{});
}
