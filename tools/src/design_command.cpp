// inicontrols design FORM [--new ROOTCLASS] [--add CLASS NAME [--parent NAME]]...
//                         [--set NAME.PROPERTY=VALUE]... [--remove NAME]... [-o OUT]
//
// What the designer does to a form file: open it in design mode (so no
// store is opened and nothing is read or written), edit it, save it.

#include <vcl/classes.h>
#include <vcl/controls.h>
#include <vcl/message.h>
#include <vcl/module.h>
#include <vcl/stdctrls.h>
#include <vcl/streaming.h>
#include <vcl/sysutils.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "assignment.h"
#include "command.h"
#include "loaded_package.h"
#include "package_finder.h"
#include "run_form.h"
#include "suggest.h"
#include "tool_error.h"
#include "whole_file.h"

namespace inicontrols {

namespace {

struct AddEdit {
  std::string class_name;
  std::string name;
  std::optional<std::string> parent;
};
struct SetEdit {
  Assignment assignment;
};
struct RemoveEdit {
  std::string name;
};
using Edit = std::variant<AddEdit, SetEdit, RemoveEdit>;

struct DesignOptions {
  std::string form;
  std::string new_root;
  bool force = false;
  std::vector<std::pair<std::string, std::string>> adds;
  std::vector<std::string> parents;
  std::vector<std::string> sets;
  std::vector<std::string> removes;
  std::string out;
  std::string package;
  std::vector<Edit> edits;  // in command-line order
};

const char* const kDesignFooter = R"(Examples:
  inicontrols design prefs.form --new TForm --add TIniSource Store \
      --set Store.INIFile='Software\Acme\Prefs' --add TIniEdit UserName \
      --set UserName.Section=User --set UserName.Item=Name --set UserName.IniSource=Store
  inicontrols design settings.form --add TIniCheckbox Beep --parent OptionsBox -o new.form
  inicontrols design settings.form --remove OkButton

Edits apply in command-line order, so a --set may follow the --add that
makes its component, and a --parent belongs to the --add just before it.
Without -o the form is saved back to FORM.)";

// Turns the parsed options into edits in the order they were given.
std::vector<Edit> EditsInOrder(const CLI::App& design, const DesignOptions& options) {
  std::vector<Edit> edits;
  // parse_order() lists an option once per value taken, so an --add shows
  // twice in a row (CLASS, NAME); it starts a new edit at its first value.
  std::size_t add_values = 0, parent = 0, set = 0, remove = 0;
  AddEdit* last_add = nullptr;
  for (const CLI::Option* option : design.parse_order()) {
    const std::string name = option->get_name();
    if (name == "--add") {
      if (add_values++ % 2 != 0) continue;
      const auto& [cls, component] = options.adds.at(add_values / 2);
      edits.emplace_back(AddEdit{cls, component, std::nullopt});
      last_add = &std::get<AddEdit>(edits.back());
    } else if (name == "--parent") {
      if (last_add == nullptr)
        throw CLI::ValidationError("--parent", "must follow the --add it belongs to");
      if (last_add->parent)
        throw CLI::ValidationError("--parent", "given twice for --add " + last_add->name);
      last_add->parent = options.parents.at(parent++);
    } else if (name == "--set") {
      edits.emplace_back(SetEdit{ParseAssignment(options.sets.at(set++))});
      last_add = nullptr;
    } else if (name == "--remove") {
      edits.emplace_back(RemoveEdit{options.removes.at(remove++)});
      last_add = nullptr;
    }
  }
  return edits;
}

// The class of that name; raises ToolError with a suggestion when there is
// none.
vcl::TComponentClass ClassNamed(const std::string& name) {
  if (vcl::TComponentClass cls = vcl::GetClass(name)) return cls;
  throw ToolError("there is no such class in the framework or a loaded package" +
                  DidYouMean(name, KnownClassNames()));
}

// The component named `name`: the root itself or one it owns.
vcl::TComponent* Find(vcl::TComponent& root, const std::string& name) {
  if (vcl::SameText(root.GetName(), name)) return &root;
  return root.FindComponent(name);
}

std::unique_ptr<vcl::TComponent> NewRoot(const std::string& class_name, const std::string& form) {
  std::string stem = std::filesystem::path(form).stem().string();
  if (!vcl::IsValidIdent(stem))
    throw ToolError("Cannot create the form " + vcl::QuoteForMessage(form) +
                    ": its root is named after the file, and " + vcl::QuoteForMessage(stem) +
                    " is no identifier; name the file after the form, e.g. prefs.form");
  std::unique_ptr<vcl::TComponent> root;
  try {
    root.reset(ClassNamed(class_name)->Create(nullptr));
  } catch (const vcl::Exception& e) {
    throw ToolError("Cannot create a root of class " + vcl::QuoteForMessage(class_name) + ": " +
                    e.what());
  }
  // Before anything is added, so that every component is designing from
  // its constructor on.
  root->SetDesigning(true);
  root->SetName(stem);
  return root;
}

// A new control goes below the last control its parent already holds
// (8 pixels apart, 8 from the parent's left edge; the first one 8 from its
// top, 24 inside a group box, below its caption), at the size its class
// gives it and no wider than its parent leaves room for. A --set of Left,
// Top, Width or Height after the --add still wins.
void Place(vcl::TControl& control) {
  vcl::TWinControl* parent = control.GetParent();
  std::int32_t top =
      parent != nullptr && parent->ClassType().InheritsFrom(vcl::TGroupBox::StaticClass()) ? 24 : 8;
  if (parent != nullptr)
    for (int i = 0; i < parent->GetControlCount(); ++i)
      if (vcl::TControl* sibling = parent->GetControl(i); sibling != &control)
        top = std::max(top, sibling->GetTop() + sibling->GetHeight() + 8);
  std::int32_t width = control.GetWidth();
  if (parent != nullptr && parent->GetWidth() > 16)
    width = std::min(width, parent->GetWidth() - 16);
  control.SetBounds(8, top, width, control.GetHeight());
}

void ApplyEdit(vcl::TComponent& root, const AddEdit& edit) {
  const std::string doing = "add " + vcl::QuoteForMessage(edit.name) + " of class " +
                            vcl::QuoteForMessage(edit.class_name);
  try {
    vcl::TComponent* parent = &root;
    if (edit.parent) {
      parent = Find(root, *edit.parent);
      if (parent == nullptr)
        throw ToolError("the form " + vcl::QuoteForMessage(root.GetName()) + " has no component " +
                        vcl::QuoteForMessage(*edit.parent) + " to be the parent");
    }
    // Owned by the root from here on; deleted here only if it cannot be
    // named or placed, which takes it out of the root again.
    std::unique_ptr<vcl::TComponent> added(ClassNamed(edit.class_name)->Create(&root));
    added->SetName(edit.name);
    // A component that is no control ignores its parent component.
    added->SetParentComponent(parent);
    if (auto* control = dynamic_cast<vcl::TControl*>(added.get())) Place(*control);
    static_cast<void>(added.release());  // the root's now
  } catch (const vcl::Exception& e) {
    // What the framework refuses (a name taken, a parent that takes no
    // controls) says so itself, naming the component.
    throw ToolError(vcl::NestedMessage(doing, e.what(), ""));
  }
}

void ApplyEdit(vcl::TComponent& root, const SetEdit& edit) { Apply(root, edit.assignment); }

void ApplyEdit(vcl::TComponent& root, const RemoveEdit& edit) {
  vcl::TComponent* target = Find(root, edit.name);
  if (target == nullptr)
    throw ToolError("Cannot remove " + vcl::QuoteForMessage(edit.name) + ": the form " +
                    vcl::QuoteForMessage(root.GetName()) + " has no such component");
  if (target == &root)
    throw ToolError("Cannot remove " + vcl::QuoteForMessage(edit.name) +
                    ": it is the root of the form; start a new form with --new instead");
  delete target;  // leaves the root's list; references to it turn to nil
}

void Design(const DesignOptions& options) {
  const std::string target = options.out.empty() ? options.form : options.out;
  std::error_code error;
  if (!options.new_root.empty() && !options.force && target != "-" &&
      std::filesystem::exists(target, error))
    throw ToolError("Cannot create the form " + vcl::QuoteForMessage(target) +
                    ": the file exists; add --force to replace it, or name another with -o");
  LoadedPackage package(FindPackage(options.package));
  std::string text;
  {
    std::unique_ptr<vcl::TComponent> root =
        options.new_root.empty()
            ? LoadToolForm(ReadInput(options.form, "form file"), options.form, true)
            : NewRoot(options.new_root, options.form);
    for (const Edit& edit : options.edits)
      std::visit([&](const auto& e) { ApplyEdit(*root, e); }, edit);
    text = vcl::WriteFormText(*root);
  }  // the form goes before the package that holds its classes
  // Written once every step has succeeded, the unloading too: a command
  // that fails leaves the file as it was.
  package.Unload();
  WriteOutput(target, text, "form file");
}

}  // namespace

