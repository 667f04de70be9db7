// Loading components from form text and writing them back.
//
// A form file describes a root component and the components it owns, nested
// by their parent component (see docs/forms.md). Loading creates them
// through the class registry (vcl/classes.h) and assigns their published
// properties (vcl/typinfo.h); writing does the reverse.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/component.h"
#include "vcl/export.h"
#include "vcl/typinfo.h"

namespace vcl {

struct TFormReadOptions {
  // Load in design mode: the root is put in design mode before any other
  // component is created, so every nested component is designing from the
  // first line of its constructor.
  bool designing = false;
  // Owner of the new root, or nullptr for none. With an owner, the owner
  // deletes the root when it goes: release() the returned pointer, or delete
  // the root first (which takes it out of the owner).
  TComponent* owner = nullptr;
  // Name of the text in messages; empty: "<text>" for text, the path for a
  // file.
  std::string source_name;
  // Load forms made by other applications: a root of an unknown class is
  // taken as a TForm (a TPlaceholderForm), and a nested object of an unknown
  // class becomes a TPlaceholder (vcl/placeholder.h). Both keep the class
  // name and their property lines, and WriteFormText writes them back as
  // read. PlaceholderClasses tells the caller which classes were taken so.
  // Without it, an unknown class is an error, as the component framework
  // has it.
  //
  // The same lenient loading keeps a line that a known class cannot take:
  // one naming a property the class does not publish, or one whose value
  // its property refuses. Such a line is kept as read (KeptFormLines) and
  // written back in its place, and a warning names it.
  bool placeholders = false;
  // Where the load appends its warnings, one "source:line:column: what" each,
  // in the order of the text; nullptr: none are made. A warning names the
  // properties of each class that were kept as read (each once), a value a
  // property refused, and an `inherited` or `inline` object whose ancestor
  // is not at hand. A load that fails appends none.
  std::vector<std::string>* warnings = nullptr;
};

// Builds the root component and everything it owns from form text.
//
// Order: the root is created (owned by options.owner), then each nested
// object in file order, owned by the root, given its parent component, its
// name and its properties in file order. Component references are assigned
// after all components exist, in file order; then every component's Loaded()
// runs, in creation order. During the load each component has csLoading, and
// csReading while its own properties are assigned.
//
// An `inherited` or `inline` object (a form that inherits another, a frame
// placed on a form) loads as the object it describes; its ancestor is not at
// hand, so only the properties the file writes are loaded, and a warning
// says so. Each component keeps its object's keyword, order index and lines
// as read, so that WriteFormText writes back an unchanged form as the text
// it was read from. Strings are decoded to UTF-8 from the code page of the
// component's Font.Charset (see docs/forms.md).
//
// Raises EReadError "source:line:column: what" for bad syntax, an unknown
// class or property, a value of the wrong kind or out of range, a reference
// to a component that does not exist, and a duplicate name (with
// options.placeholders only the last two and bad syntax). An error raised
// by a property setter (any vcl::Exception) is re-raised as EReadError with
// the position and the setter's message. A failed load deletes every
// component it created; the root leaves options.owner.
VCL_API std::unique_ptr<TComponent> ReadFormText(const std::string& text,
                                                 const TFormReadOptions& options = {});

// The class names that stand-ins keep in the form of `root` (the root
// itself and the components it owns), each once, in creation order; empty
// when every class was known. For a warning after a load with placeholders.
VCL_API std::vector<std::string> PlaceholderClasses(const TComponent& root);

// A line of a component's object that no published property took, as read:
// `text` is its value as the file writes it, after the `=` (`'x'`,
// `$00C0C0C0`, a list over several lines with its line breaks as "\n").
struct TFormLine {
  std::string name;
  std::string text;
};

// The lines of the object `component` was read from that it keeps only as
// text, in file order: those naming a property its class does not publish,
// or whose value its property refused, and a stand-in's lines that fit no
// property of its own. For showing them read-only; empty for a component
// made in code.
VCL_API std::vector<TFormLine> KeptFormLines(const TComponent& component);

// An event handler a form names: OnClick = OKButtonClick on OKButton.
struct TFormHandler {
  std::string component;  // its name
  std::string event;      // OnClick
  std::string method;     // OKButtonClick
};

// The handlers the form of `root` names, the root's first, then its
// components' in creation order: every event with a method
// (TComponent::EventMethods), and every kept `On...` line whose value is a
// method's name (an event of a class not at hand).
VCL_API std::vector<TFormHandler> FormEventHandlers(const TComponent& root);

// Reads the file and loads it as ReadFormText does. A file that cannot be
// read raises EReadError naming the path and the system's reason.
VCL_API std::unique_ptr<TComponent> ReadFormFile(const std::string& path,
                                                 const TFormReadOptions& options = {});

// The form text of `root`: the root with its stored properties (published
// order, those whose TPropInfo::ShouldStore holds), then, nested by parent
// component, the components the root owns.
//
// A component read from a form is written with its object's keyword and
// order index, and its lines in the order read: a line whose property still
// holds the value it took as the file wrote it; a changed value in the
// notation (a string beyond ASCII by Unicode codes, #0233); a changed value
// now at its default is left out; a kept line as read. Stored properties the
// file did not give go where published order puts them among those lines.
// The file's line breaks (CR LF or LF) and the text around the root object
// are kept, so that a form written without a change is the file read.
//
// Raises EWriteError when a value
// cannot be written: a reference to an unnamed component, an enumeration
// value without a name, or a component owned by the root whose parent
// component is not part of the form.
VCL_API std::string WriteFormText(const TComponent& root);

// Writes WriteFormText(root) to `path` through a temporary file beside it
// that replaces the file only when complete. Raises EWriteError naming the
// path and the system's reason.
VCL_API void WriteFormFile(const TComponent& root, const std::string& path);

// Sets one published property from text, converting it as the loader does.
// `property` is a property name ("Lines.Strings" also names the string list
// Lines);
// `value_text` is a value in the notation, or a bare word or number:
//   String      'quoted' text, or any other text taken as it stands
//   Integer     12, -3, $1F
//   Boolean     True, False
//   Enumeration one of the enumeration's names
//   Set         [a, b]
//   StringList  ('line one' 'line two')
//   Component   the name of a component owned by `component`'s owner, or of
//               that owner itself; nil or empty text clears the reference
// Raises EPropertyError naming the class, the property and the text when the
// property does not exist or the text does not fit it; what the setter
// raises reaches the caller unchanged.
VCL_API void SetPropertyFromText(TComponent& component, const std::string& property,
                                 const std::string& value_text);

// The property's current value in the notation, on one line, in the form
// SetPropertyFromText reads back: quoted strings, True/False, names of
// enumeration values, [a, b], ('a' 'b'), a component's name or nil. Raises
// EWriteError when the value cannot be written (see WriteFormText).
VCL_API std::string PropertyToText(const TComponent& component, const TPropInfo& property);

}  // namespace vcl
