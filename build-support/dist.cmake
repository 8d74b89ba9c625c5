# `make dist`: the two downloads, in ${QUORVANE_DIST_DIR}.
#
#   quorvane-VERSION.zip     for MATLAB: every platform's module, the help
#                            file, the self-test, Contents.m, the call's argument hints
#                            (functionSignatures.json), the examples, the
#                            licence, the install note and the release
#                            notes, in a folder named quorvane (unpack,
#                            addpath, call); and in its src/ folder the
#                            sources, which build_quorvane.m beside them
#                            compiles with mex where no module matches.
#                            Zip, because every platform's users can open
#                            it.
#   quorvane-VERSION.tar.gz  for Octave: the package pkg install compiles
#                            on the user's machine (mex/octave/package/).
#
# The version is the one in the VERSION file at the top of the tree.
#
# quorvane_add_dist() is called once QUORVANE_MODULE_FILES (every module
# file this build makes) and QUORVANE_MODULE_TARGETS (the targets making
# them) are set. It sets QUORVANE_DIST_FILES, QUORVANE_DIST_EXAMPLES and
# QUORVANE_DIST_SCRIPT for the zip's tests (tests/cross, tests/matlab),
# QUORVANE_DIST_SOURCES (the files the module compiles: the zip's src/
# holds them and every header they include) for the build script's test
# (tests/matlab), and the Octave package target with
# QUORVANE_OCTAVE_PACKAGE, its file, for the package's tests
# (tests/matlab).
file(STRINGS ${CMAKE_SOURCE_DIR}/VERSION QUORVANE_VERSION LIMIT_COUNT 1)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY
  CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/VERSION)
set(QUORVANE_DIST_DIR ${CMAKE_BINARY_DIR}/dist CACHE PATH
    "Folder the dist target writes the two archives to")
set(QUORVANE_DIST_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/make_dist.cmake)