void AddDesignCommand(CLI::App& app, CommandAction& selected) {
  auto options = std::make_shared<DesignOptions>();
  CLI::App* design = app.add_subcommand(
      "design", "Open or create a form in design mode, edit its components and save it");
  design->add_option("FORM", options->form, "The form file to open (or, with --new, to create)")
      ->required();
  design
      ->add_option("--new", options->new_root,
                   "Create a new form whose root is of this class, named after FORM's stem")
      ->type_name("ROOTCLASS");
  design->add_flag("--force", options->force, "With --new: replace the file when it exists");
  design->add_option("--add", options->adds, "Create a component of CLASS named NAME")
      ->type_name("CLASS NAME");
  design
      ->add_option("--parent", options->parents,
                   "The parent of the component the --add before it creates (default: the root)")
      ->type_name("NAME");
  design->add_option("--set", options->sets, "Assign a property; NAME.IniSource=Store links")
      ->type_name("NAME.PROPERTY=VALUE")
      ->check(AssignmentSyntax());
  design->add_option("--remove", options->removes, "Delete a component")->type_name("NAME");
  design
      ->add_option("-o,--output", options->out,
                   "Save here instead of back to FORM; - writes to standard output")
      ->type_name("OUT");
  design
      ->add_option("--package", options->package,
                   "The package zanReg.so to load; overrides $INICONTROLS_PACKAGE")
      ->type_name("PATH");
  design->footer(kDesignFooter);
  design->callback([options, design, &selected] {
    options->edits = EditsInOrder(*design, *options);
    selected = [options] { Design(*options); };
  });
}

}  // namespace inicontrols
