# hydrocalc_windows_resources(<target> DESCRIPTION <text>): gives a Windows
# executable the program's icon, its version information and the application
# manifest (data/windows/), compiled by the toolchain's resource compiler.
function(hydrocalc_windows_resources target)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "" ${ARGN})
  set(HC_RESOURCE_NAME ${target})
  set(HC_DESCRIPTION "${ARG_DESCRIPTION}")
  set(HC_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(HC_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(HC_ICON ${PROJECT_SOURCE_DIR}/data/windows/hydrocalc.ico)
  set(HC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/hydrocalc.manifest ${HC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS
               ${HC_ICON} ${HC_MANIFEST})
endfunction()
