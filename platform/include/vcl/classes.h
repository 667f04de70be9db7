// The class registry: finding component classes by name.
//
// A lookup searches the framework's own classes, the classes a program
// registered with RegisterClass<T>(), and the class table of every module in
// the runtime's list of loaded modules (see vcl/module.h).
#pragma once

#include <string>

#include "vcl/export.h"
#include "vcl/typinfo.h"

namespace vcl {

using TComponentClass = const TClassInfo*;

// Makes a program's own class findable by name. Registering the same class
// again does nothing; another class of the same name raises EComponentError.
VCL_API void RegisterClassInfo(const TClassInfo& cls);
VCL_API void UnregisterClassInfo(const TClassInfo& cls);
template <class T>
void RegisterClass() {
  RegisterClassInfo(T::StaticClass());
}
template <class T>
void UnRegisterClass() {
  UnregisterClassInfo(T::StaticClass());
}

// The class of that name (case-insensitive), or nullptr.
VCL_API TComponentClass GetClass(const std::string& name);
// The class of that name; raises EClassNotFound when there is none.
VCL_API TComponentClass FindClass(const std::string& name);

}  // namespace vcl
