# The platforms: one row each, read by the cross builds
# (build-support/cross_builds.cmake), the module recipes (mex/), the shape,
# identity and no-FMA tests (tests/cross, tests/shape) and `make dist`.
#
#   name       the sub-build's folder (cross/<name>) and the tests' name for
#              the platform
#   file       the module's extension, as the host looks for it
#   toolchain  build-support/toolchains/<toolchain>.cmake; "native" for the
#              top-level build itself (Linux x86-64)
#   arch       the architecture the shape check expects, in its own words
#   min_os     the oldest OS release the file must state ("-": none stated)
#   host_libs  the path prefix the file must load the host libraries from
#              ("-": found by name)
#   recipe     mex/<recipe>/module.cmake links the module
#   checker    the shape check for the file ("-": none): linux_module in
#              tests/shape, windows_module and macos_bundle in tests/cross
#   runs       what of it runs here: native (the top-level build's own
#              tests); suite (its own suite and the identity test, under the
#              toolchain's emulator); identity (the identity test alone,
#              under the emulator); no (shape checks only)
#   ships      yes: copied into the module folder and packed by `make dist`;
#              no: a test build only
#
# The arch, min_os and host_libs columns are what the shape checks expect.
# They are stated here on their own, not handed to the build, which takes its
# settings from the toolchain file: a drifting toolchain then fails its
# check instead of moving the expectation with it.
set(QUORVANE_PLATFORM_TABLE
  # name        file       toolchain     arch    min_os host_libs    recipe  checker        runs     ships
  "linux         .mexa64    native        x86-64  -      -            linux   linux_module   native   yes"
  "windows64     .mexw64    mingw64       x86-64  -      -            windows windows_module suite    yes"
  "windows32     .mexw32    mingw32       x86     -      -            windows windows_module suite    yes"
  "macos64       .mexmaci64 macos64       x86_64  10.9   @rpath       macos   macos_bundle   no       yes"
  "macos32       .mexmaci   macos32       i386    10.6   @loader_path macos   macos_bundle   no       yes"
  "macos_arm64   .mexmaca64 macos_arm64   arm64   11.0   @rpath       macos   macos_bundle   no       yes"
  "linux_aarch64 .mexa64    linux_aarch64 aarch64 -      -            linux   -              suite    no"
  "linux_m1      .mexa64    linux_m1      aarch64 -      -            linux   -              identity no")

set(quorvane_platform_columns
  FILE TOOLCHAIN ARCH MIN_OS HOST_LIBS RECIPE CHECKER RUNS SHIPS)

# QUORVANE_PLATFORMS lists the rows' names in table order;
# QUORVANE_PLATFORM_<name>_<COLUMN> holds each field.
set(QUORVANE_PLATFORMS)
foreach(row IN LISTS QUORVANE_PLATFORM_TABLE)
  separate_arguments(fields UNIX_COMMAND "${row}")
  list(LENGTH fields count)
  if(NOT count EQUAL 10)
    message(FATAL_ERROR "platform table: '${row}' has ${count} fields, not 10")
  endif()
  list(POP_FRONT fields name)
  list(APPEND QUORVANE_PLATFORMS ${name})
  foreach(column IN LISTS quorvane_platform_columns)
    list(POP_FRONT fields value)
    set(QUORVANE_PLATFORM_${name}_${column} ${value})
  endforeach()
  if(NOT QUORVANE_PLATFORM_${name}_RUNS MATCHES "^(native|suite|identity|no)$" OR
     NOT QUORVANE_PLATFORM_${name}_SHIPS MATCHES "^(yes|no)$")
    message(FATAL_ERROR "platform table: ${name}: runs is "
      "'${QUORVANE_PLATFORM_${name}_RUNS}' and ships '${QUORVANE_PLATFORM_${name}_SHIPS}'")
  endif()
  if(NOT QUORVANE_PLATFORM_${name}_TOOLCHAIN STREQUAL "native" AND
     NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/toolchains/${QUORVANE_PLATFORM_${name}_TOOLCHAIN}.cmake)
    message(FATAL_ERROR "platform table: ${name}'s toolchain "
      "build-support/toolchains/${QUORVANE_PLATFORM_${name}_TOOLCHAIN}.cmake is missing")
  endif()
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/mex/${QUORVANE_PLATFORM_${name}_RECIPE}/module.cmake)
    message(FATAL_ERROR "platform table: ${name}'s recipe "
      "mex/${QUORVANE_PLATFORM_${name}_RECIPE}/module.cmake is missing")
  endif()
endforeach()

# This build's own row: the one whose toolchain it was configured with.
if(CMAKE_TOOLCHAIN_FILE)
  get_filename_component(quorvane_toolchain ${CMAKE_TOOLCHAIN_FILE} NAME_WE)
else()
  set(quorvane_toolchain native)
endif()
set(QUORVANE_PLATFORM)
foreach(name IN LISTS QUORVANE_PLATFORMS)
  if(QUORVANE_PLATFORM_${name}_TOOLCHAIN STREQUAL quorvane_toolchain)
    set(QUORVANE_PLATFORM ${name})
  endif()
endforeach()
if(NOT QUORVANE_PLATFORM)
  message(FATAL_ERROR "platform table: no row for the toolchain '${quorvane_toolchain}'")
endif()
# The module files' extension on this build's platform, as the host looks
# for it, and the name of quorvane's.
set(QUORVANE_MODULE_SUFFIX ${QUORVANE_PLATFORM_${QUORVANE_PLATFORM}_FILE})
set(QUORVANE_MODULE_NAME quorvane${QUORVANE_MODULE_SUFFIX})

# The functions: every platform gets one module file of each, named after
# the function with the platform's extension (quorvane_stream.mexw64 ...),
# linked by the platform's recipe from the function's gateway in mex/.
# Everything that builds, checks or ships modules reads this list.
set(QUORVANE_FUNCTIONS quorvane quorvane_stream)
set(QUORVANE_GATEWAY_quorvane gateway.cpp)
set(QUORVANE_GATEWAY_quorvane_stream stream_gateway.cpp)