macro(quorvane_add_dist)
  quorvane_add_octave_package()

  # Contents.m gives MATLAB's ver and help quorvane/ the toolbox's name,
  # version and contents.
  configure_file(${CMAKE_SOURCE_DIR}/mex/Contents.m.in
                 ${CMAKE_BINARY_DIR}/dist-files/Contents.m @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/mex/RELEASE_NOTES.txt.in
                 ${CMAKE_BINARY_DIR}/dist-files/RELEASE_NOTES.txt @ONLY)
  set(QUORVANE_DIST_FILES
    ${QUORVANE_MODULE_FILES}
    ${CMAKE_SOURCE_DIR}/mex/quorvane.m
    ${CMAKE_SOURCE_DIR}/mex/quorvane_selftest.m
    ${CMAKE_SOURCE_DIR}/mex/quorvane_stream.m
    ${CMAKE_BINARY_DIR}/dist-files/Contents.m
    ${CMAKE_SOURCE_DIR}/mex/functionSignatures.json
    ${CMAKE_SOURCE_DIR}/mex/build_quorvane.m
    ${CMAKE_SOURCE_DIR}/mex/INSTALL.txt
    ${CMAKE_BINARY_DIR}/dist-files/RELEASE_NOTES.txt
    ${CMAKE_SOURCE_DIR}/LICENSE)
  # What the modules compile: the loop, each function's gateway and, for
  # Octave's mex, the bridge the Octave module is built with. The headers
  # come with them when the zip is packed.
  set(QUORVANE_DIST_SOURCES ${package_core_sources})
  foreach(function IN LISTS QUORVANE_FUNCTIONS)
    list(APPEND QUORVANE_DIST_SOURCES ${CMAKE_SOURCE_DIR}/mex/${QUORVANE_GATEWAY_${function}})
  endforeach()
  list(APPEND QUORVANE_DIST_SOURCES ${CMAKE_SOURCE_DIR}/mex/octave/create_double_matrix_700.cpp)
  file(GLOB_RECURSE dist_headers CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/core/*.h ${CMAKE_SOURCE_DIR}/mex/*.h)
  set(QUORVANE_DIST_EXAMPLES
    ${CMAKE_SOURCE_DIR}/examples/reverb_demo.m
    ${CMAKE_SOURCE_DIR}/examples/design_fdn.m
    ${CMAKE_SOURCE_DIR}/examples/designed_t60.m
    ${CMAKE_SOURCE_DIR}/examples/decay_time.m
    ${CMAKE_SOURCE_DIR}/examples/render_many.m
    ${CMAKE_SOURCE_DIR}/examples/render_slice.m
    ${CMAKE_SOURCE_DIR}/examples/gather_slices.m
    ${CMAKE_SOURCE_DIR}/examples/time_render_many.m
    ${CMAKE_SOURCE_DIR}/examples/private/stop_with_usage.m
    ${CMAKE_SOURCE_DIR}/examples/render_in_blocks.m)

  set(QUORVANE_DIST_ARCHIVE ${QUORVANE_DIST_DIR}/quorvane-${QUORVANE_VERSION}.zip)
  string(REPLACE ";" "|" dist_files "${QUORVANE_DIST_FILES}")
  string(REPLACE ";" "|" dist_examples "${QUORVANE_DIST_EXAMPLES}")
  string(REPLACE ";" "|" dist_sources "${QUORVANE_DIST_SOURCES}")
  add_custom_command(OUTPUT ${QUORVANE_DIST_ARCHIVE}
    COMMAND ${CMAKE_COMMAND} -DARCHIVE=${QUORVANE_DIST_ARCHIVE}
            -DFILES=${dist_files} -DEXAMPLES=${dist_examples}
            -DROOT=${CMAKE_SOURCE_DIR} -DSOURCES=${dist_sources}
            -P ${QUORVANE_DIST_SCRIPT}
    DEPENDS ${QUORVANE_DIST_FILES} ${QUORVANE_DIST_EXAMPLES} ${QUORVANE_DIST_SCRIPT}
            ${QUORVANE_DIST_SOURCES} ${dist_headers}
            ${CMAKE_CURRENT_LIST_DIR}/archive_staging.cmake
    COMMENT "Packing ${QUORVANE_DIST_ARCHIVE}"
    VERBATIM)
  add_custom_target(dist DEPENDS ${QUORVANE_DIST_ARCHIVE})
  add_dependencies(dist ${QUORVANE_MODULE_TARGETS} octave_package)
endmacro()

# The Octave package: sources only, so it is made in every build (the
# package's tests install it) and needs no compiler of Octave's here.
macro(quorvane_add_octave_package)
  set(QUORVANE_OCTAVE_PACKAGE ${QUORVANE_DIST_DIR}/quorvane-${QUORVANE_VERSION}.tar.gz)
  get_target_property(package_core_dir quorvane_core SOURCE_DIR)
  get_target_property(package_core_list quorvane_core SOURCES)
  set(package_core_sources)
  foreach(source IN LISTS package_core_list)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${package_core_dir})
    list(APPEND package_core_sources ${source})
  endforeach()
  file(GLOB_RECURSE package_core_headers CONFIGURE_DEPENDS ${package_core_dir}/*.h)
  file(GLOB package_examples CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*.m
       ${CMAKE_SOURCE_DIR}/examples/private/*.m)
  set(package_dir ${CMAKE_SOURCE_DIR}/mex/octave/package)
  string(REPLACE ";" "|" package_core "${package_core_sources}")
  string(REPLACE ";" "|" package_functions "${QUORVANE_FUNCTIONS}")
  set(package_function_files ${QUORVANE_FUNCTIONS})
  list(TRANSFORM package_function_files PREPEND ${CMAKE_SOURCE_DIR}/mex/octave/)
  list(TRANSFORM package_function_files APPEND .cpp)
  set(package_help_files ${QUORVANE_FUNCTIONS})
  list(TRANSFORM package_help_files PREPEND ${CMAKE_SOURCE_DIR}/mex/)
  list(TRANSFORM package_help_files APPEND .m)
  file(GLOB package_shared_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/mex/octave/*.h)
  add_custom_command(OUTPUT ${QUORVANE_OCTAVE_PACKAGE}
    COMMAND ${CMAKE_COMMAND} -DARCHIVE=${QUORVANE_OCTAVE_PACKAGE}
            -DROOT=${CMAKE_SOURCE_DIR} -DVERSION=${QUORVANE_VERSION}
            -DCORE_SOURCES=${package_core} -DFUNCTIONS=${package_functions}
            -P ${package_dir}/make_package.cmake
    DEPENDS ${package_core_sources} ${package_core_headers} ${package_examples}
            ${package_dir}/make_package.cmake ${package_dir}/Makefile
            ${package_dir}/DESCRIPTION.in ${package_dir}/NEWS.in ${package_dir}/INDEX
            ${package_dir}/pre_install.m
            ${package_function_files} ${package_help_files} ${package_shared_headers}
            ${CMAKE_SOURCE_DIR}/mex/octave/help_text.cmake
            ${CMAKE_CURRENT_LIST_DIR}/archive_staging.cmake
            ${CMAKE_SOURCE_DIR}/mex/arguments.h ${CMAKE_SOURCE_DIR}/mex/messages.h
            ${CMAKE_SOURCE_DIR}/LICENSE
            ${CMAKE_SOURCE_DIR}/tests/matlab/reference_fdn.m
            ${CMAKE_SOURCE_DIR}/tests/matlab/assert_same_bits.m
    COMMENT "Packing ${QUORVANE_OCTAVE_PACKAGE}"
    VERBATIM)
  add_custom_target(octave_package ALL DEPENDS ${QUORVANE_OCTAVE_PACKAGE})
endmacro()
