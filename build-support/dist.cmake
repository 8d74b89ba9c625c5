# `make dist`: one zip archive of every module this build makes, the help
# file and the install note, the way MATLAB users receive a MEX function:
# unpack, add the folder to the path, call. The archive unpacks into a
# folder named quorvane; zip, because every platform's users can open it.
#
# quorvane_add_dist() sets QUORVANE_DIST_FILES and QUORVANE_DIST_SCRIPT for
# the archive's test (tests/cross).
set(QUORVANE_DIST_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/make_dist.cmake)

macro(quorvane_add_dist)
  set(QUORVANE_DIST_FILES ${QUORVANE_MODULE_DIR}/quorvane.mexa64)
  set(dist_depends quorvane)
  foreach(name IN LISTS QUORVANE_CROSS_BUILD_NAMES)
    list(APPEND QUORVANE_DIST_FILES ${QUORVANE_MODULE_DIR}/${QUORVANE_CROSS_${name}_MODULE})
    list(APPEND dist_depends quorvane_${name})
  endforeach()
  if(EXISTS ${CMAKE_SOURCE_DIR}/mex/quorvane.m)
    list(APPEND QUORVANE_DIST_FILES ${CMAKE_SOURCE_DIR}/mex/quorvane.m)
  endif()
  list(APPEND QUORVANE_DIST_FILES ${CMAKE_SOURCE_DIR}/mex/INSTALL.txt)

  if(PROJECT_VERSION)
    set(dist_name quorvane-${PROJECT_VERSION})
  else()
    set(dist_name quorvane)
  endif()
  set(QUORVANE_DIST_ARCHIVE ${CMAKE_BINARY_DIR}/dist/${dist_name}.zip)
  string(REPLACE ";" "|" dist_files "${QUORVANE_DIST_FILES}")
  add_custom_command(OUTPUT ${QUORVANE_DIST_ARCHIVE}
    COMMAND ${CMAKE_COMMAND} -DARCHIVE=${QUORVANE_DIST_ARCHIVE}
            -DFILES=${dist_files} -P ${QUORVANE_DIST_SCRIPT}
    DEPENDS ${QUORVANE_DIST_FILES} ${QUORVANE_DIST_SCRIPT}
    COMMENT "Packing ${QUORVANE_DIST_ARCHIVE}"
    VERBATIM)
  add_custom_target(dist DEPENDS ${QUORVANE_DIST_ARCHIVE})
  add_dependencies(dist ${dist_depends})
endmacro()
