// Between raw form values (vcl/formtext.h) and property values
// (vcl/typinfo.h), as the loader, the writer and the property text functions
// all do it.
#pragma once

#include <string>
#include <string_view>

#include "vcl/component.h"
#include "vcl/formtext.h"
#include "vcl/typinfo.h"

namespace vcl::forms {

// The published property of `cls` that a property line names: "Caption", or
// "Items.Strings" for the string list Items. nullptr when there is none;
// other dotted names never name one (there are no nested persistent objects).
const TPropInfo* FindFormProperty(const TClassInfo& cls, std::string_view name);

// The name a form writes for the property: "Items.Strings" for a string list.
std::string FormPropertyName(const TPropInfo& property);

// "TEdit.Left", for messages.
std::string PropertyContext(const TPropInfo& property, const TClassInfo& cls);

// The value for a property of any kind but Component. Raises FormProblem at
// the offending (part of the) value, saying why it does not fit: a value of
// the wrong kind, an integer out of 32-bit range, a name that is not one of
// the enumeration's. The caller says what could not be set.
TValue ToPropertyValue(const TFormValue& value, const TPropInfo& property, const TClassInfo& cls);

// The name a Component property's value refers to, as written; empty for nil.
// Raises FormProblem when the value is not an identifier.
std::string ToReferenceName(const TFormValue& value, const TPropInfo& property);

// The property value in the notation; references are named as seen from the
// form of `root` (nil when unassigned). Raises EWriteError for what has no
// name: an ordinal or set member outside the enumeration, an unnamed
// referenced component.
TFormValue FromPropertyValue(const TValue& value, const TPropInfo& property, const TClassInfo& cls,
                             const TComponent* root);

}  // namespace vcl::forms
