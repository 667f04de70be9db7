/*
 * Finds sources and calls their methods by name through class metadata. ReadValues and WriteValues
 * both go through Call, which looks the method up on the component's class each time.
 */
#include "source_methods.h"

#include <vcl/message.h>
#include <vcl/typinfo.h>

#include <string>

#include "tool_error.h"

namespace inicontrols {

namespace {

void Call(vcl::TComponent& source, const char* method) {
  const vcl::TMethodInfo* info = source.ClassType().FindMethod(method);
  if (info == nullptr) {
    throw ToolError(std::string("Cannot call ") + method + " of " +
                    vcl::ComponentForMessage(source) + ": its class publishes no method " +
                    vcl::QuoteForMessage(method) + "; use a zanReg package of this version");
  }
  info->Invoke(source);
}

}  // namespace

bool SourceMethods::IsSource(const vcl::TComponent& component) {
  // Starts at the component's own class, so a TIniSource itself matches as well as a descendant; a
  // null parent ends the walk.
  for (const vcl::TClassInfo* cls = &component.ClassType(); cls != nullptr; cls = cls->Parent())
    if (cls->Name() == "TIniSource") return true;
  return false;
}

void SourceMethods::ReadValues(vcl::TComponent& source) { Call(source, "ReadValues"); }

void SourceMethods::WriteValues(vcl::TComponent& source) { Call(source, "WriteValues"); }

}  // namespace inicontrols
