# Writes the Octave package ARCHIVE (quorvane-VERSION.tar.gz) in Octave's
# package layout, for `pkg install`:
#
#   quorvane-VERSION/
#     DESCRIPTION COPYING INDEX NEWS
#     pre_install.m     says what pkg install compiles, before it does
#     inst/             the design helpers, on the path once the package
#                       is loaded, with their tests
#     inst/private/     what the helpers share
#     inst/examples/    the example scripts (not on the path: each is run
#                       from there)
#     src/Makefile      builds quorvane.oct and quorvane_stream.oct with
#                       mkoctfile
#     src/quorvane.cpp  the Octave function, its tests in comment blocks
#     src/quorvane.cpp-tst  those tests with the reference loop they use
#     src/quorvane_help.h   the help text, from the MATLAB help file
#                       (and the same three for quorvane_stream)
#     src/core/         the sample loop
#     src/mex/          the argument checks and messages, and what the
#                       Octave functions share
#
# Run by the octave_package target with cmake -P:
#   -DARCHIVE=... -DROOT=<source tree> -DVERSION=1.0.0
#   -DCORE_SOURCES=a.cpp|b.cpp|... (the loop's sources, absolute)
#   -DFUNCTIONS=quorvane|quorvane_stream (each mex/octave/<name>.cpp)
cmake_policy(VERSION 3.25)
if(NOT ARCHIVE OR NOT ROOT OR NOT VERSION OR NOT CORE_SOURCES OR NOT FUNCTIONS)
  message(FATAL_ERROR "usage: cmake -DARCHIVE=... -DROOT=... -DVERSION=... -DCORE_SOURCES=... -DFUNCTIONS=... -P make_package.cmake")
endif()
string(REPLACE "|" ";" functions "${FUNCTIONS}")
set(here ${ROOT}/mex/octave/package)
set(name quorvane-${VERSION})
get_filename_component(out_dir ${ARCHIVE} DIRECTORY)
set(stage ${ARCHIVE}.stage)
set(top ${stage}/${name})
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${top}/inst/examples ${top}/src/core ${top}/src/mex ${out_dir})

include(${ROOT}/build-support/archive_staging.cmake)
set(QUORVANE_VERSION ${VERSION})
configure_file(${here}/DESCRIPTION.in ${top}/DESCRIPTION @ONLY)
configure_file(${here}/NEWS.in ${top}/NEWS @ONLY)
quorvane_stage_files(${top} ${here}/INDEX ${here}/pre_install.m)
configure_file(${ROOT}/LICENSE ${top}/COPYING COPYONLY)

# The examples that are functions (the design helpers) go on the path; the
# scripts would run by name from anywhere, so they stay in their folder.
file(GLOB examples ${ROOT}/examples/*.m)
foreach(file IN LISTS examples)
  file(STRINGS ${file} first_line LIMIT_COUNT 1)
  if(first_line MATCHES "^function")
    quorvane_stage_files(${top}/inst ${file})
  else()
    quorvane_stage_files(${top}/inst/examples ${file})
  endif()
endforeach()
# What the helpers share, private to them.
file(GLOB private_examples ${ROOT}/examples/private/*.m)
quorvane_stage_files(${top}/inst/private ${private_examples})

set(function_sources ${functions})
list(TRANSFORM function_sources PREPEND ${ROOT}/mex/octave/)
list(TRANSFORM function_sources APPEND .cpp)
quorvane_stage_files(${top}/src ${here}/Makefile ${function_sources})
# The loop's sources and every header they and the functions include, in
# their folders: every include names its path from the source root (src/
# here).
string(REPLACE "|" ";" core_sources "${CORE_SOURCES}")
quorvane_include_closure(${ROOT} compiled ${function_sources} ${core_sources})
list(REMOVE_ITEM compiled ${function_sources})
quorvane_stage_tree(${top}/src ${ROOT} ${compiled})

# The test suite's reference loop and bit-for-bit comparison as test
# functions (every line after the first indented, as test blocks need),
# for every test file.
set(reference)
foreach(helper reference_fdn assert_same_bits)
  file(READ ${ROOT}/tests/matlab/${helper}.m text)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n" "\n%! " text "${text}")
  string(REGEX REPLACE "^function" "%!function" text "${text}")
  string(APPEND reference "${text}\n%!endfunction\n\n")
endforeach()

foreach(function IN LISTS functions)
  set(INPUT ${ROOT}/mex/${function}.m)
  set(OUTPUT ${top}/src/${function}_help.h)
  include(${ROOT}/mex/octave/help_text.cmake)

  # The test file `test <function>` reads: the reference loop, then the
  # test blocks of <function>.cpp. pkg install finds the file present and
  # installs it beside <function>.oct. The blocks are picked out as a
  # list, so their semicolons are set aside first.
  file(READ ${ROOT}/mex/octave/${function}.cpp source)
  string(REPLACE ";" "@semicolon@" source "${source}")
  string(REGEX MATCHALL "(^|\n)%![^\n]*" block_lines "${source}")
  list(TRANSFORM block_lines REPLACE "^\n" "")
  list(JOIN block_lines "\n" blocks)
  string(REPLACE "@semicolon@" ";" blocks "${blocks}")
  file(WRITE ${top}/src/${function}.cpp-tst
"## Tests of ${function}, made from ${function}.cpp and the test suite's
## reference loop and comparison (reference_fdn.m, assert_same_bits.m)
## when the package was made.

${reference}${blocks}
")
endforeach()

quorvane_pack_stage(${stage} ${name} czf)
