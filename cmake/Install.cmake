# Install rules: libraries, headers, the tool, a CMake package config
# (find_package(inicontrols CONFIG) gives inicontrols::vcl40 and
# inicontrols::zanReg) and a pkg-config file.
include(CMakePackageConfigHelpers)

set(_targets vcl40)
if(TARGET zanReg)
  list(APPEND _targets zanReg zanReg_linked)
endif()
if(TARGET vcl40_sysinit)
  list(APPEND _targets vcl40_sysinit)
endif()
install(TARGETS ${_targets} EXPORT inicontrolsTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        INCLUDES DESTINATION ${INICONTROLS_INSTALL_INCLUDEDIR})
if(TARGET inicontrols)
  install(TARGETS inicontrols RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(INICONTROLS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/inicontrols)
install(EXPORT inicontrolsTargets NAMESPACE inicontrols:: DESTINATION ${INICONTROLS_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/inicontrolsConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/inicontrolsConfig.cmake
                              INSTALL_DESTINATION ${INICONTROLS_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/inicontrolsConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/inicontrolsConfig.cmake
              ${PROJECT_BINARY_DIR}/inicontrolsConfigVersion.cmake
        DESTINATION ${INICONTROLS_CMAKE_DIR})

# The pkg-config file finds the prefix from its own place, so that an
# installed tree can be moved (or installed with --prefix elsewhere).
set(INICONTROLS_PC_PREFIX "\${pcfiledir}/..")
string(REPLACE "/" ";" _libdir_parts "${CMAKE_INSTALL_LIBDIR}")
foreach(_part IN LISTS _libdir_parts)
  string(APPEND INICONTROLS_PC_PREFIX "/..")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/inicontrols.pc.in ${PROJECT_BINARY_DIR}/inicontrols.pc
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/inicontrols.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
# The Qt backend's own file, beside it: pkg-config --cflags --libs
# inicontrols-qt gives the backend, Qt 6 Widgets and inicontrols.
if(TARGET vcl40qt)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/inicontrols-qt.pc.in
                 ${PROJECT_BINARY_DIR}/inicontrols-qt.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/inicontrols-qt.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()
