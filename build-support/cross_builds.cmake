# The modules for the other platforms, cross-built from the same sources:
# one sub-build per target, each configuring this source tree with its own
# toolchain file (build-support/toolchains/). Every module is copied into
# this build's module folder, so that all five files lie side by side as the
# host expects them. The Windows sub-builds also build their tests, which
# run under Wine; the macOS modules cannot run here and are checked for
# their shape only. The tests are in tests/cross.

if(CMAKE_CROSSCOMPILING)
  # A sub-build: variants of its module with deliberate faults, for showing
  # that the shape checks see them.
  if(QUORVANE_SHAPE_FIXTURES)
    add_subdirectory(${CMAKE_SOURCE_DIR}/tests/cross/fixtures
                     ${CMAKE_BINARY_DIR}/shape-fixtures)
  endif()
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/dist.cmake)
option(QUORVANE_CROSS_BUILDS "Also build the Windows and macOS modules" ON)
set(QUORVANE_CROSS_BUILD_NAMES)
# Every module file this build makes, and the targets that make them, for
# the archive: the Linux module first, then each sub-build's.
set(QUORVANE_MODULE_FILES ${QUORVANE_MODULE_DIR}/quorvane.mexa64)
set(QUORVANE_MODULE_TARGETS quorvane)
if(NOT QUORVANE_CROSS_BUILDS)
  quorvane_add_dist()
  return()
endif()

include(ExternalProject)

# One Wine prefix for both Windows sub-builds: making one takes a while.
set(QUORVANE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
if(NOT DEFINED QUORVANE_TESTS OR QUORVANE_TESTS)
  set(quorvane_cross_testing ON)
else()
  set(quorvane_cross_testing OFF)
endif()

# Sub-build NAME with toolchain TOOLCHAIN makes MODULE; RUNS_TESTS says
# whether its own test suite can run here. Records the sub-build in
# QUORVANE_CROSS_BUILD_NAMES, QUORVANE_CROSS_<NAME>_DIR and
# QUORVANE_CROSS_<NAME>_MODULE for tests/cross and the archive.
macro(quorvane_cross_build name toolchain module runs_tests)
  set(dir ${CMAKE_BINARY_DIR}/cross/${name})
  set(tests OFF)
  if(quorvane_cross_testing AND ${runs_tests})
    set(tests ON)
  endif()
  ExternalProject_Add(quorvane_${name}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${dir}
    PREFIX ${CMAKE_BINARY_DIR}/cross/${name}-steps
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/build-support/toolchains/${toolchain}.cmake
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DQUORVANE_TESTS=${tests}
      -DQUORVANE_BENCHMARKS=OFF
      -DQUORVANE_SHAPE_FIXTURES=${quorvane_cross_testing}
      -DQUORVANE_WINE_PREFIX=${QUORVANE_WINE_PREFIX}
    # The sub-build's own make decides what is out of date.
    BUILD_ALWAYS TRUE
    INSTALL_COMMAND
      ${CMAKE_COMMAND} -E make_directory ${QUORVANE_MODULE_DIR}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different
              ${dir}/modules/${module} ${QUORVANE_MODULE_DIR}/${module}
    BUILD_BYPRODUCTS ${QUORVANE_MODULE_DIR}/${module})
  list(APPEND QUORVANE_CROSS_BUILD_NAMES ${name})
  list(APPEND QUORVANE_MODULE_FILES ${QUORVANE_MODULE_DIR}/${module})
  list(APPEND QUORVANE_MODULE_TARGETS quorvane_${name})
  set(QUORVANE_CROSS_${name}_DIR ${dir})
  set(QUORVANE_CROSS_${name}_MODULE ${module})
endmacro()

quorvane_cross_build(windows64 mingw64 quorvane.mexw64 ON)
quorvane_cross_build(windows32 mingw32 quorvane.mexw32 ON)
quorvane_cross_build(macos64 macos64 quorvane.mexmaci64 OFF)
quorvane_cross_build(macos32 macos32 quorvane.mexmaci OFF)

quorvane_add_dist()
