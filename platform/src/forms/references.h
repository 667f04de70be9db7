// Component references by name, as form text writes them.
//
// A form refers to its root by the root's name and to the components the
// root owns by theirs; "Root.Name" with the root's own name is accepted too.
#pragma once

#include <string>

#include "vcl/component.h"
#include "vcl/formtext.h"
#include "vcl/typinfo.h"

namespace vcl::forms {

// The component `name` names in the form of `root`. Raises FormProblem at
// `pos`, saying why, when there is no such component, when a dotted name
// reaches outside the form, or when `root` is nullptr.
TComponent* ResolveReference(TComponent* root, const std::string& name, TFormPos pos);

// The name `target` is written with, seen from the form of `root` (which may
// be nullptr): its own name when it is the root or owned by it, else
// "Owner.Name". Raises EWriteError for an unnamed component, naming
// `property` of `cls` that refers to it ("TWidget.Peer").
std::string ReferenceText(const TComponent* root, const TComponent& target,
                          const TPropInfo& property, const TClassInfo& cls);

}  // namespace vcl::forms
