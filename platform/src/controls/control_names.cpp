/*
 * Names components in control messages by forwarding to the general message helper.
 */
#include "controls/control_names.h"

#include "vcl/message.h"

namespace vcl::detail {

std::string ClassAndName(const TComponent& component) { return ComponentForMessage(component); }

}  // namespace vcl::detail
