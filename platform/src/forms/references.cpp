/*
 * Turns a written name into a component under a given root, and a component back into the name to
 * write, prefixed with its owner's name when that owner is another named component.
 */
#include "forms/references.h"

#include "forms/problem.h"
#include "forms/value_conversion.h"
#include "vcl/message.h"
#include "vcl/sysutils.h"

namespace vcl::forms {

TComponent* ResolveReference(TComponent* root, const std::string& name, TFormPos pos) {
  if (root == nullptr)
    throw FormProblem(pos,
                      "the component has no owner to look up " + QuoteForMessage(name) + " in");
  std::string local = name;
  if (std::size_t dot = name.find('.'); dot != std::string::npos) {
    std::string form = name.substr(0, dot);
    local = name.substr(dot + 1);
    // With a root named Form1, "form1.Button1" leaves "Button1" to look up, while
    // "Form1.Panel1.Button1" still has a dot and is refused. An unnamed root refuses every dotted
    // name.
    if (root->GetName().empty() || !SameText(form, root->GetName()) ||
        local.find('.') != std::string::npos)
      throw FormProblem(pos, QuoteForMessage(name) + " names a component outside this form; only " +
                                 ComponentForMessage(*root) +
                                 " and the components it owns can be referenced");
  }
  // The root is tried before its components. Without the empty check, an empty name would match an
  // unnamed root.
  if (!root->GetName().empty() && SameText(local, root->GetName())) return root;
  if (TComponent* found = root->FindComponent(local)) return found;
  throw FormProblem(pos, "the form has no component " + QuoteForMessage(name));
}

std::string ReferenceText(const TComponent* root, const TComponent& target,
                          const TPropInfo& property, const TClassInfo& cls) {
  if (target.GetName().empty())
    throw EWriteError("Cannot write " + PropertyContext(property, cls) + ": it refers to " +
                      ComponentForMessage(target) + ", and a form refers to components by name");
  const TComponent* owner = target.GetOwner();
  // The plain name also serves when there is no owner name to put before the dot.
  if (&target == root || owner == root || owner == nullptr || owner->GetName().empty())
    return target.GetName();
  return owner->GetName() + "." + target.GetName();
}

}  // namespace vcl::forms
