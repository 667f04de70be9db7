// How every command that loads a form loads it (run, show, design, lint),
// and what run and show share: the warnings about what will not be stored
// as the user may think.
#pragma once

#include <vcl/component.h>

#include <memory>
#include <string>
#include <vector>

#include "assignment.h"

namespace inicontrols {

// Loads a form as every command does, so that a form one command takes the
// others take too: forms made elsewhere load (an unknown root class is
// taken as a TForm and a component of an unknown class as a placeholder
// that keeps its class and properties; a line its class does not publish
// is kept as read), and a warning on standard error names each thing so
// taken. `text` is the file's content, `path` names it; `designing` loads
// in design mode, where no store opens.
std::unique_ptr<vcl::TComponent> LoadToolForm(const std::string& text, const std::string& path,
                                              bool designing);

// Loads the form at path (- for standard input) at run time, as
// LoadToolForm does, and says once which event handlers it names.
std::unique_ptr<vcl::TComponent> LoadRunForm(const std::string& path);

// Says once, on standard error, which event handlers the form names, and
// that nothing runs them: "the form names 3 event handlers (Form1.OnCreate
// = FormCreate, ...); no code runs them here". Nothing for a form that
// names none.
void SayEventHandlers(const vcl::TComponent& form);

// The sources of the form in creation order: the order in which they read
// and write.
std::vector<vcl::TComponent*> SourcesOf(const vcl::TComponent& root);

// Warns when a source's INIFile is empty: its values then go under a key
// named after the package file, shared by every form that forgets the name.
// Call after the source has read, so that it has a store.
void WarnOfEmptyIniFile(const vcl::TComponent& source, const std::string& package_path);

// Warns for each assignment that WriteValues will not save (see
// NotSavedReason).
void WarnOfUnsavedAssignments(const vcl::TComponent& root,
                              const std::vector<Assignment>& assignments, const BoundKinds& kinds);

}  // namespace inicontrols
