# Sources of the packages area of vcl40: reading package files, loading
# them, the designer's palette and language resource modules.
vcl40_area(packages
  HEADERS packages.h packagedef.h designer.h sysinit.h
  DEPENDS core)
target_sources(vcl40_packages PRIVATE
  src/packages/designer.cpp
  src/packages/elf_notes.cpp
  src/packages/icon_images.cpp
  src/packages/loader.cpp
  src/packages/package_info.cpp
  src/packages/records.cpp
  src/packages/resource_module.cpp
  src/packages/shared_object.cpp
  src/packages/unit_table.cpp
)

