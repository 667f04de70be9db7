# The component model: objects, components, class metadata, string lists.
target_sources(vcl40 PRIVATE
  src/core/classes.cpp
  src/core/component.cpp
  src/core/exceptions.cpp
  src/core/file_io.cpp
  src/core/message.cpp
  src/core/framework_classes.cpp
  src/core/module.cpp
  src/core/object.cpp
  src/core/strings.cpp
  src/core/sysutils.cpp
  src/core/typinfo.cpp
)
