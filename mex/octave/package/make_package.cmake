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
#     src/Makefile      builds quorvane.oct with mkoctfile
#     src/quorvane.cpp  the Octave function, its tests in comment blocks
#     src/quorvane.cpp-tst  those tests with the reference loop they use
#     src/quorvane_help.h   the help text, from the MATLAB help file
#     src/core/         the sample loop
#     src/mex/          the argument checks and messages
#
# Run by the octave_package target with cmake -P:
#   -DARCHIVE=... -DROOT=<source tree> -DVERSION=1.0.0
#   -DCORE_SOURCES=a.cpp|b.cpp|... (the loop's sources, absolute)
cmake_policy(VERSION 3.25)
if(NOT ARCHIVE OR NOT ROOT OR NOT VERSION OR NOT CORE_SOURCES)
  message(FATAL_ERROR "usage: cmake -DARCHIVE=... -DROOT=... -DVERSION=... -DCORE_SOURCES=... -P make_package.cmake")
endif()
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

quorvane_stage_files(${top}/src ${here}/Makefile ${ROOT}/mex/octave/quorvane.cpp)
# The loop's sources and every header they and the function include, in
# their folders: every include names its path from the source root (src/
# here).
string(REPLACE "|" ";" core_sources "${CORE_SOURCES}")
quorvane_include_closure(${ROOT} compiled ${ROOT}/mex/octave/quorvane.cpp ${core_sources})
list(REMOVE_ITEM compiled ${ROOT}/mex/octave/quorvane.cpp)
quorvane_stage_tree(${top}/src ${ROOT} ${compiled})

set(INPUT ${ROOT}/mex/quorvane.m)
set(OUTPUT ${top}/src/quorvane_help.h)
include(${ROOT}/mex/octave/help_text.cmake)

# The test file `test quorvane` reads: the reference loop of the test suite
# as a test function (every line after its first indented, as test blocks
# need), then the test blocks of quorvane.cpp. pkg install finds the file
# present and installs it beside quorvane.oct.
file(READ ${ROOT}/tests/matlab/reference_fdn.m reference)
string(REGEX REPLACE "\n+$" "" reference "${reference}")
string(REPLACE "\n" "\n%! " reference "${reference}")
string(REGEX REPLACE "^function" "%!function" reference "${reference}")
# The blocks are picked out as a list, so their semicolons are set aside
# first.
file(READ ${ROOT}/mex/octave/quorvane.cpp source)
string(REPLACE ";" "@semicolon@" source "${source}")
string(REGEX MATCHALL "(^|\n)%![^\n]*" block_lines "${source}")
list(TRANSFORM block_lines REPLACE "^\n" "")
list(JOIN block_lines "\n" blocks)
string(REPLACE "@semicolon@" ";" blocks "${blocks}")
file(WRITE ${top}/src/quorvane.cpp-tst
"## Tests of quorvane, made from quorvane.cpp and the test suite's
## reference loop (reference_fdn.m) when the package was made.

${reference}
%!endfunction

${blocks}
")

quorvane_pack_stage(${stage} ${name} czf)
