# vcl40_sysinit: the start-up unit SysInit, a static library linked into each
# module that contains components (see vcl/sysinit.h). A module links it
# whole, so that its start-up object is there even when nothing names it:
#   target_link_libraries(pkg PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,vcl40_sysinit>")
add_library(vcl40_sysinit STATIC ${CMAKE_CURRENT_LIST_DIR}/sysinit.cpp)
add_library(inicontrols::vcl40_sysinit ALIAS vcl40_sysinit)
set_target_properties(vcl40_sysinit PROPERTIES
  EXPORT_NAME vcl40_sysinit
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(vcl40_sysinit PUBLIC vcl40 PRIVATE $<BUILD_INTERFACE:inicontrols_warnings>)
