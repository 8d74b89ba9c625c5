# The other platforms' builds, one sub-build per row of the platform table
# (platforms.cmake), each configuring this source tree with its row's
# toolchain file (build-support/toolchains/). Every shipped module is copied
# into this build's module folder, so that all of them lie side by side as
# the host expects them. Sub-builds whose programs run here under an
# emulator (Wine, qemu) also build their own test suite; the macOS modules
# cannot run here and are checked for their shape only. The tests are in
# tests/cross.
#
# Sets, for the archive (dist.cmake) and the tests:
#   QUORVANE_MODULE_FILES    every shipped module file this build makes, in
#                            table order, the Linux modules first; each
#                            row's in the order of QUORVANE_FUNCTIONS
#   QUORVANE_MODULE_TARGETS  the targets that make them
#   QUORVANE_BUILT_PLATFORMS the table rows this build makes: the native
#                            row and every sub-build's
#   QUORVANE_PLATFORM_<name>_DIR     the build folder of each of them
#   QUORVANE_CROSS_BUILD_NAMES       the sub-builds of shipped modules, and
#   QUORVANE_CROSS_<name>_DIR / _MODULES  their folders and module files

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
option(QUORVANE_CROSS_BUILDS "Also build the other platforms' modules" ON)

set(QUORVANE_MODULE_FILES ${QUORVANE_FUNCTIONS})
list(TRANSFORM QUORVANE_MODULE_FILES PREPEND ${QUORVANE_MODULE_DIR}/)
list(TRANSFORM QUORVANE_MODULE_FILES APPEND ${QUORVANE_MODULE_SUFFIX})
set(QUORVANE_MODULE_TARGETS ${QUORVANE_FUNCTIONS})
set(QUORVANE_BUILT_PLATFORMS ${QUORVANE_PLATFORM})
set(QUORVANE_PLATFORM_${QUORVANE_PLATFORM}_DIR ${CMAKE_BINARY_DIR})
set(QUORVANE_CROSS_BUILD_NAMES)
if(NOT QUORVANE_CROSS_BUILDS)
  quorvane_add_dist()
  return()
endif()

include(ExternalProject)

# One Wine prefix for both Windows sub-builds: making one takes a while.
set(QUORVANE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(quorvane_cross_testing ${QUORVANE_TESTS})

foreach(name IN LISTS QUORVANE_PLATFORMS)
  set(toolchain ${QUORVANE_PLATFORM_${name}_TOOLCHAIN})
  set(ships ${QUORVANE_PLATFORM_${name}_SHIPS})
  if(toolchain STREQUAL "native" OR (ships STREQUAL "no" AND NOT quorvane_cross_testing))
    continue()
  endif()
  set(modules ${QUORVANE_FUNCTIONS})
  list(TRANSFORM modules APPEND ${QUORVANE_PLATFORM_${name}_FILE})
  set(dir ${CMAKE_BINARY_DIR}/cross/${name})
  set(tests OFF)
  if(quorvane_cross_testing AND QUORVANE_PLATFORM_${name}_RUNS MATCHES "^(suite|identity)$")
    set(tests ON)
  endif()
  set(fixtures OFF)
  if(quorvane_cross_testing AND NOT QUORVANE_PLATFORM_${name}_CHECKER STREQUAL "-")
    set(fixtures ON)
  endif()
  set(built ${modules})
  list(TRANSFORM built PREPEND ${dir}/modules/)
  if(ships STREQUAL "yes")
    # Each shipped module beside the others, named as the host expects it.
    set(shipped ${modules})
    list(TRANSFORM shipped PREPEND ${QUORVANE_MODULE_DIR}/)
    set(install_command
      ${CMAKE_COMMAND} -E make_directory ${QUORVANE_MODULE_DIR}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${built} ${QUORVANE_MODULE_DIR})
    set(byproducts ${shipped})
  else()
    set(install_command ${CMAKE_COMMAND} -E true)
    set(byproducts ${built})
  endif()
  ExternalProject_Add(quorvane_${name}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${dir}
    PREFIX ${CMAKE_BINARY_DIR}/cross/${name}-steps
    # Every sub-build gets the same settings; only the Windows toolchains
    # read the Wine prefix, so the others are not to warn of it. Warnings
    # fail every sub-build as they fail this one, those without tests of
    # their own too: each compiler warns of different things.
    CMAKE_ARGS
      --no-warn-unused-cli
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/build-support/toolchains/${toolchain}.cmake
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DQUORVANE_TESTS=${tests}
      -DQUORVANE_WARNINGS_AS_ERRORS=${QUORVANE_WARNINGS_AS_ERRORS}
      -DQUORVANE_BENCHMARKS=OFF
      -DQUORVANE_SHAPE_FIXTURES=${fixtures}
      -DQUORVANE_WINE_PREFIX=${QUORVANE_WINE_PREFIX}
    # The sub-build's own make decides what is out of date.
    BUILD_ALWAYS TRUE
    INSTALL_COMMAND ${install_command}
    BUILD_BYPRODUCTS ${byproducts})

  list(APPEND QUORVANE_BUILT_PLATFORMS ${name})
  set(QUORVANE_PLATFORM_${name}_DIR ${dir})
  if(ships STREQUAL "yes")
    list(APPEND QUORVANE_MODULE_FILES ${shipped})
    list(APPEND QUORVANE_MODULE_TARGETS quorvane_${name})
    list(APPEND QUORVANE_CROSS_BUILD_NAMES ${name})
    set(QUORVANE_CROSS_${name}_DIR ${dir})
    set(QUORVANE_CROSS_${name}_MODULES ${modules})
  endif()
endforeach()

quorvane_add_dist()
