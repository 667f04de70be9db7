// The one lock of the packages area. Loading, unloading and the units'
// start-up and shut-down run under it; it is recursive because a unit's
// routine may load or unload packages itself.
#pragma once

#include <mutex>

namespace vcl::packages {

std::recursive_mutex& PackagesMutex();

}  // namespace vcl::packages
