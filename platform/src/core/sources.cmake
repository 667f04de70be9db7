# The component model: objects, components, class metadata, string lists.
vcl40_area(core
  HEADERS export.h ascii.h prefetch.h exceptions.h message.h object.h component.h set.h typinfo.h classes.h strings.h sysutils.h module.h fileio.h)
target_sources(vcl40_core PRIVATE
  src/core/classes.cpp
  src/core/component.cpp
  src/core/exceptions.cpp
  src/core/file_io.cpp
  src/core/message.cpp
  src/core/module.cpp
  src/core/object.cpp
  src/core/strings.cpp
  src/core/sysutils.cpp
  src/core/typinfo.cpp
)
