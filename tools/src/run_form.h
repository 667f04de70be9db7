// What run and show share: loading a form as an application's, and the
// warnings about what will not be stored as the user may think.
#pragma once

#include <vcl/component.h>

#include <memory>
#include <string>
#include <vector>

#include "assignment.h"

namespace inicontrols {

// Loads the form at run time. Forms made elsewhere load too: an unknown root
// class is taken as a TForm and a component of an unknown class as a
// placeholder that keeps its class and properties; a warning names those
// classes.
std::unique_ptr<vcl::TComponent> LoadRunForm(const std::string& path);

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
                              const std::vector<Assignment>& assignments);

}  // namespace inicontrols
